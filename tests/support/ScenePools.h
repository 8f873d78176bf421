#pragma once

#include <string>

#include "combat/Hurtbox.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "effects/BloodSplatter.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "enemies/WarningSignal.h"
#include "platform/BoxCollider2D.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "support/TestWorld.h"

namespace twintilt::testing {

// The pools the game scene fills at load, built the way the content builds them. Members are named
// after their pool ("hitPfx_0", "hitPfx_1", ...) unless a rig asks for another prefix.

// Short particle bursts: `count` effects of 0.3 s each.
inline PoolOfPFX& MakePfxPool(TestWorld& world, const std::string& name, int count) {
    PoolOfPFX& pool = world.Create(name).AddComponent<PoolOfPFX>();
    for (int i = 0; i < count; ++i) {
        GameObject& object = world.Create(name + "_" + std::to_string(i), &pool.gameObject());
        object.AddComponent<ParticleSystem>().lifetime = 0.3f;
        pool.pfx.push_back(&object.AddComponent<PFX>());
    }
    return pool;
}

// Warning signals, each a sprite with its back sprite on a child ("<prefix>_back_<i>").
inline PoolOfSprites& MakeSignalPool(TestWorld& world, const std::string& name, int count,
                                     const std::string& memberPrefix = {}) {
    const std::string prefix = memberPrefix.empty() ? name : memberPrefix;
    PoolOfSprites& pool = world.Create(name).AddComponent<PoolOfSprites>();
    for (int i = 0; i < count; ++i) {
        GameObject& object = world.Create(prefix + "_" + std::to_string(i), &pool.gameObject());
        object.AddComponent<Sprite>();
        WarningSignal& signal = object.AddComponent<WarningSignal>();
        signal.back = &world.Create(prefix + "_back_" + std::to_string(i), &object).AddComponent<Sprite>();
        pool.pooledSprites.push_back(&signal);
    }
    return pool;
}

// The blood splatter with its own pool ("bloodPool") of `splats` plain pooled sprites.
inline BloodSplatter& MakeBloodSplatter(TestWorld& world, int splats) {
    BloodSplatter& splatter = world.Create("bloodSplatter").AddComponent<BloodSplatter>();
    PoolOfSprites& pool = world.Create("bloodPool").AddComponent<PoolOfSprites>();
    for (int i = 0; i < splats; ++i) {
        GameObject& splat = world.Create("splat_" + std::to_string(i), &pool.gameObject());
        splat.AddComponent<Sprite>();
        pool.pooledSprites.push_back(&splat.AddComponent<PooledSprite>());
    }
    splatter.bloodPool = &pool;
    return splatter;
}

struct ShotOptions {
    bool hurtByPlayer = false;  // a hurtbox child that lets player shots and shooter bodies recognise it
    bool startHidden = false;   // created inactive, as a pool's free member is after load
};

// A projectile with its glow child ("<name>_glow") and, when asked, its hurtbox child.
template <typename T = Projectile>
T& MakeProjectile(TestWorld& world, const std::string& name, ProjectileType_t type, GameObject* parent,
                  ShotOptions options = {}) {
    GameObject& object = world.Create(name, parent);
    if (options.startHidden) object.SetActive(false);
    object.AddComponent<Sprite>();
    object.AddComponent<BoxCollider2D>().size = {0.6f, 0.6f};
    T& projectile = object.AddComponent<T>();
    projectile.type = type;
    projectile.glow = &world.Create(name + "_glow", &object).AddComponent<Sprite>();
    if (options.hurtByPlayer) {
        GameObject& hurtboxObject = world.Create(name + "_hurtbox", &object);
        hurtboxObject.AddComponent<BoxCollider2D>().size = {0.6f, 0.6f};
        projectile.hurtbox = &hurtboxObject.AddComponent<Hurtbox>();
        projectile.hurtbox->hurtByType = ProjectileType_t::Player;
    }
    return projectile;
}

inline PoolOfSprites& MakeShotPool(TestWorld& world, const std::string& name, ProjectileType_t type,
                                   int count, ShotOptions options = {}) {
    GameObject& object = world.Create(name);
    PoolOfSprites& pool = object.AddComponent<PoolOfSprites>();
    for (int i = 0; i < count; ++i) {
        pool.pooledSprites.push_back(
            &MakeProjectile(world, name + "_" + std::to_string(i), type, &object, options));
    }
    return pool;
}

// How many members of a pool are out (active) now.
inline int ActiveMembers(const PoolOfSprites& pool) {
    int count = 0;
    for (const PooledSprite* member : pool.pooledSprites) count += member->IsActive() ? 1 : 0;
    return count;
}
inline int ActiveMembers(const PoolOfPFX& pool) {
    int count = 0;
    for (const PFX* member : pool.pfx) count += member->IsActive() ? 1 : 0;
    return count;
}

}  // namespace twintilt::testing
