/*
 * Runs one enemy's life from spawn to kill. Spawn() renews health, resets the shot cycle and
 * aggression, and starts a walk-in tween whose end sets isInPosition. Update() then turns the
 * enemy, runs the variant's hook and advances the shooting and aggression timers. Damage arrives
 * through the hurtbox event, and the OnKill handler stops the tweens and drops the subscriptions
 * that Spawn() made.
 */
#include "enemies/Enemy.h"

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {
constexpr float kWalkInTime = 2.0f;       // seconds from the spawn circle to the arena circle
constexpr float kSignalPulseTime = 0.5f;  // seconds per half pulse of the aggression marker
constexpr float kSignalPulseScale = 1.5f;
constexpr float kHitWaveTime = 0.1f;  // seconds
constexpr float kHitWaveSize = 0.25f;
constexpr float kKillSoundVolume = 0.5f;
}  // namespace

void Enemy::OnAwake() {
    goToPositionTag = GetEventName(goToPositionEventName);
    showAggressiveSignalTag = GetEventName(showAggressiveSignalEventName);
}

// Tweens are killed by tag, so the instance number keeps one enemy from stopping the same tween on
// another.
std::string Enemy::GetEventName(const std::string& name) const {
    return name + "_" + std::to_string(GetInstanceID());
}

// OnBeforeSpawn() has to come first: a variant may change areaRadius there, and the walk-in goal
// is computed from it further down. OnSpawn() follows the resets, so they can't overwrite what it
// sets.
void Enemy::Spawn(Vector3 position) {
    OnBeforeSpawn();
    if (!health) health = gameObject().GetComponent<Health>();
    if (health) health->ReplenishHealth();
    if (hurtbox) {
        // Unsubscribing first leaves one subscription even when the last life ended without a
        // kill; with two, a hit would be handled twice.
        hurtbox->OnHurt.Unsubscribe<&Enemy::Hurtbox_OnHurt>(this);
        hurtbox->OnHurt.Subscribe<&Enemy::Hurtbox_OnHurt>(this);
    }
    Activate();
    if (hurtbox) hurtbox->Activate();
    SetIdle();
    isInPosition = false;
    OnKill.Unsubscribe<&Enemy::Enemy_OnKill>(this);
    OnKill.Subscribe<&Enemy::Enemy_OnKill>(this);
    GoToPosition(GetGamePositionFromSpawnPosition(position));
    ResetEnemyShooting();
    ResetAggresion();
    canTurnAggressive = true;
    OnSpawn();
    const SpawnEventArgs args{this};
    OnSpawned.Raise(this, &args);
}

Vector3 Enemy::GetGamePositionFromSpawnPosition(Vector3 position) const {
    const float length = position.Magnitude();
    // The centre has no direction to scale along and would divide by zero. A point 27.5 out with a
    // radius of 22.5 moves to 22.5 on the same ray.
    if (length <= Vector3::kNormalizeEpsilon) return Vector3::Zero();
    return position * (areaRadius / length);
}

void Enemy::GoToPosition(Vector3 point) {
    Tweens& tweens = engine().tweens;
    // A walk-in left over from a life that ended without a kill must not finish this one.
    tweens.Kill(goToPositionTag);
    tweens.Move(transform(), point, kWalkInTime)
        .SetEase(Ease::OutCubic)
        .SetId(goToPositionTag)
        .OnComplete([this] { OnPosition(); });
}

void Enemy::Update() {
    ShootingActor::Update();
    if (!isActive) return;
    // Turning precedes shooting because EnemyShoot() reads the shot direction back from the
    // rotation and isFlipped.
    SetOrientation();
    UpdateCustomLogic();
    CheckShooting();
    CheckAggresion();
}

void Enemy::SetOrientation() {
    if (!target) return;
    const float facing = GetAngleFacingTarget();
    const bool flipped = FlipHorizontal();
    // At (10, 0) with the target at the origin the facing is 180 degrees; taking off 180 gives a
    // rotation of 0, so the picture isn't turned upside down.
    transform().SetEulerAngles({0.0f, 0.0f, flipped ? facing - 180.0f : facing});
    if (animation) animation->flipX = !flipped;
    isFlipped = flipped;
}

float Enemy::GetAngleFacingTarget() const {
    if (!target) return 0.0f;
    const Vector2 direction = (target->position() - transform().position()).XY().Normalized();
    return detmath::Atan2(direction.y, direction.x) * math::kRad2Deg;
}

bool Enemy::FlipHorizontal() const { return target && transform().position().x >= target->position().x; }

// One step per frame: draw a delay, count it down, fire. While CanShoot() is false the timer holds
// its value instead of restarting, and after a shot the next call draws a new delay.
void Enemy::CheckShooting() {
    if (!CanShoot() || !isInPosition) return;
    if (!isPreparingShot) {
        StartPreparingShot();
    } else if (shootTimer < shootCurrentDelay) {
        shootTimer += engine().time.deltaTime();
    } else {
        EnemyShoot();
    }
}

void Enemy::ResetEnemyShooting() {
    shootTimer = 0.0f;
    shootCurrentDelay = 0.0f;
    isPreparingShot = false;
}

void Enemy::StartPreparingShot() {
    shootTimer = 0.0f;
    isPreparingShot = true;
    shootCurrentDelay = shootDelay + GetRandomShotRange();
}

float Enemy::GetRandomShotRange() {
    // With the defaults of 4 s and a range of 2, a calm enemy waits 2 to 5 s and an aggressive one
    // exactly 2 s. A delay already drawn isn't shortened when the enemy turns aggressive.
    const float k = isAggressive ? -1.0f : engine().random.Range(-1.0f, 0.5f);
    return k * shootRandomRange;
}

void Enemy::EnemyShoot() {
    ResetEnemyShooting();
    const float z = transform().eulerAngles().z;
    // Undoes the 180 degrees that SetOrientation() took off, so the shot follows the real facing.
    Shoot(isFlipped ? z + 180.0f : z);
}

void Enemy::CheckAggresion() {
    if (isAggressive) return;
    // The timer also runs during the walk-in. While aggression is disabled it stays full and
    // TurnAggresive() refuses each frame, so enabling it again takes effect on the next check.
    if (aggressionTimer < aggressiveDelay) {
        aggressionTimer += engine().time.deltaTime();
    } else {
        TurnAggresive();
    }
}

void Enemy::TurnAggresive() {
    if (!canTurnAggressive) return;
    isAggressive = true;
    aggressionTimer = 0.0f;
    if (health) health->AddHealth(aggressiveHealthBonus);
    if (!aggressiveSignal) return;
    aggressiveSignal->enabled = true;
    Transform& marker = aggressiveSignal->transform();
    // A pulse killed midway leaves the marker at an in-between scale; starting from 1 keeps the
    // swing between 1 and 1.5.
    marker.localScale = {1.0f, 1.0f, marker.localScale.z};
    engine()
        .tweens.Scale(marker, {kSignalPulseScale, kSignalPulseScale, marker.localScale.z}, kSignalPulseTime)
        .SetEase(Ease::InOutExpo)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId(showAggressiveSignalTag);
}

void Enemy::ResetAggresion() {
    isAggressive = false;
    if (aggressiveSignal) aggressiveSignal->enabled = false;
    aggressionTimer = 0.0f;
    engine().tweens.Kill(showAggressiveSignalTag);
}

float Enemy::GetProjectileSpeed() const {
    return isAggressive ? projectileSpeed + aggressiveShootingSpeedBonus : projectileSpeed;
}

Vector3 Enemy::GetShootingPosition() {
    const Vector3 muzzle =
        projectileShootingPosition ? projectileShootingPosition->localPosition : Vector3::Zero();
    // The flip isn't part of the transform, so x is mirrored by hand: (1.5, 0.2) becomes (-1.5,
    // 0.2). The marker must be a direct child, as its local point is converted with this
    // transform.
    realShootingPosition = isFlipped ? Vector2{-muzzle.x, muzzle.y} : Vector2{muzzle.x, muzzle.y};
    return transform().TransformPoint(Vector3(realShootingPosition));
}

void Enemy::OnDeactivate() { OnDeactivateEnemy(); }

void Enemy::Hurtbox_OnHurt(Object* /*sender*/, const HurtBoxEventArgs* e) {
    Projectile* p = e ? e->projectile : nullptr;
    if (!p || !p->CanDoDamage() || !health) return;
    health->DiminishHealth(p->hitPoints);
    const Vector2 q = p->transform().position().XY();

    // Tested after the damage is taken, so a fatal hit skips the hit effects and takes the kill
    // path below.
    if (!health->IsDead()) {
        Vibration::Vibrate(hitVibrationTimeInSeconds);
        if (waves) waves->SetWave(kHitWaveTime, kHitWaveSize, q);
        if (camShake) camShake->Shake(hitShakeBounces, hitShakeRadius, hitShakeTime, 1);
        if (PFX* blood = bloodPfxPool ? bloodPfxPool->GetPFX() : nullptr) {
            // The spray points from the hit towards the centre.
            float angle = Vector2::Angle((-q).Normalized(), {1.0f, 0.0f});
            if (q.y < 0.0f) angle = -angle;
            blood->Activate(q, bloodColor, angle);
        }
        engine().sfx.Play(hitSFX, 1.0f);
        return;
    }

    if (PFX* explosion = explosionPfxPool ? explosionPfxPool->GetPFX() : nullptr) {
        explosion->Activate(transform().position().XY(), bloodColor);
    }
    Kill();
    Vibration::Vibrate(killVibrationTimeInSeconds);
    if (auto* shooter = dynamic_cast<PlayerActor*>(p->actor)) shooter->AddEnemyKilled();
}

void Enemy::Enemy_OnKill(Object* /*sender*/, const KillEventArgs* /*e*/) {
    // An enemy killed on its way in must not reach OnPosition() afterwards.
    engine().tweens.Kill(goToPositionTag);
    if (hurtbox) {
        hurtbox->DeActivate();
        hurtbox->OnHurt.Unsubscribe<&Enemy::Hurtbox_OnHurt>(this);
    }
    ResetEnemyShooting();
    ResetAggresion();
    engine().sfx.Play(killSFX, kKillSoundVolume);
    OnKill.Unsubscribe<&Enemy::Enemy_OnKill>(this);
}

}  // namespace twintilt
