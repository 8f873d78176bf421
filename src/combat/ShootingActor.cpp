/*
 * Runs the shot cycle of an actor. Update() counts the cooldown down, and Shoot() takes a free
 * projectile, aims and activates it, restarts the cooldown and plays the clip. ShotAnimComplete()
 * then brings back the idle state; it is subscribed for each shot and removed on completion, on
 * the next shot or on Kill().
 */
#include "combat/ShootingActor.h"

#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "platform/Engine.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Transform.h"

namespace twintilt {

void ShootingActor::Activate() {
    Actor::Activate();
    currentShotCooldown = 0.0f;
    OnActivate();
}

void ShootingActor::Deactivate() {
    Actor::Deactivate();
    currentShotCooldown = 0.0f;
    OnDeactivate();
}

void ShootingActor::Kill() {
    Actor::Kill();
    // Without this, a clip that completes after death could still call SetIdle().
    if (animation) animation->state().Complete.Unsubscribe<&ShootingActor::ShotAnimComplete>(this);
}

void ShootingActor::Update() {
    if (!isActive) return;
    // The overshoot is not carried over: 0.01 less a 0.016 s frame gives -0.006, which CanShoot()
    // accepts, and the next shot assigns the full cooldown again.
    if (currentShotCooldown > 0.0f) currentShotCooldown -= engine().time.deltaTime();
    if (engine().isDevelopmentBuild() && engine().input.GetKeyDown(KeyCode::K)) Kill();
    OnUpdate();
}

Vector3 ShootingActor::GetShootingPosition() {
    return projectileShootingPosition ? projectileShootingPosition->position() : transform().position();
}

float ShootingActor::GetProjectileSpeed() const { return projectileSpeed; }

void ShootingActor::Shoot(float _rotationAngle) {
    if (!CanShoot() || !projectilePool) return;
    auto* projectile = dynamic_cast<Projectile*>(projectilePool->GetSprite());
    // An empty pool or a member of another type ends the call before the cooldown, sound and
    // event.
    if (!projectile) return;
    // Removed before PlayShootAnimation() subscribes again, so quick shots do not stack up
    // handlers.
    if (animation) animation->state().Complete.Unsubscribe<&ShootingActor::ShotAnimComplete>(this);

    const float radians = _rotationAngle * math::kDeg2Rad;
    // An angle of 0 points along +x and 90 along +y.
    projectile->movementVector = {detmath::Cos(radians), detmath::Sin(radians)};
    projectile->movementSpeed = GetProjectileSpeed();
    const Vector3 position = GetShootingPosition();
    projectile->Activate(position, {0.0f, 0.0f, _rotationAngle});

    currentShotCooldown = shotCooldown;
    PlayShootAnimation();
    engine().sfx.Play(shootSFX);
    HandleShotEvent(position, projectile);
}

void ShootingActor::PlayShootAnimation() {
    PlayAnimation("shot", false);
    if (animation) animation->state().Complete.Subscribe<&ShootingActor::ShotAnimComplete>(this);
}

void ShootingActor::HandleProjectileHit() {
    const ShootingEventArgs args;
    OnProjectileHit.Raise(this, &args);
}

void ShootingActor::HandleShotEvent(Vector3 _shootingPosition, Projectile* _projectile) {
    const ShootingEventArgs args{_shootingPosition, _projectile};
    // The record lives on the stack, so a handler must copy what it needs after the call.
    OnShot.Raise(this, &args);
}

void ShootingActor::ShotAnimComplete(Object* /*sender*/, const TrackEntry* /*entry*/) {
    if (animation) animation->state().Complete.Unsubscribe<&ShootingActor::ShotAnimComplete>(this);
    SetIdle();
}

}  // namespace twintilt
