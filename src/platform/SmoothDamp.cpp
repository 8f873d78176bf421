/*
 * Moves a value one damped step towards a target, updating the caller's velocity.
 */
#include "platform/SmoothDamp.h"

#include <algorithm>

namespace twintilt {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite for a zero or negative smoothTime: at most about 20000.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * deltaTime;
    // Approximates exp(-x): 1 at x = 0, shrinking as x grows.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never pass the target: land on it and stop.
    if ((target - current > 0.0f) == (result > target)) {
        // From 0 towards 10, a result of 10.2 gives true == true and lands on 10.
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace twintilt
