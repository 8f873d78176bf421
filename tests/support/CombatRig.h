#pragma once

#include <string>
#include <vector>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/ShootingActor.h"
#include "effects/Gibber.h"
#include "platform/BoxCollider2D.h"
#include "platform/MeshRenderer.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/SoundEffects.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "support/CharacterParts.h"
#include "support/ScenePools.h"
#include "support/StandInSounds.h"
#include "support/TestWorld.h"
#include "support/VibrationFront.h"

namespace twintilt::testing {

// Content shared by the combat suites: one skeletal model with every clip the actors play (the
// starting durations of the content), a sprite atlas with gib frames, and the sound groups the
// combat code names. Build objects only through CombatWorld so the content outlives the scene.
struct CombatContent {
    SpriteCollection atlas;
    SkeletonData skeleton;

    CombatContent() {
        atlas.name = "characters";
        for (const char* frame : {"gib_arm", "gib_leg", "gib_head", "gib_hand", "gib_foot", "gib_eye", "none",
                                  "rapid", "lance"}) {
            atlas.frames.push_back({frame, {0.5f, 0.5f}});
        }
        skeleton.name = "character";
        skeleton.atlas = &atlas;
        skeleton.clips = {{"idle", 1.2f, {}},  {"shot", 0.2f, {}},  {"block", 0.45f, {}}, {"hit3", 0.4f, {}},
                          {"hit2", 0.4f, {}},  {"heal2", 0.5f, {}}, {"heal3", 0.5f, {}},  {"idle1", 1.2f, {}},
                          {"idle2", 1.2f, {}}, {"idle3", 1.2f, {}}};
    }

    static std::vector<SoundGroup> SoundGroups() {
        return StandInSounds({"shoot", "shootLeft", "weaponShot", "projectileHit", "playerBlock", "targetHit",
                              "targetHeal", "targetKill"});
    }
};

// An enemy reduced to what combat needs from one: a shooting actor with a Health and a hurtbox
// child hurt by player shots, losing the shot's hit points and crediting kills to player shooters.
class StandInEnemy : public ShootingActor {
public:
    Hurtbox* hurtbox = nullptr;
    Health* health = nullptr;
    int hurtCount = 0;

    void Appear() {
        health->ReplenishHealth();
        hurtbox->OnHurt.Unsubscribe<&StandInEnemy::Hurtbox_OnHurt>(this);
        hurtbox->OnHurt.Subscribe<&StandInEnemy::Hurtbox_OnHurt>(this);
        Activate();
        hurtbox->Activate();
        SetIdle();
    }

private:
    void Hurtbox_OnHurt(Object* /*sender*/, const HurtBoxEventArgs* args) {
        ++hurtCount;
        Projectile* projectile = args->projectile;
        if (!projectile->CanDoDamage()) return;
        health->DiminishHealth(projectile->hitPoints);
        if (!health->IsDead()) return;
        hurtbox->DeActivate();
        Kill();
        if (auto* shooter = dynamic_cast<PlayerActor*>(projectile->actor)) shooter->AddEnemyKilled();
    }
};

struct CombatWorld {
    CombatContent content;
    TestWorld world;
    VibrationFront vibrationFront{world.engine};
    GameObject* gibs = nullptr;

    CombatWorld() {
        world.engine.sfx.SetGroups(CombatContent::SoundGroups());
        gibs = &world.Create("Gibs");
        gibs->tag = "Gibs";
        LayerTable& layers = world.scene.layers();
        layers.SetMeets("Hitbox", "Hurtbox", true);
        layers.SetMeets("Player", "Hurtbox", true);
    }

    // A skeletal character: mesh renderer, animation of the shared model, gibber, then T.
    template <typename T>
    T& MakeActor(const std::string& name, GameObject* parent = nullptr) {
        GameObject& object = world.Create(name, parent);
        object.AddComponent<MeshRenderer>();
        object.AddComponent<SkeletonAnimation>().skeletonDataAsset = &content.skeleton;
        object.AddComponent<Gibber>().prefix = "gib";
        return object.AddComponent<T>();
    }

    // A projectile with its glow child, created free (hidden) as in a pool; `hurtByPlayer` gives it
    // the hurtbox child that lets player shots and shooter bodies recognise it.
    template <typename T = Projectile>
    T& MakeProjectile(const std::string& name, ProjectileType_t type, GameObject* parent, bool hurtByPlayer) {
        return testing::MakeProjectile<T>(world, name, type, parent, {hurtByPlayer, true});
    }

    PoolOfSprites& MakePool(const std::string& name, ProjectileType_t type, int count, bool hurtByPlayer) {
        return MakeShotPool(world, name, type, count, {hurtByPlayer, true});
    }

    // A stand-in enemy at `position` with `healthPoints`, its hurtbox on a child object.
    StandInEnemy& MakeEnemy(const std::string& name, Vector3 position, int healthPoints) {
        StandInEnemy& enemy = MakeActor<StandInEnemy>(name);
        enemy.transform().SetPosition(position);
        enemy.health = &enemy.gameObject().AddComponent<Health>();
        enemy.health->healthPoints = healthPoints;
        enemy.hurtbox = &AddHurtbox(world, enemy.gameObject(), ProjectileType_t::Player);
        return enemy;
    }

    [[nodiscard]] int SoundCount(const std::string& group) const { return world.SoundCount(group); }
};

}  // namespace twintilt::testing
