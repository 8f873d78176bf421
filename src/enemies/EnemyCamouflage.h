#pragma once

#include "enemies/Enemy.h"

namespace twintilt {

// An enemy that shows only near the line of fire: transparent below `visibilityThreshold` of
// alignment with the gyro's roll, fading in to opaque at full alignment. It fires the moment its
// alignment reaches its threshold (no shot delay, walk-in or not); only the shot cooldown spaces
// its shots.
class EnemyCamouflage : public Enemy {
public:
    float visibilityThreshold = 0.2f;
    float normalShootingThreshold = 0.1f;
    float aggresiveShootingThreshold = 0.15f;

    // 0 below the visibility threshold, then linear up to 1 at full alignment.
    [[nodiscard]] float GetAlpha() const;

protected:
    void UpdateCustomLogic() override;
    void OnBeforeSpawn() override;
    void CheckShooting() override;

private:
    // Alignment of this enemy with the roll line; 0 without a gyro.
    [[nodiscard]] float GetAlignment() const;
    void SetAlpha(float modelAlpha, float signalAlpha);
};

}  // namespace twintilt
