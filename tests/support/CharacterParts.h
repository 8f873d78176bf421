#pragma once

#include "combat/Hurtbox.h"
#include "combat/Projectile.h"
#include "enemies/Enemy.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "support/TestWorld.h"

namespace twintilt::testing {

// The body parts the rigs give their characters, sized as the content sizes them.

// A hurtbox on its own child "<owner>_hurtbox", 1.6 units square, hurt by shots of `hurtBy`.
inline Hurtbox& AddHurtbox(TestWorld& world, GameObject& owner, ProjectileType_t hurtBy) {
    GameObject& object = world.Create(owner.name + "_hurtbox", &owner);
    object.AddComponent<BoxCollider2D>().size = {1.6f, 1.6f};
    Hurtbox& hurtbox = object.AddComponent<Hurtbox>();
    hurtbox.hurtByType = hurtBy;
    return hurtbox;
}

// Shots at 7 units per second with no cooldown, so that the shot delay alone spaces them; the
// content's enemy sounds and blood; aggression too late to come within a test.
inline void TuneEnemyAsContent(Enemy& enemy) {
    enemy.shotCooldown = 0.0f;
    enemy.projectileSpeed = 7.0f;
    enemy.shootSFX = "enemyShoot";
    enemy.hitSFX = "enemyHit";
    enemy.killSFX = "enemyKill";
    enemy.aggressiveDelay = 1000.0f;
    enemy.bloodColor = {0.6f, 0.0f, 0.0f, 1.0f};
}

}  // namespace twintilt::testing
