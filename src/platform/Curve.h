#pragma once

#include <utility>
#include <vector>

namespace twintilt {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A designer curve: cubic Hermite between keys (tangents in value per unit time), clamped to the
// first and last key values outside the key range. An empty curve evaluates to 0.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> sortedKeys) : keys(std::move(sortedKeys)) {}

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] int length() const { return static_cast<int>(keys.size()); }
    [[nodiscard]] float LastKeyTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    [[nodiscard]] const std::vector<CurveKey>& Keys() const { return keys; }

    // Keys through the given (time, value) points with tangents that make each segment a
    // straight line (handy for content and tests).
    [[nodiscard]] static Curve Linear(const std::vector<std::pair<float, float>>& points);

private:
    std::vector<CurveKey> keys;
};

}  // namespace twintilt
