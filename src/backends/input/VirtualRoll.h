#pragma once

#include <optional>

#include "core/Vector3.h"

namespace twintilt {

// The desktop's stand-in for a phone's motion sensor: a gravity vector in the screen plane whose
// x the player sets. Keys roll it while held and leave it where it is; wheel notches step it; a
// stick's deflection is the tilt while the stick is off centre (letting go levels it); a real
// accelerometer, when there is one, replaces all of these. x stays within [-1, 1].
class VirtualRoll {
public:
    static constexpr float kKeyRate = 0.9f;     // x per second while a roll key is held
    static constexpr float kWheelStep = 0.06f;  // x per wheel notch
    static constexpr float kStickDeadZone = 0.12f;

    // `direction` is -1 (roll left), 0 or +1 for the held keys; `stick` is the deflection in
    // [-1, 1], or nothing without a stick.
    void Update(float deltaTime, int direction, float wheelNotches, std::optional<float> stick);
    // Gravity from a real sensor in units of g (x right, y up, z out of the screen), or nothing.
    void SetMeasured(std::optional<Vector3> gravity) { measured = gravity; }

    [[nodiscard]] float Tilt() const { return tilt; }
    [[nodiscard]] Vector3 Gravity() const;

private:
    float tilt = 0.0f;
    bool stickHeld = false;
    std::optional<Vector3> measured;
};

}  // namespace twintilt
