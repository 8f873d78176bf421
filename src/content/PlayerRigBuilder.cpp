/*
 * Builds the target, the two shooters and the managers that drive them from player.json.
 * BuildPlayerRig fills in the PlayerManager first, because MakeShooter uses the manager's
 * placement values to work out how far a shot can fly and so how large its pool must be. The
 * target and both shooters hang under the manager's object, while the shot pools hang under the
 * game screen. The effects, the gyro and the game screen are taken from `refs`, which receives the
 * finished parts at the end.
 */
#include "content/PlayerRigBuilder.h"

#include <string>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/ShootingManager.h"
#include "combat/WeaponUI.h"
#include "content/ActorBuilder.h"
#include "content/AssetLibrary.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/PoolBuilders.h"
#include "content/SceneMaker.h"
#include "content/ShotPoolNeed.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

namespace {

WeaponUI& MakeWeaponUI(SceneMaker& maker, const std::string& name, GameObject& parent, const DataNode& node) {
    GameObject& display = maker.Object(name, &parent, node.Vec2("position"));
    WeaponUI& ui = display.AddComponent<WeaponUI>();
    ui.spriteCollectionData = &maker.Collection(node, "iconCollection");
    // A collection without the frame "none" is refused at load, with the error placed on the field
    // that names the collection.
    maker.RequireFrame(*ui.spriteCollectionData, "none", node.Child("iconCollection"));
    ui.icon = &maker.AddSprite(maker.Object(name + "_icon", &display), node.Child("icon"));
    Sprite& gauge = maker.AddSprite(maker.Object(name + "_gauge", &display, node.Vec2("gaugeOffset")),
                                    node.Child("gauge"));
    // The gauge is drawn with the Gauge shader's material instead of the one AddSprite gave it;
    // its texture goes to the WeaponUI separately.
    gauge.material = &maker.assets().MaterialFor(ShaderId::Gauge);
    ui.gaugeRenderer = &gauge;
    ui.gaugeTexture = maker.Texture(node, "gaugeTexture");
    return ui;
}

// `side` is where the manager stands the shooter, -1 left or +1 right; its shots fly that way.
PlayerActor& MakeShooter(SceneMaker& maker, GameSceneRefs& refs, const PlayerManager& manager,
                         const std::string& name, GameObject& rig, const DataNode& node, float side) {
    // The three clips are demanded here, so a skeleton lacking one fails at load and not at the
    // first shot or block.
    GameObject& object = MakeActorObject(maker, name, &rig, node, {"idle", "shot", "block"});
    object.SetLayer("Player");
    object.AddComponent<BoxCollider2D>().size = SceneMaker::Size(node, "bodySize");
    PlayerActor& shooter = object.AddComponent<PlayerActor>();
    // A cooldown of 0 would fire every frame, and no pool size would hold for every frame rate.
    shooter.shotCooldown = SceneMaker::Positive(node, "shotCooldown");
    shooter.projectileSpeed = node.Float("projectileSpeed");
    // The speed is signed and its sign is the direction of flight. For the left shooter -12 passes
    // and 12 is refused; for the right shooter it is the reverse. A speed of 0 would leave shots
    // hanging at the muzzle, so no pool could be large enough.
    if (shooter.projectileSpeed == 0.0f) node.Child("projectileSpeed").Fail("expected a speed other than 0");
    if (side < 0.0f && shooter.projectileSpeed > 0.0f)
        node.Child("projectileSpeed").Fail("expected a negative speed: the left shooter fires left");
    if (side > 0.0f && shooter.projectileSpeed < 0.0f)
        node.Child("projectileSpeed").Fail("expected a positive speed: the right shooter fires right");
    shooter.shootSFX = maker.SoundGroup(node, "shootSFX");
    shooter.projectileColor = node.Colour("projectileColor");
    shooter.bloodColor = node.Colour("bloodColor");
    shooter.blockProjectileType = ProjectileType_t::Player;
    // The muzzle is a child of the shooter and is made before the flight length is worked out
    // below, which starts from it.
    shooter.projectileShootingPosition =
        &maker.Object(name + "_muzzle", &object, node.Vec2("muzzle")).transform();

    const DataNode projectiles = node.Child("projectiles");
    const int count = SceneMaker::Count(projectiles, "count", 1, limits::kPoolSize);
    // Shots are measured over their longest path from this muzzle towards `side`. A longer flight,
    // a slower shot or a shorter cooldown puts more shots in the air at once, so changing any of
    // them in the data can make a pool count that used to pass too small.
    const float flight = LongestFlight(MuzzleInRig(manager, shooter), side);
    RequirePoolSize(projectiles.Child("count"), name + "_shots", count,
                    ShotsInFlight(flight, shooter.projectileSpeed, 0.0f, shooter.shotCooldown));
    // The count that was just checked is passed on, so the pool built is exactly the size that was
    // tested.
    shooter.projectilePool = &MakeProjectilePool(maker, name + "_shots", refs.gameScreen, projectiles, count,
                                                 ProjectileType_t::Player, ProjectileKind::Plain);
    // The weapon display hangs under the rig, so its position is relative to the rig's centre; the
    // weapon sign below hangs under the shooter and follows it.
    shooter.weaponUI = &MakeWeaponUI(maker, name + "_weaponUI", rig, node.Child("weaponUI"));
    shooter.weaponSign =
        &maker.ChildSprite(name + "_weaponSign", object, node.Child("weaponSign")).gameObject();
    return shooter;
}

PlayerTarget& MakeTarget(SceneMaker& maker, GameObject& rig, const DataNode& node) {
    // Read first, since the clips to demand and the particle levels allowed both depend on it.
    const int healthPoints = SceneMaker::Count(node, "healthPoints");
    GameObject& object = MakeActorObject(maker, "target", &rig, node, {});
    object.AddComponent<Health>().healthPoints = healthPoints;
    PlayerTarget& target = object.AddComponent<PlayerTarget>();
    // Every level it can stand at idles; every level a hit can fall from, or a heal can start
    // from (2 up to one below full), has its clip.
    const DataNode skeletonNode = node.Child("skeleton");
    // No fixed clip list is given because the names depend on the health; the loop asks for them
    // one by one.
    const SkeletonData& skeleton = maker.Skeleton(node, "skeleton", {});
    // With 3 health points this demands idle1, idle2, idle3, hit2, hit3 and heal2. There is no
    // hit1, as a hit at level 1 leaves no level to fall to, and no heal3, as 3 is already full.
    for (int level = 1; level <= healthPoints; ++level) {
        maker.RequireClip(skeleton, "idle" + std::to_string(level), skeletonNode);
        if (level >= 2) maker.RequireClip(skeleton, "hit" + std::to_string(level), skeletonNode);
        if (level >= 2 && level < healthPoints)
            maker.RequireClip(skeleton, "heal" + std::to_string(level), skeletonNode);
    }

    GameObject& hurtboxObject = maker.Object("target_hurtbox", &object);
    hurtboxObject.AddComponent<BoxCollider2D>().size = SceneMaker::Size(node, "hurtboxSize");
    target.hurtbox = &hurtboxObject.AddComponent<Hurtbox>();
    // Only enemy projectiles hurt the target, so the shooters' own shots do not count against it.
    target.hurtbox->hurtByType = ProjectileType_t::Enemy;
    target.hitSFX = maker.SoundGroup(node, "hitSFX");
    target.healSFX = maker.SoundGroup(node, "healSFX");
    target.killSFX = maker.SoundGroup(node, "killSFX");
    target.healSign = &maker.ChildSprite("target_healSign", object, node.Child("healSign")).gameObject();
    for (const DataNode& level : node.Array("healthParticles")) {
        const int health = SceneMaker::Count(level, "level");
        // With 3 health points, level 2 is accepted and level 3 is refused. The object is named
        // after the level in the data ("pfx2"), not after the entry's place in the array.
        if (health >= healthPoints) level.Child("level").Fail("expected a level below the full health");
        maker.AddParticles(maker.Object("pfx" + std::to_string(health), &object), level.Child("particles"));
    }
    return target;
}

}  // namespace

void BuildPlayerRig(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode player = maker.File("player.json");
    const DataNode rigNode = player.Child("rig");

    ShootingManager& shooting = maker.Object("shootingManager", nullptr).AddComponent<ShootingManager>();
    shooting.touchDistanceXExtra = SceneMaker::NonNegative(rigNode, "touchDistanceXExtra");

    // At the root, so the manager wires its shots on the very first frame; its actors hide themselves.
    GameObject& rig = maker.Object("playerManager", nullptr);
    PlayerManager& manager = rig.AddComponent<PlayerManager>();
    // This distance and the height below must be set before MakeShooter runs, since they decide
    // where the muzzles stand in the rig.
    manager.distanceFromCenter = SceneMaker::Positive(rigNode, "distanceFromCenter");
    manager.heightOffset = rigNode.Float("heightOffset");
    // 0 bounces is accepted, as are a shake time and radius of 0, which allows a kill without a
    // shake. The wave's time and size must be above 0.
    manager.killShakeBounces = SceneMaker::Count(rigNode, "killShakeBounces", 0, limits::kShakeBounces);
    manager.killShakeTime = SceneMaker::NonNegative(rigNode, "killShakeTime");
    manager.killShakeRadius = SceneMaker::NonNegative(rigNode, "killShakeRadius");
    manager.waveTime = SceneMaker::Positive(rigNode, "waveTime");
    manager.waveSize = SceneMaker::Positive(rigNode, "waveSize");
    manager.explosionPfxPool = &maker.Pfx(rigNode, "explosionPfx");
    manager.projectileHitPfxPool = &maker.Pfx(rigNode, "projectileHitPfx");
    // These pointers are copied as they are now, so setting them in `refs` after this call would
    // not reach the manager.
    manager.gyro = refs.gyro;
    manager.camShake = refs.camShake;
    manager.bloodSplatter = refs.bloodSplatter;
    manager.shootingManager = &shooting;

    manager.target = &MakeTarget(maker, rig, player.Child("target"));
    const DataNode shooters = player.Child("shooters");
    // The sides are fixed here: player one is the left shooter (-1) and player two the right (+1),
    // and each one's projectile speed must match.
    manager.playerOne =
        &MakeShooter(maker, refs, manager, "playerOne", rig, shooters.Child("playerOne"), -1.0f);
    manager.playerTwo =
        &MakeShooter(maker, refs, manager, "playerTwo", rig, shooters.Child("playerTwo"), 1.0f);

    refs.playerManager = &manager;
    refs.shootingManager = &shooting;
    refs.playerOne = manager.playerOne;
    refs.playerTwo = manager.playerTwo;
    refs.target = manager.target;
}

}  // namespace twintilt
