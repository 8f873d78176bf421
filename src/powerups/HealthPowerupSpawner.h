#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Object.h"

namespace twintilt {

class Random;

// Schedules health pickups: armed by a hurt, it counts frame time up to a delay drawn from
// [average - range, average + range] (2 s in debug) and then raises OnSpawn once.
class HealthPowerupSpawner : public Object {
public:
    float spawnAverageTimeSinceHit = 30.0f;  // seconds
    float spawnRangeTime = 5.0f;             // seconds, half-width of the spread
    bool debugHealth = false;                // delay of 2 s
    Random* random = nullptr;                // draws the delay; set by the owner

    Event<HealthPowerupSpawnEventArgs> OnSpawn;

    [[nodiscard]] bool IsPowerupSpawned() const { return isPowerupSpawned; }
    [[nodiscard]] bool IsArmed() const { return doSpawn; }
    [[nodiscard]] float SpawnSetTime() const { return spawnSetTime; }
    [[nodiscard]] float CurrentSpawnTime() const { return currentSpawnTime; }
    // No pickup out and not armed.
    [[nodiscard]] bool CanSpawn() const { return !isPowerupSpawned && !doSpawn; }

    // Clears, arms and draws the delay.
    void SetSpawn();
    void CheckSpawn(float _deltaTime);
    void Spawn();
    void Clear();
    void SetPowerupSpawnStatus(bool _isSpawned) { isPowerupSpawned = _isSpawned; }

private:
    static constexpr float debugSpawnTime = 2.0f;  // seconds

    float spawnSetTime = 0.0f;      // seconds, the drawn delay
    float currentSpawnTime = 0.0f;  // seconds counted towards it
    bool isPowerupSpawned = false;
    bool doSpawn = false;
};

}  // namespace twintilt
