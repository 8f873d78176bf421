/*
 * Turns powerups.json into scene objects: a pool of weapon pickups, a pool of health pickups, two
 * pools of warning signals, and the manager wired to all four. Both kinds of pickup go through one
 * template and share one settings node, so their data differs just in body and icon. The results
 * leave through the manager's pointers and refs.powerupManager. Weapons, managers and particle
 * pools are read from refs and the maker straight away, so they have to be in place before this
 * runs.
 */
#include "content/PowerupBuilder.h"

#include <string>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/Weapon.h"
#include "content/AssetLibrary.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/PoolBuilders.h"
#include "content/SceneMaker.h"
#include "enemies/EnemyManager.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "powerups/HealthPowerup.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/PowerupManager.h"
#include "powerups/WeaponPowerup.h"

namespace twintilt {

namespace {

// One pickup: its box, health and hurtbox on its own object (so shots find it), the body and the
// icon as children, both drawn with the flash shader.
template <typename T>
T& MakePickup(SceneMaker& maker, const std::string& name, GameObject& parent, const DataNode& pickup,
              const DataNode& body, SpriteCollection& icons, const std::string& icon,
              const DataNode& iconWhere) {
    // The icon is checked before the object is created, so a bad name stops the build without
    // leaving a half-made pickup. The name may come from a weapon and not from a field of its own
    // here, which is why the caller passes the node to blame.
    maker.RequireFrame(icons, icon, iconWhere);
    GameObject& object = maker.Object(name, &parent);
    object.AddComponent<BoxCollider2D>().size = SceneMaker::Size(pickup, "boxSize");
    object.AddComponent<Health>().healthPoints = SceneMaker::Count(pickup, "healthPoints");
    object.AddComponent<Hurtbox>().hurtByType = ProjectileType_t::Player;
    T& powerup = object.AddComponent<T>();
    Material& flash = maker.assets().MaterialFor(ShaderId::FillFlash);
    powerup.mainSprite = &maker.AddSprite(maker.Object(name + "_body", &object), body);
    powerup.mainSprite->material = &flash;
    GameObject& iconObject = maker.Object(name + "_icon", &object);
    Sprite& iconSprite = iconObject.AddComponent<Sprite>();
    iconSprite.collection = &icons;
    iconSprite.SetSprite(icon);
    // The icon's order comes from the shared pickup node, while the body's comes from its own
    // sprite node. The data has to keep iconOrder above the body's order for the icon to show on
    // top.
    iconSprite.sortingOrder = pickup.Int("iconOrder", 0);
    iconSprite.material = &flash;
    powerup.iconSprite = &iconSprite;
    powerup.iconName = icon;
    // Particle pools are looked up by name at this moment, so they must already be registered
    // through AddPfxPool.
    powerup.hitPfx = &maker.Pfx(pickup, "hitPfx");
    powerup.destroyedPfx = &maker.Pfx(pickup, "destroyedPfx");
    powerup.hitSfx = maker.SoundGroup(pickup, "hitSfx");
    powerup.destroyedSfx = maker.SoundGroup(pickup, "destroyedSfx");
    // The limit is computed from the flash count and flash time held by the powerup, but the
    // message below spells out the result, so the two must change together. An idle time exactly
    // equal to the flashes' total passes.
    powerup.idleTime = SceneMaker::Positive(pickup, "idleTime");
    // The warning flashes fill the last 1.5 s of the idle time.
    if (powerup.idleTime < powerup.aboutToDeactivateFlashes * powerup.aboutToDeactivateFlashTime) {
        pickup.Child("idleTime").Fail("expected at least 1.5 s");
    }
    powerup.flashColor = pickup.Colour("flashColor");
    return powerup;
}

}  // namespace

void BuildPowerups(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode data = maker.File("powerups.json");
    const DataNode managerNode = data.Child("manager");
    const DataNode pickup = data.Child("pickup");
    SpriteCollection& icons = maker.Collection(managerNode, "iconCollection");

    // The manager gets no parent, while the pickups and signals hang under refs.gameScreen through
    // the "pickups" object.
    PowerupManager& manager = maker.Object("powerupManager", nullptr).AddComponent<PowerupManager>();
    GameObject& pickups = maker.Object("pickups", refs.gameScreen);

    PoolOfPowerups& weaponPool = maker.Object("weaponPickups", &pickups).AddComponent<PoolOfPowerups>();
    const DataNode weaponNode = data.Child("weaponPickups");
    const int perWeapon = SceneMaker::Count(weaponNode, "perWeapon", 1, limits::kPoolSize);
    // Each weapon gets its own set: 3 weapons with a perWeapon of 2 make 6 pickups, numbered _0
    // and _1 for each weapon. The kPoolSize limit therefore bounds the pickups per weapon, not the
    // whole pool.
    for (Weapon* weapon : refs.weapons) {
        for (int i = 0; i < perWeapon; ++i) {
            const std::string name = weapon->gameObject().name + "_pickup_" + std::to_string(i);
            auto& powerup = MakePickup<WeaponPowerup>(maker, name, weaponPool.gameObject(), pickup,
                                                      weaponNode.Child("body"), icons, weapon->icon,
                                                      managerNode.Child("iconCollection"));
            powerup.weapon = weapon;
            weaponPool.powerups.push_back(&powerup);
        }
    }

    PoolOfPowerups& healthPool = maker.Object("healthPickups", &pickups).AddComponent<PoolOfPowerups>();
    const DataNode healthNode = data.Child("healthPickups");
    const int healthCount = SceneMaker::Count(healthNode, "count", 1, limits::kPoolSize);
    const std::string healthIcon = healthNode.String("icon");
    for (int i = 0; i < healthCount; ++i) {
        healthPool.powerups.push_back(&MakePickup<HealthPowerup>(
            maker, "healthPickup_" + std::to_string(i), healthPool.gameObject(), pickup,
            healthNode.Child("body"), icons, healthIcon, healthNode.Child("icon")));
    }

    // These are copies of what refs holds now; a value put into refs later would not reach the
    // manager.
    manager.playerManager = refs.playerManager;
    manager.enemyManager = refs.enemyManager;
    manager.spawnAngleManager = refs.spawnAngleManager;
    manager.waves = refs.waveEffect;
    manager.camShake = refs.camShake;
    manager.spriteCollectionData = &icons;
    manager.weaponPowerups = &weaponPool;
    manager.healthPowerups = &healthPool;
    manager.weaponSignals = &MakeSignalPool(maker, "weaponSignals", &pickups, data.Child("weaponSignals"));
    manager.healthSignals = &MakeSignalPool(maker, "healthSignals", &pickups, data.Child("healthSignals"));
    manager.weaponSpawnRate = maker.assets().CurveNamed(managerNode.String("weaponSpawnRateCurve"),
                                                        managerNode.Child("weaponSpawnRateCurve"));
    manager.debugWeaponRate = managerNode.Bool("debugWeaponRate", false);
    manager.weaponMinimumKills = SceneMaker::Count(managerNode, "weaponMinimumKills");
    manager.healthSpawnAverageTimeSinceHit =
        SceneMaker::Positive(managerNode, "healthSpawnAverageTimeSinceHit");
    manager.healthSpawnRangeTime = SceneMaker::NonNegative(managerNode, "healthSpawnRangeTime");
    // Equal values pass, so the average minus the range never drops below 0: an average of 20
    // accepts a range of 20 but rejects 25.
    if (manager.healthSpawnRangeTime > manager.healthSpawnAverageTimeSinceHit) {
        managerNode.Child("healthSpawnRangeTime").Fail("expected at most healthSpawnAverageTimeSinceHit");
    }
    manager.debugHealth = managerNode.Bool("debugHealth", false);
    manager.waveTime = SceneMaker::Positive(managerNode, "waveTime");
    manager.waveRadius = SceneMaker::Positive(managerNode, "waveRadius");
    // Published last, once every check above has passed, so refs never points at a partly filled
    // manager.
    refs.powerupManager = &manager;
}

}  // namespace twintilt
