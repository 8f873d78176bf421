/*
 * Reads the weapon list and builds one Weapon with its own projectile pool for each entry, adding
 * it to `refs.weapons` in the order of the data. An entry's speed, cooldown and projectile kind
 * give the number of shots both shooters can have in flight, and the pool is made only after its
 * size has been checked against that number. The shooters, the player manager and the game screen
 * must already be in `refs`.
 */
#include "content/WeaponBuilder.h"

#include <set>
#include <string>

#include "combat/PlayerActor.h"
#include "combat/RocketProjectile.h"
#include "combat/Weapon.h"
#include "combat/WeaponUI.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/PoolBuilders.h"
#include "content/SceneMaker.h"
#include "content/ShotPoolNeed.h"
#include "platform/GameObject.h"

namespace twintilt {

namespace {

// The match is exact, case included. No value is returned after Fail, so this relies on Fail never
// coming back.
ProjectileKind KindOf(const DataNode& node) {
    const std::string kind = node.String("projectile");
    if (kind == "Projectile") return ProjectileKind::Plain;
    if (kind == "RocketProjectile") return ProjectileKind::Rocket;
    node.Child("projectile").Fail("expected \"Projectile\" or \"RocketProjectile\", found \"" + kind + "\"");
}

// Both shooters draw a weapon's shots from its one pool.
int ShotsBothShootersKeepInFlight(const GameSceneRefs& refs, const Weapon& weapon, ProjectileKind kind) {
    const float linger = kind == ProjectileKind::Rocket ? RocketProjectile::lingerTime : 0.0f;
    int needed = 0;
    for (const PlayerActor* shooter : {refs.playerOne, refs.playerTwo}) {
        // Only the sign of the shooter's own speed is used, for the direction; how fast the shot
        // flies comes from the weapon.
        const float side = shooter->projectileSpeed < 0.0f ? -1.0f : 1.0f;
        const float flight = LongestFlight(MuzzleInRig(*refs.playerManager, *shooter), side);
        // With a flight of 10, speed 5, no linger and a cooldown of 0.5, a shot lives 2 seconds,
        // which gives 4 + 2 = 6 shots for this shooter; two such shooters need 12.
        needed += ShotsInFlight(flight, weapon.speed, linger, weapon.cooldown);
    }
    return needed;
}

}  // namespace

void BuildWeapons(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode list = maker.File("weapons.json").Child("weapons");
    std::set<std::string> names;
    for (const DataNode& node : list.Items()) {
        const std::string name = node.String("name");
        // The name also forms the object and pool names, so it must be unique; insert reports a
        // repeat through `second`.
        if (name.empty() || !names.insert(name).second)
            node.Child("name").Fail("duplicate or empty name \"" + name + "\"");
        Weapon& weapon = maker.Object("weapon_" + name, nullptr).AddComponent<Weapon>();
        // A cooldown of 0 would fire every frame, and no pool size would hold for every frame rate.
        weapon.cooldown = SceneMaker::Positive(node, "cooldown");
        weapon.speed = SceneMaker::Positive(node, "speed");
        const ProjectileKind kind = KindOf(node);
        const int count = SceneMaker::Count(node, "count", 1, limits::kPoolSize);
        RequirePoolSize(node.Child("count"), name + "_shots", count,
                        ShotsBothShootersKeepInFlight(refs, weapon, kind));
        weapon.projectiles = &MakeProjectilePool(maker, name + "_shots", refs.gameScreen, node, count,
                                                 ProjectileType_t::Player, kind);
        weapon.icon = node.String("icon");
        // Reads through weaponUI and its sprite collection, so both must be set on each shooter by
        // now.
        for (const PlayerActor* shooter : {refs.playerOne, refs.playerTwo}) {
            maker.RequireFrame(*shooter->weaponUI->spriteCollectionData, weapon.icon, node.Child("icon"));
        }
        weapon.sfxGroup = maker.SoundGroup(node, "sfxGroup");
        weapon.getSfx = maker.SoundGroup(node, "getSfx");
        weapon.weaponTime = SceneMaker::Positive(node, "weaponTime");
        weapon.vibrationTime = SceneMaker::NonNegative(node, "vibrationTime");
        weapon.shootShakeBounces = SceneMaker::Count(node, "shootShakeBounces", 0, limits::kShakeBounces);
        weapon.shootShakeTime = SceneMaker::NonNegative(node, "shootShakeTime");
        weapon.shootShakeRadius = SceneMaker::NonNegative(node, "shootShakeRadius");
        refs.weapons.push_back(&weapon);
    }
    if (refs.weapons.empty()) list.Fail("expected at least one weapon");
}

}  // namespace twintilt
