/*
 * Turns enemies.json into the enemy side of the scene. BuildEnemies makes the spawn angles and
 * rate, then the shot and signal pools, then one pool holding the enemies of every kind, and at
 * the end hands all of them to the enemy manager. MakeEnemy builds a single enemy and does not
 * touch that pool; the spawn rank, shot timing and aggression values are left to its caller. A
 * value out of bounds ends the build with an error that names its place in the data.
 */
#include "content/EnemyBuilder.h"

#include <array>
#include <cstdio>
#include <set>
#include <typeindex>
#include <utility>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerTarget.h"
#include "content/ActorBuilder.h"
#include "content/AssetLibrary.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/PoolBuilders.h"
#include "content/SceneMaker.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCamouflage.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySpin.h"
#include "enemies/EnemyTeleport.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/Rate.h"
#include "enemies/SpawnAngleManager.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"

namespace twintilt {

namespace {

// One row ties the class name used in the data to the enum value that picks the component and to
// the C++ type by which the manager's caps are looked up.
struct ClassName {
    const char* name;
    EnemyClass kind;
    std::type_index type;
};

// The table is built on the first call and lives until the program ends, so ClassOf can return
// references into it. A new enemy class needs a row here and a case in AddEnemyComponent.
const std::array<ClassName, 4>& Classes() {
    static const std::array<ClassName, 4> classes{
        {{"Enemy", EnemyClass::Enemy, typeid(Enemy)},
         {"EnemyTeleport", EnemyClass::Teleport, typeid(EnemyTeleport)},
         {"EnemyCamouflage", EnemyClass::Camouflage, typeid(EnemyCamouflage)},
         {"EnemySpin", EnemyClass::Spin, typeid(EnemySpin)}}};
    return classes;
}

// The name must match exactly, including case. Fail does not return, so no return is needed after
// the loop.
const ClassName& ClassOf(const DataNode& node) {
    const std::string name = node.String("class");
    for (const ClassName& entry : Classes()) {
        if (name == entry.name) return entry;
    }
    node.Child("class").Fail("expected Enemy, EnemyTeleport, EnemyCamouflage or EnemySpin, found \"" + name +
                             "\"");
}

// %g drops trailing zeros, so 90.0f reads "90" and 0.99f reads "0.99" in an error message. With
// its six significant digits the text fits easily into 32 characters.
std::string Text(float value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", static_cast<double>(value));
    return text.data();
}

// Both ends are allowed: with limits of 0 and 90, a value of 90 passes and 90.5 fails with
// "expected 0 to 90".
float InRange(const DataNode& node, const char* key, float low, float high) {
    const float value = node.Float(key);
    if (value < low || value > high) node.Child(key).Fail("expected " + Text(low) + " to " + Text(high));
    return value;
}

// Adds the component for `kind` and reads only that class's own block of the data. What all
// classes share is set by MakeEnemy through the returned base reference.
Enemy& AddEnemyComponent(SceneMaker& maker, GameObject& object, const std::string& name, const DataNode& node,
                         EnemyClass kind) {
    switch (kind) {
        case EnemyClass::Teleport: {
            const DataNode variant = node.Child("teleport");
            // Uses the object's renderer without a check, so the actor's looks must be on the
            // object before this runs; MakeEnemy keeps that order.
            object.GetComponent<Renderer>()->material = &maker.assets().MaterialFor(ShaderId::FillFlash);
            EnemyTeleport& enemy = object.AddComponent<EnemyTeleport>();
            enemy.teleportMinTime = SceneMaker::Positive(variant, "teleportMinTime");
            enemy.teleportMaxTime = SceneMaker::Positive(variant, "teleportMaxTime");
            // The warning flashes fill the last 1.5 s of every wait.
            const float flashes =
                EnemyTeleport::aboutToTeleportFlashes * EnemyTeleport::aboutToTeleportFlashTime;
            // A shorter wait would leave no room for the whole warning. A wait of exactly the
            // flashes' length passes.
            if (enemy.teleportMinTime < flashes)
                variant.Child("teleportMinTime").Fail("expected at least 1.5 s");
            // As the minimum already has room for the flashes, a maximum no smaller than it has
            // room too. Equal times are accepted.
            if (enemy.teleportMaxTime < enemy.teleportMinTime) {
                variant.Child("teleportMaxTime").Fail("expected at least teleportMinTime");
            }
            enemy.flashColor = variant.Colour("flashColor");
            GameObject& glow = maker.Object(name + "_glow", &object);
            Sprite& glowSprite = maker.AddSprite(glow, variant.Child("glow"));
            // The glow is built hidden, and the enemy receives a pointer to it.
            glowSprite.enabled = false;
            enemy.glowRenderer = &glowSprite;
            return enemy;
        }
        case EnemyClass::Camouflage: {
            const DataNode variant = node.Child("camouflage");
            EnemyCamouflage& enemy = object.AddComponent<EnemyCamouflage>();
            enemy.visibilityThreshold = InRange(variant, "visibilityThreshold", 0.0f, 0.99f);
            enemy.normalShootingThreshold = InRange(variant, "normalShootingThreshold", 0.0f, 1.0f);
            enemy.aggresiveShootingThreshold = InRange(variant, "aggresiveShootingThreshold", 0.0f, 1.0f);
            return enemy;
        }
        case EnemyClass::Spin: {
            const DataNode variant = node.Child("spin");
            EnemySpin& enemy = object.AddComponent<EnemySpin>();
            enemy.spinRadius = SceneMaker::Positive(variant, "spinRadius");
            enemy.chaseAngle = InRange(variant, "chaseAngle", 0.0f, 90.0f);
            enemy.normalSpinDamping = SceneMaker::Positive(variant, "normalSpinDamping");
            enemy.aggressiveSpinDamping = SceneMaker::Positive(variant, "aggressiveSpinDamping");
            enemy.restrictionAngle = InRange(variant, "restrictionAngle", 0.0f, 90.0f);
            return enemy;
        }
        // The plain class has no block of its own and gets its component after the switch. With no
        // default label, a compiler can warn when a newly added class lacks a case.
        case EnemyClass::Enemy:
            break;
    }
    return object.AddComponent<Enemy>();
}

}  // namespace

// Parts are named after the enemy: "bat_0" gets bat_0_hurtbox, bat_0_muzzle and bat_0_aggressive.
// The actor object comes first, since the steps after it add components and children to it.
Enemy& MakeEnemy(SceneMaker& maker, const std::string& name, GameObject* parent, const DataNode& node,
                 EnemyClass kind) {
    GameObject& object = MakeActorObject(maker, name, parent, node, {"idle", "shot"});
    object.AddComponent<Health>().healthPoints = SceneMaker::Count(node, "health");
    Enemy& enemy = AddEnemyComponent(maker, object, name, node, kind);

    GameObject& hurtboxObject = maker.Object(name + "_hurtbox", &object);
    hurtboxObject.AddComponent<BoxCollider2D>().size = SceneMaker::Size(node, "hurtboxSize");
    enemy.hurtbox = &hurtboxObject.AddComponent<Hurtbox>();
    // The enemy is hurt by the player's shots, while the pool made in BuildEnemies fires shots of
    // type Enemy.
    enemy.hurtbox->hurtByType = ProjectileType_t::Player;
    // The muzzle is an object with no looks of its own. As a child of the enemy it moves and turns
    // with it, so the transform always gives the current firing point.
    enemy.projectileShootingPosition =
        &maker.Object(name + "_muzzle", &object, node.Vec2("muzzle")).transform();
    Sprite& signal = maker.ChildSprite(name + "_aggressive", object, node.Child("aggressiveSignal"));
    signal.enabled = false;
    enemy.aggressiveSignal = &signal;

    enemy.projectileSpeed = SceneMaker::Positive(node, "projectileSpeed");
    enemy.shotCooldown = SceneMaker::NonNegative(node, "shotCooldown");
    enemy.shootSFX = maker.SoundGroup(node, "shootSFX");
    enemy.hitSFX = maker.SoundGroup(node, "hitSFX");
    enemy.killSFX = maker.SoundGroup(node, "killSFX");
    enemy.bloodColor = node.Colour("bloodColor");
    return enemy;
}

// The refs are copied as they stand, so the builders of the game screen, target, gyro, camera
// shake and blood splatter must have run before. The target is dereferenced without a check.
void BuildEnemies(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode data = maker.File("enemies.json");
    AssetLibrary& assets = maker.assets();

    SpawnAngleManager& angles = maker.Object("spawnAngleManager", nullptr).AddComponent<SpawnAngleManager>();
    const DataNode anglesNode = data.Child("spawnAngles");
    angles.restrictionAngle = anglesNode.Int("restrictionAngle");
    if (angles.restrictionAngle < 0 || angles.restrictionAngle > 80) {
        anglesNode.Child("restrictionAngle").Fail("expected 0 to 80 degrees, so both halves keep angles");
    }

    const DataNode spawning = data.Child("spawning");
    Rate& rate = maker.Object("spawnRate", nullptr).AddComponent<Rate>();
    rate.introCurve =
        assets.CurveNamed(spawning.String("spawnRateIntroCurve"), spawning.Child("spawnRateIntroCurve"));
    rate.endCurve =
        assets.CurveNamed(spawning.String("spawnRateEndCurve"), spawning.Child("spawnRateEndCurve"));
    // The end curve starts over after its last key, so that key's time is the length of one round
    // and cannot be 0.
    if (rate.endCurve.LastKeyTime() <= 0.0f) {
        spawning.Child("spawnRateEndCurve").Fail("expected a curve whose last key is after 0 s (it repeats)");
    }
    rate.randomRange = SceneMaker::NonNegative(spawning, "randomRange");

    const DataNode effects = data.Child("killEffects");
    const DataNode projectiles = data.Child("projectiles");
    // Enemy shots need their hurtbox child to be shot down and blocked.
    static_cast<void>(SceneMaker::Size(projectiles, "hurtboxSize"));
    // The size read above is dropped on purpose: it is there only to make a missing or bad
    // hurtboxSize fail. The pool reads the same node for itself.
    PoolOfSprites& projectilePool =
        MakeProjectilePool(maker, "enemyShots", refs.gameScreen, projectiles,
                           SceneMaker::Count(projectiles, "count", 1, limits::kPoolSize),
                           ProjectileType_t::Enemy, ProjectileKind::Plain);
    PoolOfSprites& signals =
        MakeSignalPool(maker, "enemySignals", refs.gameScreen, data.Child("warningSignals"));

    PoolOfEnemies& pool = maker.Object("enemies", refs.gameScreen).AddComponent<PoolOfEnemies>();
    pool.target = &refs.target->transform();
    EnemyManager& manager = maker.Object("enemyManager", nullptr).AddComponent<EnemyManager>();

    // Kind names must be unique because enemies are named from them; two kinds called "bat" would
    // both make a bat_0.
    std::set<std::string> names;
    bool firstRankPresent = false;
    const DataNode kinds = data.Child("kinds");
    for (const DataNode& kind : kinds.Items()) {
        const std::string name = kind.String("name");
        // The empty test comes first, so an empty name is never put into the set. The insert
        // reports a name that is already there.
        if (name.empty() || !names.insert(name).second)
            kind.Child("name").Fail("duplicate or empty name \"" + name + "\"");
        const ClassName& enemyClass = ClassOf(kind);
        const int count = SceneMaker::Count(kind, "count", 1, limits::kEnemiesPerKind);
        const int rank = SceneMaker::Count(kind, "spawnRank", 0);
        // One kind with rank 0 is enough, wherever it stands in the list: ranks 2, 0, 1 pass,
        // while 1, 2 fail after the loop.
        firstRankPresent = firstRankPresent || rank == 0;
        for (int i = 0; i < count; ++i) {
            Enemy& enemy =
                MakeEnemy(maker, name + "_" + std::to_string(i), &pool.gameObject(), kind, enemyClass.kind);
            enemy.spawnRank = rank;
            // With a delay of 2 s a random range of 2 s passes, as the shortest wait is 2 - 2 = 0
            // s. A range of 2.5 s would reach -0.5 s and is refused.
            enemy.shootDelay = SceneMaker::Positive(kind, "shootDelay");
            enemy.shootRandomRange = SceneMaker::NonNegative(kind, "shootRandomRange");
            // The random part of the delay reaches -1 times the range: it must not go below 0.
            if (enemy.shootRandomRange > enemy.shootDelay)
                kind.Child("shootRandomRange").Fail("expected at most shootDelay");
            enemy.aggressiveDelay = SceneMaker::NonNegative(kind, "aggressiveDelay");
            enemy.aggressiveHealthBonus = SceneMaker::Count(kind, "aggressiveHealthBonus", 0);
            if (enemy.aggressiveHealthBonus > 10)
                kind.Child("aggressiveHealthBonus").Fail("expected 0 to 10");
            enemy.aggressiveShootingSpeedBonus = InRange(kind, "aggressiveShootingSpeedBonus", 0.0f, 6.0f);
            pool.enemies.push_back(&enemy);
        }
    }
    if (!firstRankPresent) kinds.Fail("expected a kind with spawnRank 0, or no enemy can come at the start");
    // Sets the caps that the check below reads, so it has to come first. The manager's other
    // fields are still unset here, so this call must not come to depend on them.
    manager.SetEnemyCaps();
    // The kinds of one class count together: two EnemySpin kinds with counts 3 and 2 give 5,
    // enough for a cap of 5 but not for 6.
    for (const ClassName& entry : Classes()) {
        int count = 0;
        for (const Enemy* enemy : pool.enemies) {
            const Enemy& member = *enemy;
            // typeid looks at the object, not the pointer, and so gives its real class. An
            // EnemySpin therefore does not count towards the cap of the plain Enemy.
            count += std::type_index(typeid(member)) == entry.type ? 1 : 0;
        }
        const int cap = manager.GetEnemyCapByType(entry.type);
        if (count < cap) {
            kinds.Fail("expected at least " + std::to_string(cap) + " enemies of class " + entry.name +
                       " (its cap), found " + std::to_string(count));
        }
    }

    manager.spawnRate = &rate;
    manager.spawnHandicapMaxTime = SceneMaker::NonNegative(spawning, "spawnHandicapMaxTime");
    manager.spawnHandicapMinCap = SceneMaker::Count(spawning, "spawnHandicapMinCap", 0);
    manager.spawnAngleManager = &angles;
    manager.spawnRanking =
        assets.CurveNamed(spawning.String("spawnRankingCurve"), spawning.Child("spawnRankingCurve"));
    manager.spawnCap = assets.CurveNamed(spawning.String("spawnCapCurve"), spawning.Child("spawnCapCurve"));
    manager.gyro = refs.gyro;
    manager.projectilePool = &projectilePool;
    manager.warningSignalPool = &signals;
    manager.enemyPool = &pool;
    manager.explosionRadius = SceneMaker::Positive(effects, "explosionRadius");
    manager.explosionTime = SceneMaker::Positive(effects, "explosionTime");
    manager.camShake = refs.camShake;
    manager.killShakeBounces = SceneMaker::Count(effects, "killShakeBounces", 0, limits::kShakeBounces);
    manager.killShakeTime = SceneMaker::NonNegative(effects, "killShakeTime");
    manager.killShakeRadius = SceneMaker::NonNegative(effects, "killShakeRadius");
    manager.bloodSplatter = refs.bloodSplatter;
    // These are lookups by the pool names in the data, so BuildEffects must already have
    // registered the particle pools with this same maker.
    manager.bloodPfxPool = &maker.Pfx(effects, "bloodPfx");
    manager.explosionPfxPool = &maker.Pfx(effects, "explosionPfx");
    manager.projectileHitPfxPool = &maker.Pfx(effects, "projectileHitPfx");

    // Later steps read these refs; WireGameManager, for one, copies the enemy manager from here.
    refs.enemyManager = &manager;
    refs.spawnAngleManager = &angles;
    refs.enemyPool = &pool;
}

}  // namespace twintilt
