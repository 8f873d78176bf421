#pragma once

#include "core/Quaternion.h"
#include "core/Vector3.h"

namespace twintilt {

// Rotation of a unit quaternion as a matrix, for turning several vectors by the same rotation.
struct RotationMatrix {
    explicit RotationMatrix(const Quaternion& q)
        : xx(1 - 2 * (q.y * q.y + q.z * q.z)),
          xy(2 * (q.x * q.y - q.w * q.z)),
          xz(2 * (q.x * q.z + q.w * q.y)),
          yx(2 * (q.x * q.y + q.w * q.z)),
          yy(1 - 2 * (q.x * q.x + q.z * q.z)),
          yz(2 * (q.y * q.z - q.w * q.x)),
          zx(2 * (q.x * q.z - q.w * q.y)),
          zy(2 * (q.y * q.z + q.w * q.x)),
          zz(1 - 2 * (q.x * q.x + q.y * q.y)) {}

    [[nodiscard]] Vector3 operator*(Vector3 v) const {
        return {xx * v.x + xy * v.y + xz * v.z, yx * v.x + yy * v.y + yz * v.z,
                zx * v.x + zy * v.y + zz * v.z};
    }

    float xx, xy, xz, yx, yy, yz, zx, zy, zz;
};

// The same matrix for a roll about z (x and y exactly 0), where the other entries are zeros and
// one, whose products change no more than the sign of a zero.
struct RollMatrix {
    explicit RollMatrix(const Quaternion& q) : cosine(1 - 2 * (q.z * q.z)), sine(2 * (q.w * q.z)) {}

    [[nodiscard]] Vector3 operator*(Vector3 v) const {
        return {cosine * v.x - sine * v.y, sine * v.x + cosine * v.y, v.z};
    }

    float cosine, sine;
};

}  // namespace twintilt
