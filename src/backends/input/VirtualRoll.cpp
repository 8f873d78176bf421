/*
 * Turns key, wheel and stick input into one tilt and serves it as gravity, unless a measured
 * vector is set. Keys and wheel add to the tilt; an off-centre stick then overwrites it.
 */
#include "backends/input/VirtualRoll.h"

#include <algorithm>
#include <cmath>

namespace twintilt {

void VirtualRoll::Update(float deltaTime, int direction, float wheelNotches, std::optional<float> stick) {
    tilt += static_cast<float>(std::clamp(direction, -1, 1)) * kKeyRate * std::max(deltaTime, 0.0f);
    tilt += wheelNotches * kWheelStep;
    if (stick && std::fabs(*stick) > kStickDeadZone) {
        // Rescaled past the dead zone, so a full deflection is a full roll.
        const float sign = *stick < 0.0f ? -1.0f : 1.0f;
        // A deflection of 0.56 gives 0.44 / 0.88 = 0.5.
        tilt = sign * (std::fabs(*stick) - kStickDeadZone) / (1.0f - kStickDeadZone);
        stickHeld = true;
    } else if (stickHeld) {
        tilt = 0.0f;
        stickHeld = false;
    }
    tilt = std::clamp(std::isfinite(tilt) ? tilt : 0.0f, -1.0f, 1.0f);
}

Vector3 VirtualRoll::Gravity() const {
    if (measured) return *measured;
    return {tilt, -std::sqrt(std::max(0.0f, 1.0f - tilt * tilt)), 0.0f};
}

}  // namespace twintilt
