/*
 * Fills pools with ready-made, switched-off objects: projectiles, plain or rocket, and warning
 * signals. Each pool is an object of its own with its members as children, and every member is
 * built from the same data node, so members differ only in name. The caller decides the size of a
 * projectile pool, while a signal pool reads its size from its data.
 */
#include "content/PoolBuilders.h"

#include "combat/Hurtbox.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/RocketProjectile.h"
#include "content/DataLimits.h"
#include "content/SceneMaker.h"
#include "enemies/WarningSignal.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace twintilt {

namespace {

Projectile& MakeProjectile(SceneMaker& maker, const std::string& name, GameObject& parent,
                           const DataNode& node, ProjectileType_t type, ProjectileKind kind) {
    GameObject& object = maker.Object(name, &parent);
    object.SetActive(false);
    maker.AddSprite(object, node.Child("sprite"));
    object.AddComponent<BoxCollider2D>().size = SceneMaker::Size(node, "boxSize");
    // Both branches below set this, so the shared fields after them can be filled in through the
    // base type for either kind.
    Projectile* projectile = nullptr;
    if (kind == ProjectileKind::Rocket) {
        // A rocket's object carries two boxes, so the damage box is handed over by pointer to tell
        // it from the body's. It starts disabled and has no effect until it is enabled.
        BoxCollider2D& damageBox = object.AddComponent<BoxCollider2D>();
        damageBox.size = SceneMaker::Size(node, "damageBoxSize");
        damageBox.enabled = false;
        RocketProjectile& rocket = object.AddComponent<RocketProjectile>();
        rocket.damageBox = &damageBox;
        projectile = &rocket;
    } else {
        projectile = &object.AddComponent<Projectile>();
    }
    projectile->type = type;
    projectile->hitPoints = SceneMaker::Count(node, "hitPoints");
    projectile->canBeDestroyedByOtherProjectiles = node.Bool("canBeDestroyedByOtherProjectiles", true);
    GameObject& glow = maker.Object(name + "_glow", &object);
    projectile->glow = &maker.AddSprite(glow, node.Child("glow"));
    // The hurtbox is optional: only data with a "hurtboxSize" gets one. It reacts to the player's
    // projectiles whatever `type` this projectile has.
    if (node.Has("hurtboxSize")) {
        GameObject& hurtboxObject = maker.Object(name + "_hurtbox", &object);
        hurtboxObject.AddComponent<BoxCollider2D>().size = SceneMaker::Size(node, "hurtboxSize");
        projectile->hurtbox = &hurtboxObject.AddComponent<Hurtbox>();
        projectile->hurtbox->hurtByType = ProjectileType_t::Player;
    }
    return *projectile;
}

}  // namespace

// `count` is a parameter and not read from `node`, so a caller can first check it against the
// number of shots in flight. A pool "playerOne_shots" of 2 holds "playerOne_shots_0" and
// "playerOne_shots_1".
PoolOfSprites& MakeProjectilePool(SceneMaker& maker, const std::string& name, GameObject* parent,
                                  const DataNode& node, int count, ProjectileType_t type,
                                  ProjectileKind kind) {
    PoolOfSprites& pool = maker.Object(name, parent).AddComponent<PoolOfSprites>();
    for (int i = 0; i < count; ++i) {
        pool.pooledSprites.push_back(
            &MakeProjectile(maker, name + "_" + std::to_string(i), pool.gameObject(), node, type, kind));
    }
    return pool;
}

PoolOfSprites& MakeSignalPool(SceneMaker& maker, const std::string& name, GameObject* parent,
                              const DataNode& node) {
    PoolOfSprites& pool = maker.Object(name, parent).AddComponent<PoolOfSprites>();
    // At least one signal is demanded, and limits::kPoolSize caps the number.
    const int count = SceneMaker::Count(node, "count", 1, limits::kPoolSize);
    for (int i = 0; i < count; ++i) {
        GameObject& object = maker.Object(name + "_" + std::to_string(i), &pool.gameObject());
        object.SetActive(false);
        // The front sprite sits on the signal's own object and the back on a child, so moving or
        // hiding the signal takes both along.
        maker.AddSprite(object, node.Child("front"));
        WarningSignal& signal = object.AddComponent<WarningSignal>();
        GameObject& back = maker.Object(object.name + "_back", &object);
        signal.back = &maker.AddSprite(back, node.Child("back"));
        pool.pooledSprites.push_back(&signal);
    }
    return pool;
}

}  // namespace twintilt
