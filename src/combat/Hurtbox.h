#pragma once

#include "core/Enums.h"
#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class BoxCollider2D;

// A trigger area on the layer "Hurtbox" that reports the flying projectiles of one side. While
// active, a Projectile of type `hurtByType` entering it raises OnHurt and is then consumed
// (DeactivateProjectile(true)), whatever the handlers did. Anything else passes untouched.
class Hurtbox : public Component {
public:
    ProjectileType_t hurtByType = ProjectileType_t::Enemy;

    Event<HurtBoxEventArgs> OnHurt;

    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] BoxCollider2D* Box() const { return box; }

    // Sets the flag and enables the box.
    void Activate();
    // Clears the flag and disables the box.
    void DeActivate();

    void Awake() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;

private:
    BoxCollider2D* box = nullptr;
    bool isActive = false;
};

}  // namespace twintilt
