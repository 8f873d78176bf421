#pragma once

#include <map>
#include <typeindex>
#include <vector>

#include "core/EventArgs.h"
#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Curve.h"

namespace twintilt {

class BloodSplatter;
class CamShakeManager;
class Enemy;
class Gyro;
class PoolOfEnemies;
class PoolOfPFX;
class PoolOfSprites;
class Rate;
class SpawnAngleManager;
class WarningSignal;
class WaveEffect;

// Populates the arena during a session. The game flow hands it the session time every frame; a
// spawn timer whose wait follows `spawnRate` (plus a handicap per full multiple of the cap that is
// active) sends one eligible enemy in at a free spawn angle while fewer than `spawnCap` are active.
// Eligible: inactive, ranked at most the current `spawnRanking`, its exact kind below its cap.
// It marks every enemy shot with a warning signal and turns every death into the kill effects.
// Also the home of the enemy-side settings other parts read (radii, gyro, pools, effects).
class EnemyManager : public Component {
public:
    static constexpr float spawnRadius = 27.5f;     // world units; where enemies and pickups appear
    static constexpr float gameAreaRadius = 22.5f;  // world units; where they stop
    static constexpr float warningRadius = 2.5f;    // world units; where warning signals show
    Rate* spawnRate = nullptr;                      // spawn wait in seconds over session time
    float spawnHandicapMaxTime = 0.75f;             // seconds per full multiple of the cap active
    int spawnHandicapMinCap = 2;                    // caps up to this add no handicap
    SpawnAngleManager* spawnAngleManager = nullptr;
    Curve spawnRanking;  // over session time
    Curve spawnCap;      // most active enemies over session time
    Gyro* gyro = nullptr;
    PoolOfSprites* projectilePool = nullptr;     // enemy projectiles
    PoolOfSprites* warningSignalPool = nullptr;  // WarningSignals
    PoolOfEnemies* enemyPool = nullptr;
    WaveEffect* waves = nullptr;  // given by the game flow; optional
    float explosionRadius = 8.0f;
    float explosionTime = 0.35f;  // seconds
    CamShakeManager* camShake = nullptr;
    int killShakeBounces = 5;
    float killShakeTime = 0.5f;  // seconds per bounce
    float killShakeRadius = 2.5f;
    BloodSplatter* bloodSplatter = nullptr;
    PoolOfPFX* bloodPfxPool = nullptr;
    PoolOfPFX* explosionPfxPool = nullptr;
    PoolOfPFX* projectileHitPfxPool = nullptr;
    std::map<std::type_index, int> enemyCaps;  // most active at once, per exact class

    void OnSessionStart();
    void OnSessionUpdate(float sessionTime);
    // Enemies stay where they are, silent and no longer turning aggressive; shots and signals go.
    void OnSessionEnd();
    // Deactivates every enemy of the pool.
    void Deactivate();

    // The point at `degrees` on the spawn circle.
    [[nodiscard]] Vector3 GetSpawnPosition(int degrees) const;
    // A signal on the warning circle towards `shootingPosition`, or null when none is free.
    WarningSignal* ShowWarningSignal(Vector3 shootingPosition);
    [[nodiscard]] int GetTotalActiveEnemies() const;
    [[nodiscard]] int GetTotalActiveEnemiesByType(std::type_index kind) const;
    [[nodiscard]] int GetEnemyCapByType(std::type_index kind) const;

    void SetSpawnWait(float sessionTime);
    void GetSpawnRanking(float sessionTime);
    void SpawnTick(float sessionTime);
    void Spawn();
    void ClearRespawn();
    void SetEnemyCaps();

    [[nodiscard]] bool IsSessionActive() const { return isSessionActive; }
    [[nodiscard]] int CurrentSpawnRanking() const { return currentSpawnRanking; }
    [[nodiscard]] float SpawnWait() const { return spawnWait; }

    void Awake() override;

private:
    void Enemy_OnKill(Object* sender, const KillEventArgs* e);
    void SpawnedEnemy_OnShot(Object* sender, const ShootingEventArgs* e);
    void UnsubscribeEnemy(Enemy& enemy);

    bool isSessionActive = false;
    int currentSpawnRanking = 0;
    float spawnWait = 0.0f;          // seconds between two spawn attempts
    float spawnTime = 0.0f;          // seconds since the last attempt
    std::vector<Enemy*> candidates;  // reused by Spawn()
};

}  // namespace twintilt
