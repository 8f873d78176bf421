#pragma once

#include "platform/Component.h"
#include "platform/Curve.h"

namespace twintilt {

// A difficulty curve pair over session time: `introCurve` for the opening, then `endCurve`
// repeating, each value spread at random by up to `randomRange` (never taking a non-negative
// value below 0). The curve lengths are read when the component is created.
class Rate : public Component {
public:
    Curve introCurve;
    Curve endCurve;
    float randomRange = 0.0f;  // half-width of the spread; raised to 0 when created

    [[nodiscard]] float IntroTotalTime() const { return introTotalTime; }
    [[nodiscard]] float EndTotalTime() const { return endTotalTime; }

    // Value at `sessionTime` seconds, randomised.
    [[nodiscard]] float Evaluate(float sessionTime);
    [[nodiscard]] float EvaluateIntroCurve(float t) const;
    [[nodiscard]] float EvaluateEndCurve(float t) const;
    // Time into the repeating end curve; 0 during the opening.
    [[nodiscard]] float GetCurrentEndTime(float t) const;
    [[nodiscard]] float GetRandomRangeValue(float v);

    void Awake() override;

private:
    float introTotalTime = 0.0f;  // seconds
    float endTotalTime = 0.0f;    // seconds
};

}  // namespace twintilt
