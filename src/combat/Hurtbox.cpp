#include "combat/Hurtbox.h"

#include "combat/Projectile.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"

namespace twintilt {

void Hurtbox::Awake() {
    box = gameObject().GetComponent<BoxCollider2D>();
    gameObject().SetLayer("Hurtbox");
}

void Hurtbox::Activate() {
    isActive = true;
    if (box) box->enabled = true;
}

void Hurtbox::DeActivate() {
    isActive = false;
    if (box) box->enabled = false;
}

void Hurtbox::OnTriggerEnter2D(BoxCollider2D& other) {
    if (!isActive) return;
    auto* projectile = other.gameObject().GetComponent<Projectile>();
    // A shot consumed earlier in the same contact step is no longer flying and hurts nothing.
    if (!projectile || !projectile->IsActive() || projectile->type != hurtByType) return;
    const HurtBoxEventArgs args{projectile};
    OnHurt.Raise(this, &args);
    projectile->DeactivateProjectile(true);
}

}  // namespace twintilt
