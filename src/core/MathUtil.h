#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/DetMath.h"

namespace twintilt::math {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

[[nodiscard]] constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// t wrapped into [0, length).
[[nodiscard]] inline float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Unsigned angle in degrees between two vectors, from their dot product and the product of their
// squared lengths; 0 when either vector is (near) zero.
[[nodiscard]] inline float AngleFromDot(float dot, float sqrLengthProduct) {
    const float denominator = std::sqrt(sqrLengthProduct);
    if (denominator < 1e-15f) return 0.0f;
    return detmath::Acos(std::clamp(dot / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

}  // namespace twintilt::math
