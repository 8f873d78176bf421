/*
 * Runs a one-shot countdown: SetSpawn() arms it, CheckSpawn() adds frame time and, once the drawn
 * delay is reached, disarms it and raises OnSpawn.
 */
#include "powerups/HealthPowerupSpawner.h"

#include "platform/Random.h"

namespace twintilt {

void HealthPowerupSpawner::SetSpawn() {
    Clear();
    doSpawn = true;
    spawnSetTime = debugHealth ? debugSpawnTime
                               : random->Range(spawnAverageTimeSinceHit - spawnRangeTime,
                                               spawnAverageTimeSinceHit + spawnRangeTime);
}

void HealthPowerupSpawner::CheckSpawn(float _deltaTime) {
    if (!doSpawn) return;
    currentSpawnTime += _deltaTime;
    if (currentSpawnTime < spawnSetTime) return;
    // Clearing comes before the raise because a handler may mark the pickup as spawned, and a
    // later Clear() would wipe that flag.
    Clear();
    Spawn();
}

void HealthPowerupSpawner::Spawn() {
    if (!OnSpawn.HasHandlers()) return;
    const HealthPowerupSpawnEventArgs args{this};
    OnSpawn.Raise(this, &args);
}

void HealthPowerupSpawner::Clear() {
    isPowerupSpawned = false;
    doSpawn = false;
    spawnSetTime = 0.0f;
    currentSpawnTime = 0.0f;
}

}  // namespace twintilt
