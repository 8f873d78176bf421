/*
 * Connects the spawners, the pickup pools, the spawn angles and the player's state. UpdateTime()
 * drives the spawners; when one raises OnSpawn, its handler takes a free pickup, an angle and, if
 * available, a signal, then activates the pickup and subscribes to its two ending events. Either
 * ending unsubscribes, returns the angle and clears the spawner's spawned flag so that it can arm
 * again; a pickup shot down also grants its weapon or health point. Start() must hand out the
 * references before Activate() begins a session, and Deactivate() ends the remaining lives without
 * events.
 */
#include "powerups/PowerupManager.h"

#include <initializer_list>

#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "effects/WaveEffect.h"
#include "enemies/SpawnAngleManager.h"
#include "enemies/WarningSignal.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "powerups/HealthPowerup.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/WeaponPowerup.h"

namespace twintilt {

namespace {

// Null when there is no pool, when GetSprite() returns null or when the sprite is not a
// WarningSignal; the pickup then enters without a warning.
WarningSignal* FreeSignal(PoolOfSprites* signals) {
    if (!signals) return nullptr;
    return dynamic_cast<WarningSignal*>(signals->GetSprite());
}

}  // namespace

void PowerupManager::Start() {
    for (PoolOfPowerups* pool : {weaponPowerups, healthPowerups}) {
        for (Powerup* powerup : pool->powerups) {
            powerup->spriteCollectionData = spriteCollectionData;
            powerup->enemyManager = enemyManager;
            powerup->waves = waves;
            powerup->camShake = camShake;
            // Leaves the pickup hidden and free. It uses the components and tags set up in
            // Powerup::Awake(), so that must have run by now.
            powerup->Deactivate();
        }
    }

    for (WeaponPowerupSpawner* spawner : {&leftWeaponSpawner, &rightWeaponSpawner}) {
        spawner->player = spawner->IsLeft() ? playerManager->playerOne : playerManager->playerTwo;
        spawner->enemyManager = enemyManager;
        spawner->weaponSpawnRate = &weaponSpawnRate;
        spawner->minimumKills = weaponMinimumKills;
        spawner->debugWeaponRate = debugWeaponRate;
    }

    // These are copies, so changing the manager's fields after Start() does not alter the delays
    // drawn.
    healthSpawner.spawnAverageTimeSinceHit = healthSpawnAverageTimeSinceHit;
    healthSpawner.spawnRangeTime = healthSpawnRangeTime;
    healthSpawner.debugHealth = debugHealth;
    healthSpawner.random = &engine().random;
}

void PowerupManager::Activate() {
    isActive = true;
    // Unsubscribe first: a handler subscribed twice would run twice.
    for (WeaponPowerupSpawner* spawner : {&leftWeaponSpawner, &rightWeaponSpawner}) {
        spawner->OnSpawn.Unsubscribe<&PowerupManager::WeaponSpawner_OnSpawn>(this);
        spawner->OnSpawn.Subscribe<&PowerupManager::WeaponSpawner_OnSpawn>(this);
    }
    // A hurt is what first arms the health countdown; healthSpawner.OnSpawn therefore gets its
    // handler in SpawnHealth() and not here.
    PlayerTarget& target = *playerManager->target;
    target.OnHurt.Unsubscribe<&PowerupManager::Target_OnHurt>(this);
    target.OnHurt.Subscribe<&PowerupManager::Target_OnHurt>(this);
    leftWeaponSpawner.Clear();
    rightWeaponSpawner.Clear();
    healthSpawner.Clear();
}

void PowerupManager::UpdateTime(float sessionTime) {
    if (!isActive) return;
    UpdateWeaponSpawner(leftWeaponSpawner, sessionTime);
    UpdateWeaponSpawner(rightWeaponSpawner, sessionTime);
    UpdateHealthSpawner();
}

void PowerupManager::UpdateWeaponSpawner(WeaponPowerupSpawner& spawner, float sessionTime) {
    // One update either arms or checks, so CheckSpawn() is first called in the update after
    // SetSpawn().
    if (spawner.CanSpawn()) {
        spawner.SetSpawn(sessionTime);
    } else {
        spawner.CheckSpawn(sessionTime);
    }
}

// The health spawner adds up frame times, while the weapon spawners are given the session clock.
void PowerupManager::UpdateHealthSpawner() { healthSpawner.CheckSpawn(engine().time.deltaTime()); }

void PowerupManager::WeaponSpawner_OnSpawn(Object* /*sender*/, const WeaponPowerupSpawnEventArgs* e) {
    if (!isActive) return;
    // The cast passes on the null of an exhausted pool, so one test covers that and a pickup of
    // another type.
    auto* powerup = dynamic_cast<WeaponPowerup*>(weaponPowerups->GetRandomPowerup());
    if (!powerup) return;
    SpawnWeapon(*powerup, *e->weaponPowerupSpawner);
}

void PowerupManager::SpawnWeapon(WeaponPowerup& weaponPowerup, WeaponPowerupSpawner& spawner) {
    const int angle =
        spawner.IsLeft() ? spawnAngleManager->GetRandomLeftAngle() : spawnAngleManager->GetRandomRightAngle();
    // A negative angle means none could be drawn. Returning before a signal is taken or the pickup
    // activated leaves nothing to undo.
    if (angle < 0) return;
    // The signal has to be set before Activate(), which is where it is placed and switched on.
    if (WarningSignal* signal = FreeSignal(weaponSignals)) weaponPowerup.signal = signal;
    weaponPowerup.Activate(angle);
    weaponPowerup.spawner = &spawner;
    spawner.SetPowerupSpawnStatus(true);
    UnsubscribeWeaponPowerup(weaponPowerup);
    weaponPowerup.OnDestroyed.Subscribe<&PowerupManager::WeaponPowerup_OnDestroyed>(this);
    weaponPowerup.OnDeactivated.Subscribe<&PowerupManager::WeaponPowerup_OnDeactivated>(this);
}

void PowerupManager::WeaponPowerup_OnDestroyed(Object* /*sender*/, const PowerupDestroyedEventArgs* e) {
    auto* powerup = dynamic_cast<WeaponPowerup*>(e->powerup);
    if (!powerup) return;
    // The weapon goes to the spawner's shooter, whoever fired the last shot.
    if (powerup->spawner) {
        powerup->spawner->GiveWeaponToPlayer(powerup->weapon);
        powerup->spawner->SetPowerupSpawnStatus(false);
    }
    UnsubscribeWeaponPowerup(*powerup);
    spawnAngleManager->ReturnAngleToSpawnPool(powerup->spawnAngle);
    // Deactivate() is not needed here: HurtBox_OnHurt() calls it once the OnDestroyed handlers
    // have returned.
    PlayDestroyedPowerupFX(*powerup);
}

void PowerupManager::WeaponPowerup_OnDeactivated(Object* /*sender*/, const PowerupDeactivatedEventArgs* e) {
    auto* powerup = dynamic_cast<WeaponPowerup*>(e->powerup);
    if (!powerup) return;
    UnsubscribeWeaponPowerup(*powerup);
    if (powerup->spawner) powerup->spawner->SetPowerupSpawnStatus(false);
    spawnAngleManager->ReturnAngleToSpawnPool(powerup->spawnAngle);
    powerup->Deactivate();
}

void PowerupManager::PlayDestroyedPowerupFX(const Powerup& powerup) {
    Vibration::Vibrate(destroyedVibrationTime);
    if (waves) waves->SetWave(waveTime, waveRadius, powerup.transform().position().XY());
}

void PowerupManager::Target_OnHurt(Object* /*sender*/, const HurtEventArgs* /*e*/) { SpawnHealth(); }

// While a countdown runs or a pickup is out, CanSpawn() is false, so further hurts neither restart
// the delay nor queue a second pickup.
void PowerupManager::SpawnHealth() {
    if (!isActive || !healthSpawner.CanSpawn()) return;
    healthSpawner.SetSpawn();
    // The subscription lasts for one countdown: HealthSpawner_OnSpawn() removes itself as soon as
    // it is called.
    healthSpawner.OnSpawn.Unsubscribe<&PowerupManager::HealthSpawner_OnSpawn>(this);
    healthSpawner.OnSpawn.Subscribe<&PowerupManager::HealthSpawner_OnSpawn>(this);
}

void PowerupManager::HealthSpawner_OnSpawn(Object* /*sender*/, const HealthPowerupSpawnEventArgs* e) {
    HealthPowerupSpawner& spawner = *e->healthPowerupSpawner;
    spawner.OnSpawn.Unsubscribe<&PowerupManager::HealthSpawner_OnSpawn>(this);
    auto* powerup = dynamic_cast<HealthPowerup*>(healthPowerups->GetRandomPowerup());
    // CheckSpawn() has already disarmed the spawner, so giving up here or at the angle check means
    // no further try until SpawnHealth() runs again, for example on the next hurt.
    if (!powerup) return;
    const int angle = spawnAngleManager->GetRandomSpawnAngle();
    if (angle < 0) return;
    if (WarningSignal* signal = FreeSignal(healthSignals)) powerup->signal = signal;
    powerup->Activate(angle);
    powerup->spawner = &spawner;
    UnsubscribeHealthPowerup(*powerup);
    powerup->OnDestroyed.Subscribe<&PowerupManager::HealthPowerup_OnDestroyed>(this);
    powerup->OnDeactivated.Subscribe<&PowerupManager::HealthPowerup_OnDeactivated>(this);
    spawner.SetPowerupSpawnStatus(true);
}

void PowerupManager::HealthPowerup_OnDestroyed(Object* /*sender*/, const PowerupDestroyedEventArgs* e) {
    auto* powerup = dynamic_cast<HealthPowerup*>(e->powerup);
    if (!powerup) return;
    // Healing and clearing the flag both come before the check below. SpawnHealth() would refuse
    // while the flag is set, and the check must see the new health: going from 2 to 3 of 3 arms
    // nothing, while going from 1 to 2 of 3 starts another countdown.
    playerManager->target->RecoverHealthPoint();
    if (powerup->spawner) powerup->spawner->SetPowerupSpawnStatus(false);
    if (IsTargetBelowMaximum()) SpawnHealth();
    UnsubscribeHealthPowerup(*powerup);
    spawnAngleManager->ReturnAngleToSpawnPool(powerup->spawnAngle);
    PlayDestroyedPowerupFX(*powerup);
}

void PowerupManager::HealthPowerup_OnDeactivated(Object* /*sender*/, const PowerupDeactivatedEventArgs* e) {
    auto* powerup = dynamic_cast<HealthPowerup*>(e->powerup);
    if (!powerup) return;
    UnsubscribeHealthPowerup(*powerup);
    if (powerup->spawner) powerup->spawner->SetPowerupSpawnStatus(false);
    spawnAngleManager->ReturnAngleToSpawnPool(powerup->spawnAngle);
    // A pickup that was missed healed nothing, so a target still below its maximum gets a new
    // countdown without having to be hurt again.
    if (IsTargetBelowMaximum()) SpawnHealth();
}

void PowerupManager::Deactivate() {
    // With this false, UpdateTime() and SpawnHealth() return at once, so neither can arm a spawner
    // again after the clearing below.
    isActive = false;
    leftWeaponSpawner.Clear();
    rightWeaponSpawner.Clear();
    healthSpawner.Clear();

    leftWeaponSpawner.OnSpawn.Unsubscribe<&PowerupManager::WeaponSpawner_OnSpawn>(this);
    rightWeaponSpawner.OnSpawn.Unsubscribe<&PowerupManager::WeaponSpawner_OnSpawn>(this);
    playerManager->target->OnHurt.Unsubscribe<&PowerupManager::Target_OnHurt>(this);
    healthSpawner.OnSpawn.Unsubscribe<&PowerupManager::HealthSpawner_OnSpawn>(this);

    // Angles held by the pickups are not returned: the enemy manager refills the angle pools.
    for (Powerup* powerup : weaponPowerups->powerups) {
        UnsubscribeWeaponPowerup(*powerup);
        powerup->Deactivate();
    }
    for (Powerup* powerup : healthPowerups->powerups) {
        UnsubscribeHealthPowerup(*powerup);
        powerup->Deactivate();
    }
}

// Takes the base type so that Deactivate() can pass pool entries without a cast. It also runs for
// pickups that have no handlers attached.
void PowerupManager::UnsubscribeWeaponPowerup(Powerup& powerup) {
    powerup.OnDestroyed.Unsubscribe<&PowerupManager::WeaponPowerup_OnDestroyed>(this);
    powerup.OnDeactivated.Unsubscribe<&PowerupManager::WeaponPowerup_OnDeactivated>(this);
}

void PowerupManager::UnsubscribeHealthPowerup(Powerup& powerup) {
    powerup.OnDestroyed.Unsubscribe<&PowerupManager::HealthPowerup_OnDestroyed>(this);
    powerup.OnDeactivated.Unsubscribe<&PowerupManager::HealthPowerup_OnDeactivated>(this);
}

// Strictly below: a target at 3 of 3 gives false, which ends the chain of health pickups.
bool PowerupManager::IsTargetBelowMaximum() const {
    const PlayerTarget& target = *playerManager->target;
    return target.CurrentHealth() < target.MaxHealth();
}

}  // namespace twintilt
