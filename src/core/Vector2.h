/*
 * A two-component float vector whose arithmetic returns new values, except for += and -=, which
 * change the vector in place. Length, distance and normalisation all rest on Magnitude.
 */
#pragma once

#include <cmath>

namespace twintilt {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Has no zero check: dividing by 0 gives infinities or NaN, so Normalized tests the length
    // first.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison per component: 0 equals -0, and a NaN component makes vectors unequal.
    constexpr bool operator==(const Vector2&) const = default;

    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Vectors shorter than kNormalizeEpsilon normalise to zero. Inline: moving objects take it
    // every frame.
    [[nodiscard]] Vector2 Normalized() const {
        const float length = Magnitude();
        // (3, 4) has length 5 and gives (0.6, 0.8); a length equal to the epsilon still gives
        // zero.
        return length > kNormalizeEpsilon ? *this / length : Vector2{};
    }

    [[nodiscard]] static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    [[nodiscard]] static float Angle(Vector2 from, Vector2 to);
    // t is not clamped, so 1.5 lands half the distance beyond b.
    [[nodiscard]] static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

    static constexpr float kNormalizeEpsilon = 0.00001f;
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace twintilt
