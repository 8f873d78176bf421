/*
 * Turns session time into a randomised value: Evaluate reads the intro or the end curve, then
 * spreads the result. Awake has to run first, as it sets the curve lengths that decide between the
 * two.
 */
#include "enemies/Rate.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace twintilt {

void Rate::Awake() {
    if (introCurve.length() >= 1) introTotalTime = introCurve.LastKeyTime();
    if (endCurve.length() >= 1) endTotalTime = endCurve.LastKeyTime();
    randomRange = std::max(randomRange, 0.0f);
}

float Rate::Evaluate(float sessionTime) {
    const float v =
        sessionTime <= introTotalTime ? EvaluateIntroCurve(sessionTime) : EvaluateEndCurve(sessionTime);
    return GetRandomRangeValue(v);
}

float Rate::EvaluateIntroCurve(float t) const { return introCurve.Evaluate(t); }

float Rate::EvaluateEndCurve(float t) const { return endCurve.Evaluate(GetCurrentEndTime(t)); }

float Rate::GetCurrentEndTime(float t) const {
    // An end curve without length has no period; it is read at its start.
    if (t < introTotalTime || endTotalTime <= 0.0f) return 0.0f;
    // With an intro of 60 s and an end curve of 30 s, t = 100 gives fmod(40, 30) = 10.
    return std::fmod(t - introTotalTime, endTotalTime);
}

float Rate::GetRandomRangeValue(float v) {
    // The spread is capped at v: for v = 2 and a range of 5 the result lies in 0..4.
    const float r = std::min(randomRange, v);
    return engine().random.Range(v - r, v + r);
}

}  // namespace twintilt
