#pragma once

#include "core/Vector2.h"
#include "enemies/Enemy.h"

namespace twintilt {

// An enemy that circles on its half of the arena once in position. It chases one of two points
// held at `chaseAngle` degrees either side of the roll line (they turn with the gyro, so they stay
// put on screen) and switches to the other one when the chased point comes within
// `restrictionAngle` of the top or bottom. Its entry angle is freed when it reaches its circle.
class EnemySpin : public Enemy {
public:
    // A chased point and the limit it must stay `restrictionAngle` degrees short of.
    struct ChaseAngle {
        float chaseAngle = 0.0f;        // degrees
        float limitAngle = 0.0f;        // degrees
        float restrictionAngle = 0.0f;  // degrees
        bool isOutsideWhenGreaterThanLimit = false;

        [[nodiscard]] bool IsOutsideRange() const {
            return isOutsideWhenGreaterThanLimit ? chaseAngle > limitAngle - restrictionAngle
                                                 : chaseAngle < limitAngle + restrictionAngle;
        }
    };

    float spinRadius = 0.0f;             // world units; replaces the area radius at every spawn
    float chaseAngle = 40.0f;            // degrees off the roll line
    float normalSpinDamping = 0.0f;      // seconds of smoothing
    float aggressiveSpinDamping = 0.0f;  // seconds of smoothing while aggressive
    float restrictionAngle = 30.0f;      // degrees short of 90 and 270

    // Moves both chased points by the roll since the last frame; switches when the chased one is out.
    void HandleChaseAngle();
    // Roll change since the last frame, degrees.
    [[nodiscard]] float GetGyroDelta() const;
    // The point at `currentAngle` on the circle of `areaRadius`.
    [[nodiscard]] Vector2 GetCurrentPosition() const;
    void SetChaseAngles();

    [[nodiscard]] float CurrentAngle() const { return currentAngle; }
    [[nodiscard]] const ChaseAngle* CurrentChaseAngle() const { return currentChaseAngle; }
    [[nodiscard]] const ChaseAngle& UpperChaseAngle() const { return upperChaseAngle; }
    [[nodiscard]] const ChaseAngle& LowerChaseAngle() const { return lowerChaseAngle; }

protected:
    void UpdateCustomLogic() override;
    void OnBeforeSpawn() override;
    void OnSpawn() override;
    void OnPosition() override;

private:
    // The gyro's roll, degrees; 0 without a gyro.
    [[nodiscard]] float GyroAngle() const;

    bool isOnLeft = false;
    float currentAngle = 0.0f;                // degrees; right-half angles above 270 are kept negative
    float currentVelocity = 0.0f;             // degrees per second, carried by the smoothing
    ChaseAngle* currentChaseAngle = nullptr;  // one of the two below, once in position
    ChaseAngle upperChaseAngle;
    ChaseAngle lowerChaseAngle;
    float previousGyroAngle = 0.0f;  // degrees
};

}  // namespace twintilt
