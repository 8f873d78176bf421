#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "backends/procedural/Image.h"
#include "backends/procedural/Sketch.h"
#include "backends/gles2/QuadBatch.h"

namespace twintilt {

// A sketch as quads, in the sketch's units: the plain inside of a filled circle as a fan of one
// colour, to be drawn untextured, and along every outline and line a strip that reads its colour
// across from a row of `Profiles()` (the canvas's colour at each distance from the outline), so
// it looks as the sketch's picture would while reading a texture only where there is something
// to see. The quads come in groups, each within a circle, so a renderer can leave out the
// groups off its view.
class SketchMesh {
public:
    static constexpr int kProfileTexels = 128;  // across a strip

    struct Group {
        Vector2 centre;
        float radius = 0.0f;
        std::size_t first = 0;  // into Quads()
        std::size_t count = 0;
        bool profiled = false;  // reads Profiles(); otherwise of its vertex colours
    };

    // The plain inside of a sketch that starts with a filled circle of an opaque colour: a view
    // wholly within `radius` of `centre` is all of `color` after the first `groups` groups.
    // `around` is what those groups leave out within kAroundReach times `radius`: quads from each
    // side of their polygon outwards, sharing its corners, so the two cover every pixel there
    // once. A renderer that knows what lies beneath may fill the view with `color` and draw
    // `around` in the colour beneath, instead of drawing the groups.
    struct Inside {
        static constexpr float kAroundReach = 4.0f;
        Vector2 centre;
        float radius = 0.0f;
        Color color;
        std::size_t groups = 0;
        std::vector<std::array<QuadVertex, 4>> around;  // white, untextured
    };

    // Circles, and paths of separate straight lines; nothing for a sketch with any other shape.
    // Lines of one path that come within reach of each other are blended twice where they do.
    [[nodiscard]] static std::optional<SketchMesh> Of(const SketchArt& art);

    // Premultiplied colours at the corners; white on profiled quads.
    [[nodiscard]] const std::vector<std::array<QuadVertex, 4>>& Quads() const { return quads; }
    [[nodiscard]] const std::vector<Group>& Groups() const { return groups; }
    // How many groups at the start are unprofiled and of colours of alpha 1: drawn first, they
    // need no blending.
    [[nodiscard]] std::size_t OpaqueGroups() const { return opaqueGroups; }
    [[nodiscard]] const Image& Profiles() const { return profiles; }
    [[nodiscard]] const std::optional<Inside>& PlainInside() const { return inside; }

private:
    friend class SketchMeshBuilder;

    std::vector<std::array<QuadVertex, 4>> quads;
    std::vector<Group> groups;
    std::size_t opaqueGroups = 0;
    Image profiles;
    std::optional<Inside> inside;
};

}  // namespace twintilt
