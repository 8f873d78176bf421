#pragma once

#include <cmath>

#include "core/Vector2.h"

namespace twintilt {

// A 2D affine map p -> (a x + c y + tx, b x + d y + ty). Composition reads left to right in
// drawing order: `Then(child)` applies `child` first, then this.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    [[nodiscard]] constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    [[nodiscard]] constexpr Affine Then(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] constexpr float Determinant() const { return a * d - b * c; }
    // The length scale of the map (exact for rotations with a uniform scale).
    [[nodiscard]] float LengthScale() const { return std::sqrt(std::fabs(Determinant())); }
    // Assumes an invertible map.
    [[nodiscard]] Affine Inverse() const {
        const float det = Determinant();
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    [[nodiscard]] static constexpr Affine Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    [[nodiscard]] static constexpr Affine Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise, radians.
    [[nodiscard]] static Affine Rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

}  // namespace twintilt
