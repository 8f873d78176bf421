#pragma once

#include <cmath>

#include "core/MathUtil.h"
#include "support/GameManagerRig.h"

namespace twintilt::testing {

// The game scene brought into the tutorial through the main menu, with ways to reach each step
// and to make the projectile events happen for real: a player shot flying head-on into an enemy
// shot, an enemy shot flying into a shooter's body.
struct TutorialRig : GameSceneRig {
    using Status = TutorialManager::TutorialStatus;

    bool ReachTutorial() {
        Begin();
        return ReachMenu() && StartFromMenu() && game.state == GameState_t::Tutorial;
    }
    bool ReachStatus(Status status, float seconds = 5.0f) {
        return StepUntil([this, status] { return tutorial->status == status; }, seconds);
    }
    bool ReachShootProjectile() {
        if (!ReachTutorial() || !ReachStatus(Status::FirstSpin)) return false;
        tutorialEnemy1->Kill();
        tutorialEnemy2->Kill();
        return tutorial->status == Status::ShootProjectile;
    }
    bool ReachBlockProjectile() {
        if (!ReachShootProjectile() || !StepUntil([this] { return FlyingEnemyShot() != nullptr; }, 6.0f))
            return false;
        return DestroyWith(*player.manager.playerTwo, *FlyingEnemyShot()) &&
               tutorial->status == Status::BlockProjectile;
    }

    // A shot of `shooter` placed between the enemy shot and the centre, flying out into it.
    bool DestroyWith(PlayerActor& shooter, Projectile& enemyShot) {
        auto* shot = dynamic_cast<Projectile*>(shooter.projectilePool->GetSprite());
        if (!shot) return false;
        const Vector3 at = enemyShot.transform().position();
        const Vector3 out(at.XY().Normalized());
        shot->actor = &shooter;
        shot->movementVector = out.XY();
        shot->movementSpeed = 20.0f;
        shot->Activate(at - out * 2.0f, Vector3::Zero());
        return StepUntil([&enemyShot] { return !enemyShot.IsActive(); }, 0.5f);
    }
    // An enemy shot from outside flying at the shooter's body; true when it was stopped.
    bool ShootInto(const PlayerActor& shooter) {
        Projectile* shot = nullptr;
        for (PooledSprite* member : enemyShots->pooledSprites) {
            if (!member->IsActive()) shot = static_cast<Projectile*>(member);
        }
        if (!shot) return false;
        const Vector3 body = shooter.transform().position();
        const Vector3 in(-body.XY().Normalized());
        shot->movementVector = in.XY();
        shot->movementSpeed = 20.0f;
        shot->Activate(body - in * 3.0f, Vector3::Zero());
        return StepUntil([shot] { return !shot->IsActive(); }, 0.5f);
    }

    // Polar angle in whole degrees, [0, 360).
    [[nodiscard]] static int AngleOf(Vector3 point) {
        const float degrees = std::atan2(point.y, point.x) * math::kRad2Deg;
        return static_cast<int>(std::lround(degrees < 0.0f ? degrees + 360.0f : degrees)) % 360;
    }
    [[nodiscard]] static bool Shown(const SkeletonAnimation* sign) {
        return sign->gameObject().GetComponent<Renderer>()->enabled;
    }
};

}  // namespace twintilt::testing
