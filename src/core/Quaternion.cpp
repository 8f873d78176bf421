#include "core/Quaternion.h"

#include <cmath>

#include "core/DetMath.h"
#include "core/MathUtil.h"

namespace twintilt {

namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * math::kDeg2Rad * 0.5f;
    const float s = detmath::Sin(half);
    return {n.x * s, n.y * s, n.z * s, detmath::Cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    // qy * qx * qz; a zero angle gives the identity, whose product changes nothing. Most
    // rotations of the game are rolls about z alone, which need no products at all.
    if (degrees.x == 0.0f && degrees.y == 0.0f) {
        if (degrees.z == 0.0f) return Identity();
        const float half = degrees.z * math::kDeg2Rad * 0.5f;
        return {0.0f, 0.0f, detmath::Sin(half), detmath::Cos(half)};
    }
    Quaternion result;
    if (degrees.y != 0.0f) result = AngleAxis(degrees.y, {0, 1, 0});
    if (degrees.x != 0.0f) result = result * AngleAxis(degrees.x, {1, 0, 0});
    if (degrees.z != 0.0f) result = result * AngleAxis(degrees.z, {0, 0, 1});
    return result;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of qy * qx * qz: read x from the rotated z axis, then y and z.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = detmath::Atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * -math::kRad2Deg;
        ez = 0.0f;
    } else {
        ex = detmath::Asin(sinX) * math::kRad2Deg;
        ey = detmath::Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * math::kRad2Deg;
        ez = detmath::Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * math::kRad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

bool Quaternion::ApproximatelyEquals(const Quaternion& o, float epsilon) const {
    const float dot = x * o.x + y * o.y + z * o.z + w * o.w;
    return std::fabs(std::fabs(dot) - 1.0f) < epsilon;
}

}  // namespace twintilt
