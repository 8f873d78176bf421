#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "content/GameScene.h"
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
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"

namespace twintilt::bench {

// The real game scene in a session whose target cannot die, loaded to its peak by Fill(): every
// enemy kind at its cap, every shot, signal and pickup pool busy, every particle pool bursting,
// blood splats, wave rings, a camera shake and both weapon displays running. Whoever owns the
// scene says how to run one frame (at 60 frames per second) and how to tap a named button (a tap
// that begins in the next frame and ends in the one after).
class PeakLoad {
public:
    static constexpr int kTopUpFrames = 30;  // frames between two top-ups that keep the peak

    PeakLoad(Engine& engine, const GameSceneRefs& sceneRefs, const std::function<void()>& step,
             const std::function<void(const std::string&)>& press)
        : refs(sceneRefs) {
        engine.settings.SetInt("tutorialDone", 1);
        StepUntil(
            step, [&] { return refs.mainMenuManager->isActive; }, kMenuFrames);
        press("start");
        StepUntil(
            step, [&] { return refs.gameManager->state == GameState_t::Session; }, kSessionFrames);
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

    [[nodiscard]] int ActiveEnemies() const { return refs.enemyManager->GetTotalActiveEnemies(); }

private:
    static constexpr int kEnemyKinds = 10;        // the kinds' caps add up to this
    static constexpr float kWeaponRadius = 5.0f;  // world units from the centre where player shots start
    static constexpr int kMenuFrames = 720;       // the splash screen is over well within 12 s
    static constexpr int kSessionFrames = 300;

    static Vector3 OnCircle(float degrees, float radius) {
        const float r = degrees * math::kDeg2Rad;
        return {std::cos(r) * radius, std::sin(r) * radius, 0.0f};
    }

    template <typename Done>
    static void StepUntil(const std::function<void()>& step, Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) step();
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

    const GameSceneRefs& refs;
    std::vector<PoolOfPFX*> particles;
    int round = 0;
};

}  // namespace twintilt::bench
