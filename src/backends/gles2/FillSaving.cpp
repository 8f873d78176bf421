/*
 * Works out from geometry which pixels need no drawing, or no blending. LaterCover gathers what
 * later cameras put over the screen, and the other functions test shapes, quads and groups against
 * the view or choose the order of drawing. The view tests use clip coordinates, where the view
 * spans -1 to 1 on both axes. Only LaterCover keeps results between calls, and it must be Reset
 * for each new frame.
 */
#include "backends/gles2/FillSaving.h"

#include <cmath>

#include "backends/gles2/ArtCache.h"
#include "platform/DrawList.h"

namespace twintilt::FillSaving {

namespace {

// What a picture adds to the cover: the opaque parts of its visible region, drawn in a colour of
// alpha 1 (what the renderer draws unblended).
void AddPicture(ScreenCover& cover, const DrawList& list, const DrawRecord& picture, const View& screenView,
                ArtCache& art, int screenWidth, int screenHeight) {
    if (picture.name.length == 0 || picture.color.a != 1.0f) return;
    // This draws the picture now if it is not cached yet, and its texels count towards the frame's
    // share. A frame drawn as shapes has no visible region set, so it adds nothing to the cover.
    const ArtCache::Entry& entry =
        art.Sprite(list.Chars(picture.collection), picture.art, list.Chars(picture.name), picture.size);
    const float hx = entry.size.x * 0.5f * picture.scale.x, hy = entry.size.y * 0.5f * picture.scale.y;
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    for (const UvRect& r : entry.visible.opaque) {
        const std::array<QuadVertex, 4> quad =
            PictureRect(picture.placement, r, entry.area, hx, hy, false, Color::White());
        std::array<Vector2, 4> pixels;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector2 clip = screenView.ToClip({quad[i].x, quad[i].y});
            // Clip -1 to 1 becomes 0 to the screen's size: on a screen 800 wide, 0.5 lands at 1.5
            // * 0.5 * 800 = 600.
            pixels[i] = {(clip.x + 1.0f) * 0.5f * w, (clip.y + 1.0f) * 0.5f * h};
        }
        cover.AddQuad(pixels);
    }
}

}  // namespace

const ScreenCover& LaterCover::After(const DrawList& list, std::size_t pass, ArtCache& art, int screenWidth,
                                     int screenHeight) {
    // A target's camera asks before drawing, and its copy to the screen (with nothing drawn in
    // between) would gather the same again.
    if (gatheredAfter == pass) return cover;
    gatheredAfter = pass;
    cover.Clear();
    // The passes come in the order cameras render: by depth, equal depths in the order they came.
    for (std::size_t i = pass + 1; i < list.passes.size(); ++i) {
        const DrawPass& later = list.passes[i];
        if (later.kind != DrawPass::Kind::Camera || later.target != 0) continue;
        // Nothing can add to a full cover, so the remaining passes are not looked at.
        if (later.clear) {
            cover.CoverAll();
            return cover;
        }
        const View screenView{later.view};
        for (std::uint32_t r = later.first; r < later.first + later.count; ++r) {
            const DrawRecord& record = list.records[r];
            if (record.kind == DrawKind::Picture)
                AddPicture(cover, list, record, screenView, art, screenWidth, screenHeight);
        }
    }
    return cover;
}

bool ViewWithin(const View& view, Vector2 centre, float radius) {
    const std::array<float, 9>& m = view.matrix;
    const float det = m[0] * m[4] - m[3] * m[1];
    // A view that cannot be inverted has no world corners to test; false makes the caller forgo
    // the clear.
    if (det == 0.0f) return false;
    // The view is convex: it lies within the circle when its corners do.
    for (const float cx : {-1.0f, 1.0f}) {
        for (const float cy : {-1.0f, 1.0f}) {
            const float x = cx - m[6], y = cy - m[7];
            // Inverts the view for one corner. With m[0] = 0.1, m[4] = 0.2 and the rest 0, corner
            // (1, 1) is (10, 5) in the world, 11.2 from the origin: a radius of 12 there passes,
            // 11 does not.
            const Vector2 world{(m[4] * x - m[3] * y) / det, (m[0] * y - m[1] * x) / det};
            if ((world - centre).Magnitude() > radius) return false;
        }
    }
    return true;
}

std::array<VisibleStep, 2> VisibleOrder(const VisibleRegion& region, float alpha, bool blendingNow) {
    const VisibleStep opaqueBlended{&region.opaque, true}, opaqueUnblended{&region.opaque, false};
    const VisibleStep translucent{&region.translucent, true};
    // An alpha other than 1 makes even opaque texels let the background through, so both parts
    // must blend.
    if (alpha != 1.0f || region.opaque.empty()) return {opaqueBlended, translucent};
    if (blendingNow && !region.translucent.empty()) return {translucent, opaqueUnblended};
    return {opaqueUnblended, translucent};
}

InsideClear PlanInsideClear(const SketchMesh& mesh, const DrawPlacement& placement, Vector2 ex, Vector2 ey,
                            const View& view, bool clearedKnown) {
    const auto& inside = mesh.PlainInside();
    if (!inside) return {};
    const Vector2 centre = placement.origin + ex * inside->centre.x + ey * inside->centre.y;
    // Uneven scaling turns the circle into an ellipse; for perpendicular axes the shorter one
    // gives the largest circle that still fits inside it.
    const float radius = inside->radius * std::min(ex.Magnitude(), ey.Magnitude());
    return {ViewWithin(view, centre, radius),
            clearedKnown && ViewWithin(view, centre, radius * SketchMesh::Inside::kAroundReach)};
}

bool OffView(const std::array<QuadVertex, 4>& quad, const View& view) {
    int left = 0, right = 0, below = 0, above = 0;
    for (const QuadVertex& v : quad) {
        const Vector2 clip = view.ToClip({v.x, v.y});
        left += clip.x < -1.0f;
        right += clip.x > 1.0f;
        below += clip.y < -1.0f;
        above += clip.y > 1.0f;
    }
    // All four corners must be past the same side: a quad with corners past different sides may
    // still cross the view.
    return left == 4 || right == 4 || below == 4 || above == 4;
}

// Only a reference to the view is kept, so the View must outlive this object.
GroupCulling::GroupCulling(const View& shown, Vector2 ex, Vector2 ey) : view(shown) {
    const std::array<float, 9>& m = view.matrix;
    const float stretch = std::max(ex.Magnitude(), ey.Magnitude());
    // A row's length is the furthest that one world unit can move a point along that clip axis.
    // With stretch 2 and row (0.3, 0.4) the reach is 1, so a circle of radius 0.25 is off once its
    // centre is past 1.25.
    reachX = stretch * std::hypot(m[0], m[3]);
    reachY = stretch * std::hypot(m[1], m[4]);
}

bool GroupCulling::Off(Vector2 centre, float radius) const {
    const Vector2 clip = view.ToClip(centre);
    return std::fabs(clip.x) > 1.0f + radius * reachX || std::fabs(clip.y) > 1.0f + radius * reachY;
}

}  // namespace twintilt::FillSaving
