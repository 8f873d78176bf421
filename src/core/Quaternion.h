#pragma once

#include "core/Vector3.h"

namespace twintilt {

// Unit rotation. Euler angles are degrees applied in the order z (roll in the screen plane),
// then x, then y, so Euler(0, 0, a) is a plain roll by a counter-clockwise as seen from -z.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    [[nodiscard]] static Quaternion Identity() { return {}; }
    [[nodiscard]] static Quaternion Euler(Vector3 degrees);
    [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return Euler({xDeg, yDeg, zDeg});
    }
    [[nodiscard]] static Quaternion AngleAxis(float degrees, Vector3 axis);

    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    [[nodiscard]] Vector3 EulerAngles() const;
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Exactly no rotation: products with it change nothing, so callers may skip them.
    [[nodiscard]] bool IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    // Inline: transforms apply these for every object up the parent chain.
    [[nodiscard]] Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    [[nodiscard]] Vector3 operator*(Vector3 v) const {
        if (x == 0.0f && y == 0.0f) {
            // A roll about z, most rotations of the game: the product below without its zero
            // terms, which changes no more than the sign of a zero.
            const float tx = -(z * v.y * 2.0f);
            const float ty = z * v.x * 2.0f;
            return {v.x + tx * w - z * ty, v.y + ty * w + z * tx, v.z};
        }
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    [[nodiscard]] bool ApproximatelyEquals(const Quaternion& o, float epsilon = 1e-5f) const;
};

}  // namespace twintilt
