// One frame of the real game scene at peak load: every enemy kind at its cap, every shot, signal
// and pickup pool busy, every particle pool bursting, blood splats, wave rings, a camera shake and
// both weapon displays running. The load is topped up every half second (untimed), so the timed
// frames see the peak throughout. Target: below 20 us median on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "content/ContentWorld.h"
#include "core/MathUtil.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/WarningSignal.h"
#include "flow/GameManager.h"
#include "flow/MainMenuManager.h"
#include "platform/Transform.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"

namespace twintilt {
namespace {

constexpr int kTopUpFrames = 30;       // frames between two top-ups
constexpr int kEnemyKinds = 10;        // the kinds' caps add up to this
constexpr float kWeaponRadius = 5.0f;  // world units from the centre where player shots start

Vector3 OnCircle(float degrees, float radius) {
    const float r = degrees * math::kDeg2Rad;
    return {std::cos(r) * radius, std::sin(r) * radius, 0.0f};
}

// The game scene in a session whose target cannot die, loaded to its peak by Fill().
struct PeakLoad {
    testing::ContentWorld content;
    const GameSceneRefs& refs = content.refs;
    std::vector<PoolOfPFX*> particles;
    int round = 0;

    PeakLoad() {
        content.world.device.keepRecords = false;
        content.world.engine.settings.SetInt("tutorialDone", 1);
        content.StepUntil([&] { return refs.mainMenuManager->isActive; }, 12.0f);
        content.Press("start");
        content.StepUntil([&] { return refs.gameManager->state == GameState_t::Session; }, 5.0f);
        refs.target->SetInvicibility(true);
        const EnemyManager& enemies = *refs.enemyManager;
        particles = {enemies.bloodPfxPool, enemies.explosionPfxPool, enemies.projectileHitPfxPool,
                     refs.playerManager->explosionPfxPool, refs.playerManager->projectileHitPfxPool};
        for (const Weapon* weapon : refs.weapons) particles.push_back(weapon->particles);
        for (const PoolOfPowerups* pool :
             {refs.powerupManager->weaponPowerups, refs.powerupManager->healthPowerups}) {
            for (const Powerup* pickup : pool->powerups) {
                particles.push_back(pickup->hitPfx);
                particles.push_back(pickup->destroyedPfx);
            }
        }
        Fill();
    }

    void Shots(PoolOfSprites* pool, float radius, float speed, Color color, ShootingActor* actor) {
        if (pool == nullptr) return;
        for (PooledSprite* member : pool->pooledSprites) {
            auto* shot = dynamic_cast<Projectile*>(member);
            if (shot == nullptr || shot->IsActive()) continue;
            const float angle = static_cast<float>((round * 37 + shot->GetInstanceID() * 53) % 360);
            const Vector3 at = OnCircle(angle, radius);
            shot->movementVector = {std::cos(angle * math::kDeg2Rad), std::sin(angle * math::kDeg2Rad)};
            shot->movementSpeed = speed;
            shot->actor = actor;
            shot->Activate(at, {0.0f, 0.0f, angle}, color);
            // Enemy shots carry a warning signal, as the enemy manager gives them.
            if (speed < 0.0f) shot->warningSignal = refs.enemyManager->ShowWarningSignal(at);
        }
    }

    void Fill() {
        ++round;
        EnemyManager& enemies = *refs.enemyManager;
        enemies.GetSpawnRanking(1000.0f);
        for (int i = 0; i < kEnemyKinds; ++i) enemies.Spawn();
        Shots(enemies.projectilePool, 16.0f, -7.0f, Color::White(), nullptr);
        Shots(refs.playerOne->projectilePool, kWeaponRadius, 12.0f, refs.playerOne->projectileColor,
              refs.playerOne);
        Shots(refs.playerTwo->projectilePool, kWeaponRadius, 12.0f, refs.playerTwo->projectileColor,
              refs.playerTwo);
        for (const Weapon* weapon : refs.weapons) {
            Shots(weapon->projectiles, kWeaponRadius, weapon->speed, Color::White(), refs.playerTwo);
        }
        if (!refs.playerOne->weapon) refs.playerOne->SetWeapon(refs.weapons.front());
        if (!refs.playerTwo->weapon) refs.playerTwo->SetWeapon(refs.weapons.back());
        int angle = 0;
        for (PoolOfPowerups* pool :
             {refs.powerupManager->weaponPowerups, refs.powerupManager->healthPowerups}) {
            for (Powerup* pickup : pool->powerups) {
                if (!pickup->IsActive()) pickup->Activate(angle);
                angle += 40;
            }
        }
        for (PoolOfPFX* pool : particles) {
            if (pool == nullptr) continue;
            while (PFX* burst = pool->GetPFX())
                burst->Activate(OnCircle(static_cast<float>(angle += 23), 10.0f).XY());
        }
        for (PooledSprite* splat : refs.bloodSplatter->bloodPool->pooledSprites) {
            if (!splat->IsActive())
                refs.bloodSplatter->ShowBloodSplat(OnCircle(static_cast<float>(angle += 31), 12.0f),
                                                   Color::White());
        }
        for (int i = 0; i < 8; ++i)
            refs.waveEffect->SetWave(0.5f, 6.0f, OnCircle(45.0f * static_cast<float>(i), 8.0f).XY());
        refs.camShake->Shake(10, 0.5f, 0.05f, 1);
    }
};

void BM_PeakLoadFrame(benchmark::State& state) {
    PeakLoad peak;
    int frame = 0;
    for (auto _ : state) {
        peak.content.world.Step();
        if (++frame % kTopUpFrames == 0) {
            state.PauseTiming();
            peak.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = peak.refs.enemyManager->GetTotalActiveEnemies();
    state.counters["tweens"] = peak.content.world.engine.tweens.ActiveCount();
}
BENCHMARK(BM_PeakLoadFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace twintilt
