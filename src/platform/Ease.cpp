/*
 * Maps linear progress to eased progress with one formula per ease; apart from InOutExpo's ends, t
 * is not clamped.
 */
#include "platform/Ease.h"

#include "core/DetMath.h"
#include "platform/Curve.h"

namespace twintilt {

namespace {

// Four arcs of one parabola, each shifted to its own low point. The first reaches 1 at t = 1/2.75;
// the second dips to 0.75 at 1.5/2.75 and is back at 1 at 2/2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t, const Curve* curve) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutExpo:
            // The ends are pinned because the formula would give 0.5 * 2^-10, about 0.0005, at t =
            // 0.
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * detmath::Exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * detmath::Exp2(10.0f - 20.0f * t);
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::Custom:
            return curve ? curve->Evaluate(t) : t;
    }
    return t;
}

}  // namespace twintilt
