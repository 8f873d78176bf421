/*
 * Keeps the arena populated during a session from a fixed pool of enemies. Awake() hands the
 * enemies their shared pools and radius, OnSessionStart() opens the session, and OnSessionUpdate()
 * drives a timer that ends in Spawn(). A spawned enemy reports back through its OnShot and OnKill
 * events, which become warning signals and kill effects. The spawn angle it holds is given back on
 * its death, and OnSessionEnd() cuts these links.
 */
#include "enemies/EnemyManager.h"

#include <cmath>
#include <typeinfo>

#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/WaveEffect.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCamouflage.h"
#include "enemies/EnemySpin.h"
#include "enemies/EnemyTeleport.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/Rate.h"
#include "enemies/SpawnAngleManager.h"
#include "enemies/WarningSignal.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {
constexpr float kKillVibrationTime = 0.2f;  // seconds
constexpr int kKillShakePriority = 3;
}  // namespace

void EnemyManager::Awake() {
    if (enemyPool) {
        candidates.reserve(enemyPool->enemies.size());
        for (Enemy* enemy : enemyPool->enemies) {
            if (!enemy) continue;
            enemy->SetManager(this);
            enemy->SetAreaRadius(gameAreaRadius);
            enemy->projectilePool = projectilePool;
            enemy->bloodPfxPool = bloodPfxPool;
            enemy->explosionPfxPool = explosionPfxPool;
            // Spawn() picks inactive enemies only, so the pool has to start out inactive.
            enemy->Deactivate();
        }
    }
    if (projectilePool) {
        for (PooledSprite* member : projectilePool->pooledSprites) {
            if (auto* projectile = dynamic_cast<Projectile*>(member))
                projectile->hitPfx = projectileHitPfxPool;
        }
    }
    SetEnemyCaps();
}

// The key is the exact class, so an EnemySpin doesn't count as an Enemy. A class without an entry
// has a cap of 0 and is never spawned; a new variant needs a line here.
void EnemyManager::SetEnemyCaps() {
    enemyCaps[std::type_index(typeid(Enemy))] = 4;
    enemyCaps[std::type_index(typeid(EnemyTeleport))] = 3;
    enemyCaps[std::type_index(typeid(EnemyCamouflage))] = 2;
    enemyCaps[std::type_index(typeid(EnemySpin))] = 1;
}

void EnemyManager::OnSessionStart() {
    isSessionActive = true;
    ClearRespawn();
    // Has to follow ClearRespawn(), which zeroes the wait.
    SetSpawnWait(0.0f);
    GetSpawnRanking(0.0f);
    if (!enemyPool) return;
    for (Enemy* enemy : enemyPool->enemies) {
        if (!enemy) continue;
        enemy->UnLockShooting();
        // Copied at each session start, so effects assigned after Awake() still reach the enemies.
        enemy->waves = waves;
        enemy->camShake = camShake;
    }
}

void EnemyManager::OnSessionUpdate(float sessionTime) {
    if (!isSessionActive) return;
    // The spawn uses the ranking of the previous update; OnSessionStart() supplies the one for the
    // first.
    SpawnTick(sessionTime);
    GetSpawnRanking(sessionTime);
}

void EnemyManager::OnSessionEnd() {
    isSessionActive = false;
    ClearRespawn();
    if (enemyPool) {
        for (Enemy* enemy : enemyPool->enemies) {
            if (!enemy) continue;
            // From here on a death causes no effects in the manager and returns no angle to the
            // angle manager, which ClearRespawn() has just cleared.
            UnsubscribeEnemy(*enemy);
            enemy->LockShooting();
            enemy->ResetAggresion();
            // Without this the aggression timer, just reset, would fill up again and turn the
            // enemy aggressive. The next Spawn() allows it again.
            enemy->EnableAggression(false);
        }
    }
    if (projectilePool) projectilePool->Deactivate();
    if (warningSignalPool) warningSignalPool->Deactivate();
}

void EnemyManager::Deactivate() {
    if (!enemyPool) return;
    for (Enemy* enemy : enemyPool->enemies) {
        if (enemy) enemy->Deactivate();
    }
}

void EnemyManager::ClearRespawn() {
    spawnWait = 0.0f;
    spawnTime = 0.0f;
    if (spawnAngleManager) spawnAngleManager->Clear();
}

void EnemyManager::GetSpawnRanking(float sessionTime) {
    currentSpawnRanking = static_cast<int>(std::floor(spawnRanking.Evaluate(sessionTime)));
}

void EnemyManager::SpawnTick(float sessionTime) {
    spawnTime += engine().time.deltaTime();
    if (spawnTime < spawnWait) return;
    // The unrounded cap: 3.7 still lets a fourth enemy in.
    if (spawnCap.Evaluate(sessionTime) > static_cast<float>(GetTotalActiveEnemies())) Spawn();
    // The timer restarts even when nobody was sent in, so a failed attempt costs a full wait. The
    // new wait is computed after the spawn and counts the newcomer.
    spawnTime = 0.0f;
    SetSpawnWait(sessionTime);
}

void EnemyManager::SetSpawnWait(float sessionTime) {
    spawnWait = spawnRate ? spawnRate->Evaluate(sessionTime) : 0.0f;
    const int cap = static_cast<int>(std::floor(spawnCap.Evaluate(sessionTime)));
    // Integer division: with a cap of 3, 7 active enemies make 2 full multiples and add 2 * 0.75 =
    // 1.5 s. The test for cap >= 1 prevents a division by zero if the minimum cap is set below 0.
    const int active = GetTotalActiveEnemies();
    // Whole multiples only: nothing below the cap, one handicap from cap to 2 * cap - 1, ...
    if (cap >= 1 && cap > spawnHandicapMinCap)
        spawnWait += spawnHandicapMaxTime * static_cast<float>(active / cap);
}

void EnemyManager::Spawn() {
    if (!enemyPool) return;
    candidates.clear();
    for (Enemy* enemy : enemyPool->enemies) {
        if (!enemy || enemy->IsActive() || enemy->spawnRank > currentSpawnRanking) continue;
        const std::type_index kind(typeid(*enemy));
        if (GetTotalActiveEnemiesByType(kind) < GetEnemyCapByType(kind)) candidates.push_back(enemy);
    }
    if (candidates.empty()) return;
    // The upper bound of Range must be exclusive here, or the index could run past the end.
    Enemy* enemy =
        candidates[static_cast<std::size_t>(engine().random.Range(0, static_cast<int>(candidates.size())))];

    // Drawn only once a candidate is certain, so no angle is taken without an enemy to hold it. A
    // negative angle calls the spawn off.
    const int angle = spawnAngleManager ? spawnAngleManager->GetRandomSpawnAngle() : -1;
    if (angle < 0) return;
    const Vector3 position = GetSpawnPosition(angle);
    // Position and angle must be set before Spawn(): the walk-in starts from the transform, and
    // EnemySpin reads spawnAngle in its OnSpawn().
    enemy->transform().SetPosition(position);
    enemy->spawnAngle = angle;
    enemy->Spawn(position);
    // Clears what a life that ended without a kill left behind, so a shot or death is handled
    // once.
    UnsubscribeEnemy(*enemy);
    enemy->OnKill.Subscribe<&EnemyManager::Enemy_OnKill>(this);
    enemy->OnShot.Subscribe<&EnemyManager::SpawnedEnemy_OnShot>(this);
}

Vector3 EnemyManager::GetSpawnPosition(int degrees) const {
    const float radians = static_cast<float>(degrees) * math::kDeg2Rad;
    return {detmath::Cos(radians) * spawnRadius, detmath::Sin(radians) * spawnRadius, 0.0f};
}

WarningSignal* EnemyManager::ShowWarningSignal(Vector3 shootingPosition) {
    const Vector2 d = shootingPosition.XY().Normalized();
    auto* signal = warningSignalPool ? dynamic_cast<WarningSignal*>(warningSignalPool->GetSprite()) : nullptr;
    if (!signal) return nullptr;
    float angle = Vector2::Angle(d, {1.0f, 0.0f});
    // Vector2::Angle has no sign, so the lower half is negated: (3, -4) gives 53.13, then -53.13
    // degrees, with the signal at (1.5, -2).
    if (shootingPosition.y < 0.0f) angle = -angle;
    signal->Activate({d.x * warningRadius, d.y * warningRadius, 0.0f}, {0.0f, 0.0f, angle});
    return signal;
}

int EnemyManager::GetTotalActiveEnemies() const {
    if (!enemyPool) return 0;
    int count = 0;
    for (const Enemy* enemy : enemyPool->enemies) count += enemy && enemy->IsActive() ? 1 : 0;
    return count;
}

int EnemyManager::GetTotalActiveEnemiesByType(std::type_index kind) const {
    if (!enemyPool) return 0;
    int count = 0;
    for (const Enemy* enemy : enemyPool->enemies) {
        count += enemy && enemy->IsActive() && std::type_index(typeid(*enemy)) == kind ? 1 : 0;
    }
    return count;
}

int EnemyManager::GetEnemyCapByType(std::type_index kind) const {
    const auto found = enemyCaps.find(kind);
    return found == enemyCaps.end() ? 0 : found->second;
}

void EnemyManager::SpawnedEnemy_OnShot(Object* /*sender*/, const ShootingEventArgs* e) {
    if (!isSessionActive || !e) return;
    WarningSignal* signal = ShowWarningSignal(e->shootingPosition);
    // The projectile is linked to its signal only when both exist; with no free signal the shot
    // goes on without one.
    if (signal && e->projectile) e->projectile->warningSignal = signal;
}

void EnemyManager::Enemy_OnKill(Object* sender, const KillEventArgs* /*e*/) {
    auto* enemy = dynamic_cast<Enemy*>(sender);
    if (!enemy) return;
    // An EnemySpin that has reached its circle passes -1 here, as it gave its angle back on
    // arrival.
    if (spawnAngleManager) spawnAngleManager->ReturnAngleToSpawnPool(enemy->spawnAngle);
    Vibration::Vibrate(kKillVibrationTime);
    const Vector3 position = enemy->transform().position();
    if (waves) waves->SetWave(explosionTime, explosionRadius, position.XY());
    if (camShake) camShake->Shake(killShakeBounces, killShakeRadius, killShakeTime, kKillShakePriority);
    if (bloodSplatter) bloodSplatter->ShowBloodSplat(position, enemy->bloodColor);
    UnsubscribeEnemy(*enemy);
}

void EnemyManager::UnsubscribeEnemy(Enemy& enemy) {
    enemy.OnKill.Unsubscribe<&EnemyManager::Enemy_OnKill>(this);
    enemy.OnShot.Unsubscribe<&EnemyManager::SpawnedEnemy_OnShot>(this);
}

}  // namespace twintilt
