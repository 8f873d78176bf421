#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "powerups/HealthPowerupSpawner.h"
#include "powerups/WeaponPowerupSpawner.h"

namespace twintilt {

class CamShakeManager;
class EnemyManager;
class HealthPowerup;
class PlayerManager;
class PoolOfPowerups;
class PoolOfSprites;
class Powerup;
class SpawnAngleManager;
class SpriteCollection;
class WaveEffect;
class WeaponPowerup;

// Decides when pickups enter and what they grant: per shooter a weapon pickup on its own half once
// it has no weapon and enough kills, and a health pickup some 25-35 s after the target is hurt
// (re-armed while the target stays below its maximum). Driven by the game flow: Activate() at
// session start, UpdateTime() every session frame, Deactivate() at session end. Needs its scene
// references set before its first frame (`waves` and the signal pools may be absent).
class PowerupManager : public Component {
public:
    PlayerManager* playerManager = nullptr;
    EnemyManager* enemyManager = nullptr;
    SpawnAngleManager* spawnAngleManager = nullptr;
    WaveEffect* waves = nullptr;  // optional
    CamShakeManager* camShake = nullptr;
    SpriteCollection* spriteCollectionData = nullptr;  // pickup icons
    PoolOfPowerups* weaponPowerups = nullptr;
    PoolOfPowerups* healthPowerups = nullptr;
    PoolOfSprites* weaponSignals = nullptr;  // WarningSignals
    PoolOfSprites* healthSignals = nullptr;  // WarningSignals
    Curve weaponSpawnRate;                   // extra kills by enemy spawn wait in seconds
    bool debugWeaponRate = false;
    int weaponMinimumKills = 5;
    float healthSpawnAverageTimeSinceHit = 30.0f;  // seconds
    float healthSpawnRangeTime = 5.0f;             // seconds
    bool debugHealth = false;
    float waveTime = 0.0f;  // seconds, shockwave of a pickup shot down
    float waveRadius = 0.0f;

    WeaponPowerupSpawner leftWeaponSpawner{true};
    WeaponPowerupSpawner rightWeaponSpawner{false};
    HealthPowerupSpawner healthSpawner;

    [[nodiscard]] bool IsActive() const { return isActive; }

    void Activate();
    // `sessionTime`: seconds since the session started.
    void UpdateTime(float sessionTime);
    void Deactivate();

    void UpdateWeaponSpawner(WeaponPowerupSpawner& spawner, float sessionTime);
    void UpdateHealthSpawner();
    void SpawnWeapon(WeaponPowerup& weaponPowerup, WeaponPowerupSpawner& spawner);
    void SpawnHealth();
    void PlayDestroyedPowerupFX(const Powerup& powerup);

    void WeaponSpawner_OnSpawn(Object* sender, const WeaponPowerupSpawnEventArgs* e);
    void HealthSpawner_OnSpawn(Object* sender, const HealthPowerupSpawnEventArgs* e);
    void Target_OnHurt(Object* sender, const HurtEventArgs* e);
    void WeaponPowerup_OnDestroyed(Object* sender, const PowerupDestroyedEventArgs* e);
    void WeaponPowerup_OnDeactivated(Object* sender, const PowerupDeactivatedEventArgs* e);
    void HealthPowerup_OnDestroyed(Object* sender, const PowerupDestroyedEventArgs* e);
    void HealthPowerup_OnDeactivated(Object* sender, const PowerupDeactivatedEventArgs* e);

    void Start() override;

private:
    void UnsubscribeWeaponPowerup(Powerup& powerup);
    void UnsubscribeHealthPowerup(Powerup& powerup);
    [[nodiscard]] bool IsTargetBelowMaximum() const;

    static constexpr float destroyedVibrationTime = 0.2f;  // seconds

    bool isActive = false;
};

}  // namespace twintilt
