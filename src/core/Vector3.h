/*
 * A triple of floats for points, directions and Euler angles in degrees, with arithmetic done
 * component by component. The binary operators return a new vector and leave their operands alone,
 * while += and -= change the left one in place. Whatever needs a square root is not constexpr, so
 * Distance, which subtracts and then takes Magnitude, cannot be used in constant expressions.
 */
#pragma once

#include <cmath>

#include "core/Vector2.h"

namespace twintilt {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value gains its z of 0 only where the conversion is written out.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Divides unchecked: with s = 0 a nonzero component becomes infinite and a zero one NaN.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Exact, without tolerance: -0 equals 0, and a vector holding a NaN differs even from itself.
    constexpr bool operator==(const Vector3&) const = default;

    [[nodiscard]] constexpr Vector2 XY() const { return {x, y}; }
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Vectors shorter than kNormalizeEpsilon normalise to zero.
    [[nodiscard]] Vector3 Normalized() const;

    [[nodiscard]] static constexpr float Dot(Vector3 a, Vector3 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters, as swapping a and b negates the result: (1, 0, 0) with (0, 1, 0) gives (0, 0,
    // 1).
    [[nodiscard]] static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    [[nodiscard]] static float Angle(Vector3 from, Vector3 to);
    // t is not clamped, so it can overshoot: from x = 0 to x = 10, t = 1.5 gives 15.
    [[nodiscard]] static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }

    static constexpr float kNormalizeEpsilon = 0.00001f;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace twintilt
