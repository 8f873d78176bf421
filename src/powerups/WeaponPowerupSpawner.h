#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Object.h"

namespace twintilt {

class Curve;
class EnemyManager;
class PlayerActor;
class Weapon;

// Earns one shooter its weapon pickups. Armed once no pickup of it is out and the shooter holds no
// weapon; raises OnSpawn (and resets the shooter's kill count) in the first update in which the
// kills reach a threshold that follows the current, randomised enemy spawn wait.
class WeaponPowerupSpawner : public Object {
public:
    explicit WeaponPowerupSpawner(bool _isLeft) : isLeft(_isLeft) {}

    int minimumKills = 5;  // kills always needed
    PlayerActor* player = nullptr;
    EnemyManager* enemyManager = nullptr;
    const Curve* weaponSpawnRate = nullptr;  // extra kills by enemy spawn wait in seconds
    bool debugWeaponRate = false;            // no extra kills

    Event<WeaponPowerupSpawnEventArgs> OnSpawn;

    [[nodiscard]] bool IsPowerupSpawned() const { return isPowerupSpawned; }
    [[nodiscard]] bool IsArmed() const { return doSpawn; }
    [[nodiscard]] bool IsLeft() const { return isLeft; }
    // No pickup out, not armed, and a shooter that holds no weapon.
    [[nodiscard]] bool CanSpawn() const;

    // Arms when CanSpawn(); arming does not depend on the time.
    void SetSpawn(float /*_sessionTime*/);
    void CheckSpawn(float _sessionTime);
    // Draws the threshold afresh on every call.
    [[nodiscard]] int GetEnemyKillCountForSpawn(float _sessionTime) const;
    void Spawn();
    void Clear();
    void SetPowerupSpawnStatus(bool _isSpawned) { isPowerupSpawned = _isSpawned; }
    void GiveWeaponToPlayer(Weapon* _weapon);

private:
    bool isPowerupSpawned = false;
    bool doSpawn = false;
    bool isLeft;
};

}  // namespace twintilt
