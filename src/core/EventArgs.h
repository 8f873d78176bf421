#pragma once

#include "core/Vector3.h"

namespace twintilt {

class Actor;
class Projectile;
class Powerup;
class ShootingActor;
class WeaponPowerupSpawner;
class HealthPowerupSpawner;

// Records without fields: raised as null, never read.
struct MenuEventArgs {};
struct TouchEventArgs {};
struct ShootEventArgs {};

// Empty records that their senders raise as a fresh instance.
struct BlockEventArgs {};
struct GameOverEventArgs {};

struct KillEventArgs {
    Actor* actor = nullptr;
};

struct SpawnEventArgs {
    Actor* actor = nullptr;
};

struct HurtEventArgs {
    Actor* actor = nullptr;
};

struct HurtBoxEventArgs {
    Projectile* projectile = nullptr;
};

struct ShootingEventArgs {
    Vector3 shootingPosition;
    Projectile* projectile = nullptr;
};

struct PowerupDestroyedEventArgs {
    Powerup* powerup = nullptr;
    ShootingActor* actor = nullptr;  // whose projectile destroyed it
};

struct PowerupDeactivatedEventArgs {
    Powerup* powerup = nullptr;
};

struct WeaponPowerupSpawnEventArgs {
    WeaponPowerupSpawner* weaponPowerupSpawner = nullptr;
};

struct HealthPowerupSpawnEventArgs {
    HealthPowerupSpawner* healthPowerupSpawner = nullptr;
};

}  // namespace twintilt
