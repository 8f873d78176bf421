/*
 * Handles a shooter's firing, its timed weapon and its blocking. Shoot() takes a projectile from
 * the carried weapon's pool or from the shooter's own, aims it and launches it, while OnUpdate()
 * runs the weapon's magazine down and drops the weapon once it is spent. An enemy shot entering
 * the body is consumed, and shooting stays locked until the block clip completes. The pickup sign
 * grows and shrinks through two tweens, each of which kills the other by its tag.
 */
#include "combat/PlayerActor.h"

#include <cmath>

#include "combat/Hurtbox.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "combat/WeaponUI.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "effects/CamShakeManager.h"
#include "effects/WaveEffect.h"
#include "flow/Vibration.h"
#include "platform/BoxCollider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/TrackEntry.h"

namespace twintilt {

std::string PlayerActor::GetEventName(const std::string& _name) const {
    // The instance ID keeps the shooters' tags apart; with a shared tag, killing one sign's tween
    // would also stop the other's. For ID 42 the result is "showWeaponEvent_42".
    return _name + "_" + std::to_string(GetInstanceID());
}

void PlayerActor::OnAwake() {
    showWeaponTag = GetEventName(showWeaponEvent);
    hideWeaponTag = GetEventName(hideWeaponEvent);
    if (weaponSign) weaponSign->SetActive(false);
}

void PlayerActor::OnActivate() {
    SetIdle();
    isShootingLocked = false;
    enemiesKilled = 0;
    // A weapon carried at game over must not survive into the next session.
    weapon = nullptr;
    weaponMagazine.reset();
}

void PlayerActor::OnDeactivate() {
    // A block cut short by deactivation has not removed its own handler, so it is dropped here;
    // OnActivate() clears the lock.
    if (animation) animation->state().Complete.Unsubscribe<&PlayerActor::OnBlockAnimationComplete>(this);
    enemiesKilled = 0;
    HideWeaponSign();
}

void PlayerActor::OnUpdate() {
    if (!weapon || !weaponMagazine) return;
    if (!weaponUI || !weaponUI->IsFilling()) weaponMagazine->UpdateTime(engine().time.deltaTime());
    // The magazine itself stays, so the gauge below still shows the spent state once; from the
    // next frame the null weapon ends this method early.
    if (!weaponMagazine->HasAmmoLeft()) weapon = nullptr;
    if (weaponUI) weaponUI->UpdateGauge(*weaponMagazine);
}

void PlayerActor::Shoot(float _rotationAngle) {
    if (!CanShoot()) return;

    Projectile* projectile = nullptr;
    float cooldown = shotCooldown;
    const std::string* sound = &shootSFX;
    float speed = GetProjectileSpeed();
    if (weapon) {
        // The cast gives null for an empty result or another sprite type, and then no cooldown,
        // shot sound or shot event follows.
        if (weapon->projectiles) projectile = dynamic_cast<Projectile*>(weapon->projectiles->GetSprite());
        cooldown = weapon->cooldown;
        sound = &weapon->sfxGroup;
        // Weapon shots leave on the same side as the shooter's own.
        speed = GetProjectileSpeed() < 0.0f ? -weapon->speed : weapon->speed;
    } else if (projectilePool) {
        projectile = dynamic_cast<Projectile*>(projectilePool->GetSprite());
    }

    if (projectile) {
        ShootingActor* self = this;
        if (animation) animation->state().Complete.Unsubscribe<&PlayerActor::ShotAnimComplete>(self);
        const float radians = _rotationAngle * math::kDeg2Rad;
        // Unit direction: 0 degrees gives (1, 0), 90 gives (0, 1). Both shooters can take the same
        // angle because the sign of the speed picks the side.
        projectile->movementVector = {detmath::Cos(radians), detmath::Sin(radians)};
        projectile->movementSpeed = speed;
        const Vector3 position = GetShootingPosition();
        projectile->Activate(position, {0.0f, 0.0f, _rotationAngle}, projectileColor);
        currentShotCooldown = cooldown;
        PlayShootAnimation();
        engine().sfx.Play(*sound);
        HandleShotEvent(position, projectile);
        projectile->actor = this;
        // A pooled sprite keeps the scale of its last use, so the sign is set from the absolute
        // value: -2 becomes 2 for a shot from the right and stays -2 from the left.
        if (twintilt::Sprite* sprite = projectile->Sprite()) {
            sprite->scale.x = position.x < 0.0f ? -std::abs(sprite->scale.x) : std::abs(sprite->scale.x);
        }
    }

    if (weapon) {
        if (camShake) {
            camShake->Shake(weapon->shootShakeBounces, weapon->shootShakeRadius, weapon->shootShakeTime, 2);
        }
        Vibration::Vibrate(weapon->vibrationTime);
    }
}

void PlayerActor::SetWeapon(Weapon* _weapon) {
    if (!_weapon) return;
    weapon = _weapon;
    // Builds a new magazine over any old one, so time left from an earlier weapon is lost, not
    // added.
    weaponMagazine.emplace(_weapon->weaponTime);
    if (weaponUI) weaponUI->Show(weapon->icon, projectileColor);
    ShowWeaponSign();
}

void PlayerActor::OnTriggerEnter2D(BoxCollider2D& other) {
    Transform* parent = other.transform().Parent();
    if (!parent) return;
    // The collider met here is a child of the shot, so the Projectile is looked up on its parent;
    // Hurtbox looks on the collider's own object.
    auto* projectile = parent->Owner().GetComponent<Projectile>();
    if (!projectile || !projectile->IsActive()) return;
    if (!projectile->hurtbox || projectile->hurtbox->hurtByType != blockProjectileType) return;

    // Read before the shot is consumed, so the wave starts where it was blocked.
    const Vector2 position = projectile->transform().position().XY();
    projectile->DeactivateProjectile(true);
    BlockProjectile();
    if (waves) waves->SetWave(0.2f, 0.5f, position);
    if (camShake) camShake->Shake(hitShakeBounces, hitShakeRadius, hitShakeTime, 2);
}

void PlayerActor::BlockProjectile() {
    // A second block during the clip must not leave two handlers, so the earlier one goes first.
    if (animation) animation->state().Complete.Unsubscribe<&PlayerActor::OnBlockAnimationComplete>(this);
    isShootingLocked = true;
    PlayAnimation("block", false);
    engine().sfx.Play("playerBlock");
    if (animation) animation->state().Complete.Subscribe<&PlayerActor::OnBlockAnimationComplete>(this);
    const BlockEventArgs args;
    OnBlock.Raise(this, &args);
}

void PlayerActor::OnBlockAnimationComplete(Object* /*sender*/, const TrackEntry* entry) {
    // The event also reports other clips on this animation, and their end must not unlock
    // shooting.
    if (!entry || !entry->Animation() || entry->Animation()->name != "block") return;
    isShootingLocked = false;
    if (animation) animation->state().Complete.Unsubscribe<&PlayerActor::OnBlockAnimationComplete>(this);
    SetIdle();
}

void PlayerActor::ShowWeaponSign() {
    if (!weaponSign) return;
    Tweens& tweens = engine().tweens;
    // A hide still waiting or shrinking would end by deactivating the sign that is about to be
    // shown.
    tweens.Kill(hideWeaponTag);
    weaponSign->transform().localScale = Vector3::Zero();
    weaponSign->SetActive(true);
    tweens.Scale(weaponSign->transform(), {1.0f, 1.0f, 0.0f}, signTweenTime)
        .SetEase(Ease::OutBounce)
        .SetId(showWeaponTag)
        .OnComplete([this] { HideWeaponSign(); });
}

void PlayerActor::HideWeaponSign() {
    if (!weaponSign || !weaponSign->activeSelf()) return;
    Tweens& tweens = engine().tweens;
    tweens.Kill(showWeaponTag);
    // The delay holds the sign for 0.5 seconds before it shrinks for 0.5, so with the growth a
    // pickup shows it for about 1.5 seconds.
    tweens.Scale(weaponSign->transform(), Vector3::Zero(), signTweenTime)
        .SetDelay(signTweenTime)
        .SetEase(Ease::InBounce)
        .SetId(hideWeaponTag)
        .OnComplete([this] { weaponSign->SetActive(false); });
}

}  // namespace twintilt
