#pragma once

#include <string>

#include "platform/Component.h"

namespace twintilt {

class PoolOfPFX;
class PoolOfSprites;

// A weapon a shooter can carry for `weaponTime` seconds: its own projectiles, cooldown, speed and
// sound, with a camera shake and a vibration on every shot. Content only; no behaviour.
class Weapon : public Component {
public:
    PoolOfPFX* particles = nullptr;
    PoolOfSprites* projectiles = nullptr;  // Projectile or RocketProjectile members
    std::string icon;                      // sprite name in the weapon display
    std::string sfxGroup;
    std::string getSfx;
    float cooldown = 0.0f;    // seconds between shots
    float weaponTime = 0.0f;  // seconds it lasts
    float speed = 0.0f;       // world units per second; the shooter gives the sign
    float vibrationTime = 0.1f;
    int shootShakeBounces = 5;
    float shootShakeTime = 0.02f;  // seconds per bounce
    float shootShakeRadius = 0.12f;
};

}  // namespace twintilt
