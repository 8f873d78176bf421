#pragma once

#include <array>

#include "backends/gles2/QuadBatch.h"
#include "backends/gles2/VisibleRegion.h"
#include "core/Color.h"
#include "platform/DrawList.h"

namespace twintilt {

// A quad from (x0, y0) to (x1, y1) in the object's space, v = 0 along the top edge.
[[nodiscard]] std::array<QuadVertex, 4> Quad(const DrawPlacement& p, float x0, float y0, float x1, float y1,
                                             float u0, float v0, float u1, float v1, Color c);

// The part `r` of a picture on a quad of half size (hx, hy) centred on the object, mirrored left
// to right when `flipX`; the picture lies at `area` of its texture.
[[nodiscard]] std::array<QuadVertex, 4> PictureRect(const DrawPlacement& placement, const UvRect& r,
                                                    const UvRect& area, float hx, float hy, bool flipX,
                                                    Color color);

// Column-major world (or clip) to clip coordinates.
struct View {
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    [[nodiscard]] Vector2 ToClip(Vector2 world) const {
        return {matrix[0] * world.x + matrix[3] * world.y + matrix[6],
                matrix[1] * world.x + matrix[4] * world.y + matrix[7]};
    }
};

}  // namespace twintilt
