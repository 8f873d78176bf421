#pragma once

#include "powerups/Powerup.h"

namespace twintilt {

class HealthPowerupSpawner;

// A pickup that restores one health point of the player's target when shot down (the scheduler
// does the healing).
class HealthPowerup : public Powerup {
public:
    HealthPowerupSpawner* spawner = nullptr;  // the spawner of its current life
};

}  // namespace twintilt
