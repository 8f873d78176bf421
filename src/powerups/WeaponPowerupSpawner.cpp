/*
 * Turns kills into weapon pickups in two steps: SetSpawn arms the spawner, and a later CheckSpawn
 * raises OnSpawn once the kill count is high enough. Firing disarms but leaves isPowerupSpawned
 * alone; SetPowerupSpawnStatus is what blocks the next arming while a pickup is out.
 */
#include "powerups/WeaponPowerupSpawner.h"

#include <cmath>

#include "combat/PlayerActor.h"
#include "enemies/EnemyManager.h"
#include "enemies/Rate.h"
#include "platform/Curve.h"

namespace twintilt {

bool WeaponPowerupSpawner::CanSpawn() const {
    return !isPowerupSpawned && !doSpawn && player && !player->weapon;
}

void WeaponPowerupSpawner::SetSpawn(float /*_sessionTime*/) {
    if (CanSpawn()) doSpawn = true;
}

void WeaponPowerupSpawner::CheckSpawn(float _sessionTime) {
    if (isPowerupSpawned || !doSpawn || !player || player->weapon) return;
    if (player->EnemiesKilled() < GetEnemyKillCountForSpawn(_sessionTime)) return;
    Clear();
    player->ClearEnemieKilled();
    Spawn();
}

int WeaponPowerupSpawner::GetEnemyKillCountForSpawn(float _sessionTime) const {
    float extraKills = 0.0f;
    if (!debugWeaponRate)
        extraKills = weaponSpawnRate->Evaluate(enemyManager->spawnRate->Evaluate(_sessionTime));
    // Rounds down, so with minimumKills 5 an extra of 2.7 asks for 7 kills.
    return minimumKills + static_cast<int>(std::floor(extraKills));
}

void WeaponPowerupSpawner::Spawn() {
    if (OnSpawn.HasHandlers()) {
        const WeaponPowerupSpawnEventArgs args{this};
        OnSpawn.Raise(this, &args);
    }
    // Cleared after the handlers ran, so arming from inside one does not last.
    doSpawn = false;
}

void WeaponPowerupSpawner::Clear() {
    isPowerupSpawned = false;
    doSpawn = false;
}

void WeaponPowerupSpawner::GiveWeaponToPlayer(Weapon* _weapon) {
    if (player) player->SetWeapon(_weapon);
}

}  // namespace twintilt
