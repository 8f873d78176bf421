/*
 * Turns a rectangle in an object's space into four vertices placed by its DrawPlacement, in the
 * corner order QuadBatch expects. PictureRect works out positions and texture coordinates and
 * leaves the rest to Quad.
 */
#include "backends/gles2/PictureQuads.h"

namespace twintilt {

std::array<QuadVertex, 4> Quad(const DrawPlacement& p, float x0, float y0, float x1, float y1, float u0,
                               float v0, float u1, float v1, Color c) {
    auto corner = [&](float x, float y, float u, float v) {
        const Vector2 w = p.At(x, y);
        return QuadVertex{w.x, w.y, u, v, c.r, c.g, c.b, c.a};
    };
    // The bottom corners take v1, since v grows downwards while y grows upwards.
    return {corner(x0, y0, u0, v1), corner(x1, y0, u1, v1), corner(x1, y1, u1, v0), corner(x0, y1, u0, v0)};
}

std::array<QuadVertex, 4> PictureRect(const DrawPlacement& placement, const UvRect& r, const UvRect& area,
                                      float hx, float hy, bool flipX, Color color) {
    const float du = area.u1 - area.u0, dv = area.v1 - area.v0;
    const UvRect t{area.u0 + r.u0 * du, area.v0 + r.v0 * dv, area.u0 + r.u1 * du, area.v0 + r.v1 * dv};
    // v runs down the picture, y up; a mirrored picture runs u from right to left.
    const float y0 = hy - r.v1 * 2.0f * hy, y1 = hy - r.v0 * 2.0f * hy;
    // With hx = 2, the part u 0 to 0.25 normally spans x -2 to -1; mirrored it spans 1 to 2, with
    // its u ends swapped.
    if (flipX) {
        return Quad(placement, hx - r.u1 * 2.0f * hx, y0, hx - r.u0 * 2.0f * hx, y1, t.u1, t.v0, t.u0, t.v1,
                    color);
    }
    return Quad(placement, -hx + r.u0 * 2.0f * hx, y0, -hx + r.u1 * 2.0f * hx, y1, t.u0, t.v0, t.u1, t.v1,
                color);
}

}  // namespace twintilt
