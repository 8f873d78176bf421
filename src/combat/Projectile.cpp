/*
 * Flies a shot and settles its collisions with other shots. Activate() arms it, Update() moves it,
 * and a hit or the arena limit ends it through DeactivateProjectile(), which calls the subclass
 * hook before hiding anything. The direction and speed are left alone by Activate(), so a reused
 * shot keeps its old ones unless the shooter sets them.
 */
#include "combat/Projectile.h"

#include <cmath>

#include "combat/Hurtbox.h"
#include "combat/ShootingActor.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "enemies/WarningSignal.h"
#include "flow/Vibration.h"
#include "platform/BoxCollider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace twintilt {

void Projectile::OnAwake() {
    box = gameObject().GetComponent<BoxCollider2D>();
    if (box) box->isTrigger = true;
    gameObject().SetLayer("Hitbox");
}

void Projectile::Activate(Vector3 _position, Vector3 _orientation) {
    PooledSprite::Activate(_position, _orientation);
    if (box) box->enabled = true;
    if (glow) glow->enabled = true;
    canDoDamage = true;
    canDeactivate = true;
    // Runs after the defaults are set, so a subclass can change them here; RocketProjectile clears
    // both flags.
    OnActivate();
}

void Projectile::Activate(Vector3 _position, Vector3 _orientation, Color _color) {
    if (glow) glow->color = _color;
    Activate(_position, _orientation);
}

void Projectile::DeActivate() {
    PooledSprite::DeActivate();
    if (box) box->enabled = false;
    if (glow) glow->enabled = false;
}

void Projectile::Update() {
    if (!isActive) return;
    // Normalising keeps the vector's length out of the speed: at speed 20 and a 0.02 s frame the
    // shot moves 0.4 units.
    const Vector2 direction = movementVector.Normalized();
    Vector3 position = transform().position();
    position += Vector3(direction * (movementSpeed * engine().time.deltaTime()));
    transform().SetPosition(position);
    if (std::abs(position.x) > maxLimitUnit || std::abs(position.y) > maxLimitUnit)
        DeactivateProjectile(false);
}

void Projectile::DeactivateProjectile(bool _playFx) {
    BeforeDeactivateProjectile();
    // Read only after the hook, which may have started a delay; returning here leaves the shot
    // active and moving.
    if (!canDeactivate) return;
    DeActivate();
    if (_playFx) Vibration::Vibrate(vibrationTime);
    if (warningSignal) {
        if (warningSignal->IsActive()) warningSignal->DeActivate();
        // Forgotten so that the next flight of this pooled shot cannot hide a signal that belongs
        // to this one.
        warningSignal = nullptr;
    }
    if (hitPfx) {
        if (PFX* burst = hitPfx->GetPFX()) {
            burst->Activate(transform().position().XY(), glow ? glow->color : Color::White());
        }
    }
    canDoDamage = false;
}

void Projectile::OnTriggerEnter2D(BoxCollider2D& other) { OnTrigger(other); }

void Projectile::OnTrigger(BoxCollider2D& collision) {
    // The box that was met is expected to be a child, such as a hurtbox, with the Projectile on
    // its parent.
    Transform* parent = collision.transform().Parent();
    if (!parent) return;
    auto* other = parent->Owner().GetComponent<Projectile>();
    if (!other || other == this || !other->IsActive()) return;
    if (!other->hurtbox || other->hurtbox->hurtByType != type) return;

    // With the flag false this shot flies on, while the other one is still asked to go.
    if (canBeDestroyedByOtherProjectiles) DeactivateProjectile(true);
    other->DeactivateProjectile(true);
    if (waves) {
        waves->SetWave(0.25f, 0.5f, transform().position().XY());
        if (camShake) camShake->Shake(hitShakeBounces, hitShakeRadius, hitShakeTime, 0);
    }
    engine().sfx.Play("projectileHit");
    if (actor) actor->HandleProjectileHit();
}

}  // namespace twintilt
