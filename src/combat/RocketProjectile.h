#pragma once

#include <string>

#include "combat/Projectile.h"

namespace twintilt {

class BoxCollider2D;

enum class RocketStatus { Scan = 0, EnemyHit = 1 };

// A weapon shot that does not vanish on contact. On reaching an active enemy it swaps its main box
// for `damageBox` and can do damage from then on; the first removal request starts a 0.1 s linger
// (later requests change nothing), after which it goes with full effects.
class RocketProjectile : public Projectile {
public:
    static constexpr float lingerTime = 0.1f;  // seconds

    BoxCollider2D* damageBox = nullptr;  // second box on the rocket's own object

    void OnAwake() override;
    void OnActivate() override;
    void BeforeDeactivateProjectile() override;
    void OnTrigger(BoxCollider2D& collision) override;

private:
    void ClearRocket();
    void DeactivateRocket();

    RocketStatus status = RocketStatus::Scan;
    std::string extraDamageRocketProjectile = "extraDamageRocketProjectile";
    std::string lingerTag;  // "<instance id>-extraDamageRocketProjectile"
};

}  // namespace twintilt
