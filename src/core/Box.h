#pragma once

#include <cmath>

#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {

// Axis-aligned rectangle given by its centre and half-extents; edges count as inside.
struct Box2 {
    Vector2 center;
    Vector2 extents;

    [[nodiscard]] constexpr Vector2 Min() const { return center - extents; }
    [[nodiscard]] constexpr Vector2 Max() const { return center + extents; }
    [[nodiscard]] constexpr Vector2 Size() const { return extents * 2.0f; }
    [[nodiscard]] bool Contains(Vector2 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y;
    }
    [[nodiscard]] bool Overlaps(const Box2& o) const {
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
    }
};

// Axis-aligned box given by its centre and half-extents; faces count as inside.
struct Box3 {
    Vector3 center;
    Vector3 extents;

    [[nodiscard]] constexpr Vector3 Min() const { return center - extents; }
    [[nodiscard]] constexpr Vector3 Max() const { return center + extents; }
    [[nodiscard]] constexpr Vector3 Size() const { return extents * 2.0f; }
    [[nodiscard]] bool Contains(Vector3 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
               std::fabs(p.z - center.z) <= extents.z;
    }
};

}  // namespace twintilt
