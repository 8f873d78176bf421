#pragma once

#include "powerups/Powerup.h"

namespace twintilt {

class Weapon;
class WeaponPowerupSpawner;

// A pickup that gives `weapon` to the shooter of its spawner when shot down (the scheduler hands
// the weapon over).
class WeaponPowerup : public Powerup {
public:
    Weapon* weapon = nullptr;                 // scene-set
    WeaponPowerupSpawner* spawner = nullptr;  // the spawner of its current life
};

}  // namespace twintilt
