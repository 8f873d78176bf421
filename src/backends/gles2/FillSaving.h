#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "backends/gles2/PictureQuads.h"
#include "backends/gles2/ScreenCover.h"
#include "backends/gles2/SketchMesh.h"
#include "backends/gles2/VisibleRegion.h"
#include "core/Vector2.h"

namespace twintilt {

class ArtCache;
struct DrawList;

// Saving fill for software renderers. With no GPU the game draws through llvmpipe, which spends
// its time on every pixel it shades, blends or clears and sets up every triangle on the calling
// thread. What is here leaves pixels out, or makes them cheaper, without changing the picture:
// - the screen cover: what the cameras still to come draw opaquely over the screen, so that the
//   picture under it is drawn (and copied through the wave) only where it shows;
// - a picture's visible region: only its parts that show anything, the opaque ones unblended;
// - a shape's plain inside: when it covers the view, a clear in place of its fill;
// - groups of shapes off the view are left out.
// CellMerger (few large quads instead of many cells) and WaveReach (the wave only where its rings
// reach) serve the wave pass the same way.
namespace FillSaving {

// What the cameras after a pass of the frame draw opaquely over the screen: a later camera that
// clears covers it all, otherwise the opaque parts of its pictures drawn in opaque colours.
class LaterCover {
public:
    // Forgets what was gathered: a new frame.
    void Reset() { gatheredAfter.reset(); }
    // The cover of the passes after `pass`; gathered once for each pass asked about.
    const ScreenCover& After(const DrawList& list, std::size_t pass, ArtCache& art, int screenWidth,
                             int screenHeight);

private:
    ScreenCover cover;
    std::optional<std::size_t> gatheredAfter;
};

// Whether the whole view lies within `radius` world units of `centre`.
[[nodiscard]] bool ViewWithin(const View& view, Vector2 centre, float radius);

// The order to draw a picture's visible parts in, and whether to blend each: with the texel and
// the colour both of alpha 1, blending adds nothing of what is behind. The two parts do not
// overlap, so which goes first is free and follows the blending as it is.
struct VisibleStep {
    const std::vector<UvRect>* rects = nullptr;
    bool blend = true;
};
[[nodiscard]] std::array<VisibleStep, 2> VisibleOrder(const VisibleRegion& region, float alpha,
                                                      bool blendingNow);

// Whether a clear can stand in for the first groups of a shape, those its plain inside fills.
struct InsideClear {
    // The inside covers the view: the clear is the whole picture of those groups.
    bool covers = false;
    // The view lies within the inside and its surroundings, and the target still shows only the
    // colour its camera cleared to: the clear, then the surroundings in that colour, are too.
    bool withSurroundings = false;
    [[nodiscard]] bool Any() const { return covers || withSurroundings; }
};
// `ex` and `ey` are the shape's axes in the world; `clearedKnown` when the target shows only the
// colour its camera cleared it to.
[[nodiscard]] InsideClear PlanInsideClear(const SketchMesh& mesh, const DrawPlacement& placement, Vector2 ex,
                                          Vector2 ey, const View& view, bool clearedKnown);

// Whether a quad of world corners lies wholly off one side of the view.
[[nodiscard]] bool OffView(const std::array<QuadVertex, 4>& quad, const View& view);

// Leaves out groups of a shape that lie off the view: a circle of radius r in the object is one
// of at most r * stretch in the world, and that an ellipse of half extents r * stretch * |row| on
// the view.
class GroupCulling {
public:
    GroupCulling(const View& view, Vector2 ex, Vector2 ey);
    [[nodiscard]] bool Off(Vector2 centre, float radius) const;

private:
    const View& view;
    float reachX = 0.0f, reachY = 0.0f;
};

}  // namespace FillSaving

}  // namespace twintilt
