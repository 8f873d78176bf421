#include "content/WeaponBuilder.h"

#include <set>
#include <string>

#include "combat/PlayerActor.h"
#include "combat/Weapon.h"
#include "combat/WeaponUI.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/PoolBuilders.h"
#include "content/SceneMaker.h"
#include "platform/GameObject.h"

namespace twintilt {

namespace {

ProjectileKind KindOf(const DataNode& node) {
    const std::string kind = node.String("projectile");
    if (kind == "Projectile") return ProjectileKind::Plain;
    if (kind == "RocketProjectile") return ProjectileKind::Rocket;
    node.Child("projectile").Fail("expected \"Projectile\" or \"RocketProjectile\", found \"" + kind + "\"");
}

}  // namespace

void BuildWeapons(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode list = maker.File("weapons.json").Child("weapons");
    std::set<std::string> names;
    for (const DataNode& node : list.Items()) {
        const std::string name = node.String("name");
        if (name.empty() || !names.insert(name).second)
            node.Child("name").Fail("duplicate or empty name \"" + name + "\"");
        Weapon& weapon = maker.Object("weapon_" + name, nullptr).AddComponent<Weapon>();
        weapon.projectiles = &MakeProjectilePool(maker, name + "_shots", refs.gameScreen, node,
                                                 SceneMaker::Count(node, "count", 1, limits::kPoolSize),
                                                 ProjectileType_t::Player, KindOf(node));
        weapon.icon = node.String("icon");
        for (const PlayerActor* shooter : {refs.playerOne, refs.playerTwo}) {
            maker.RequireFrame(*shooter->weaponUI->spriteCollectionData, weapon.icon, node.Child("icon"));
        }
        weapon.sfxGroup = maker.SoundGroup(node, "sfxGroup");
        weapon.getSfx = maker.SoundGroup(node, "getSfx");
        weapon.cooldown = SceneMaker::NonNegative(node, "cooldown");
        weapon.weaponTime = SceneMaker::Positive(node, "weaponTime");
        weapon.speed = SceneMaker::Positive(node, "speed");
        weapon.vibrationTime = SceneMaker::NonNegative(node, "vibrationTime");
        weapon.shootShakeBounces = SceneMaker::Count(node, "shootShakeBounces", 0, limits::kShakeBounces);
        weapon.shootShakeTime = SceneMaker::NonNegative(node, "shootShakeTime");
        weapon.shootShakeRadius = SceneMaker::NonNegative(node, "shootShakeRadius");
        refs.weapons.push_back(&weapon);
    }
    if (refs.weapons.empty()) list.Fail("expected at least one weapon");
}

}  // namespace twintilt
