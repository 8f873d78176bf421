/*
 * Keeps a rocket in play for a moment after it is first told to go. While canDeactivate is false,
 * DeactivateProjectile() stops right after BeforeDeactivateProjectile(), which starts a timer;
 * when that ends, DeactivateRocket() sets the flag and asks again, and the removal goes through.
 */
#include "combat/RocketProjectile.h"

#include "combat/Hurtbox.h"
#include "enemies/Enemy.h"
#include "platform/BoxCollider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace twintilt {

void RocketProjectile::OnAwake() {
    Projectile::OnAwake();
    // The instance id keeps the tags apart, so killing one rocket's timer leaves the others
    // running.
    lingerTag = std::to_string(GetInstanceID()) + "-" + extraDamageRocketProjectile;
}

void RocketProjectile::ClearRocket() {
    status = RocketStatus::Scan;
    if (damageBox) damageBox->enabled = false;
    canDoDamage = false;
}

void RocketProjectile::OnActivate() {
    // A linger left over from before a pool clear must not end this new flight.
    engine().tweens.Kill(lingerTag);
    ClearRocket();
    canDeactivate = false;
}

void RocketProjectile::OnTrigger(BoxCollider2D& collision) {
    Transform* parent = collision.transform().Parent();
    auto* enemy = parent ? parent->Owner().GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        Projectile::OnTrigger(collision);
        return;
    }
    // Only the first matching enemy arms the rocket; the status returns to Scan on the next
    // activation.
    if (!enemy->IsActive() || status != RocketStatus::Scan) return;
    if (!enemy->hurtbox || enemy->hurtbox->hurtByType != type) return;
    status = RocketStatus::EnemyHit;
    if (box) box->enabled = false;
    if (damageBox) damageBox->enabled = true;
    canDoDamage = true;
}

void RocketProjectile::BeforeDeactivateProjectile() {
    if (canDeactivate || engine().tweens.IsTweening(lingerTag)) return;
    engine().tweens.Timer(lingerTime).SetId(lingerTag).OnComplete([this] { DeactivateRocket(); });
}

void RocketProjectile::DeactivateRocket() {
    canDeactivate = true;
    DeactivateProjectile(true);
}

}  // namespace twintilt
