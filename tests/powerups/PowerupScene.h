/*
 * Builds a small but complete game scene in code, for tests that let real projectiles, timers and
 * managers run. PowerupScene creates its objects in member order, joins them in the constructor
 * body, and then leaves it to the test to call Begin() once and StartSession() and EndSession()
 * around each session. The actions send pooled shots and step the world until the shot is gone, so
 * simulated time passes inside them. The queries read the pools directly and change nothing.
 * PickupListener is a separate helper that subscribes to a pickup and records its events.
 */
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "core/MathUtil.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/Rate.h"
#include "enemies/SpawnAngleManager.h"
#include "enemies/WarningSignal.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Curve.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/SoundEffects.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "powerups/HealthPowerup.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/PowerupManager.h"
#include "powerups/WeaponPowerup.h"
#include "support/CharacterParts.h"
#include "support/ScenePools.h"
#include "support/SessionDriver.h"
#include "support/StandInSounds.h"
#include "support/TestWorld.h"
#include "support/VibrationFront.h"

namespace twintilt::testing {

// Counts what a pickup raises.
class PickupListener : public Object {
public:
    // The counts run on over all lives of a pickup, so a test that reuses one compares with an
    // earlier reading. lastActor stays null until the first destroyed event, and a deactivation
    // leaves it as it was.
    int destroyed = 0;
    int deactivated = 0;
    ShootingActor* lastActor = nullptr;

    void Listen(Powerup& pickup) {
        pickup.OnDestroyed.Subscribe<&PickupListener::OnDestroyed>(this);
        pickup.OnDeactivated.Subscribe<&PickupListener::OnDeactivated>(this);
    }

private:
    void OnDestroyed(Object* /*sender*/, const PowerupDestroyedEventArgs* e) {
        ++destroyed;
        lastActor = e->actor;
    }
    void OnDeactivated(Object* /*sender*/, const PowerupDeactivatedEventArgs* /*e*/) { ++deactivated; }
};

// The content the scene draws on: one skeletal model for every character, the icon atlas and the
// sound groups the code names.
struct PowerupContent {
    // The skeleton keeps a pointer to this atlas, so a copied PowerupContent would still point at
    // the atlas of its source.
    SpriteCollection atlas;
    SkeletonData skeleton;

    PowerupContent() {
        atlas.name = "icons";
        // The icon names given to the weapon and to the pickup pools below must appear here as
        // frames.
        for (const char* frame : {"rapid", "heart", "body"}) atlas.frames.push_back({frame, {1.0f, 1.0f}});
        skeleton.name = "character";
        skeleton.atlas = &atlas;
        skeleton.clips = {{"idle", 1.2f, {}},  {"shot", 0.2f, {}},  {"block", 0.45f, {}}, {"hit3", 0.4f, {}},
                          {"hit2", 0.4f, {}},  {"hit4", 0.4f, {}},  {"hit5", 0.4f, {}},   {"heal2", 0.5f, {}},
                          {"heal3", 0.5f, {}}, {"heal4", 0.5f, {}}, {"idle1", 1.2f, {}},  {"idle2", 1.2f, {}},
                          {"idle3", 1.2f, {}}, {"idle4", 1.2f, {}}, {"idle5", 1.2f, {}}};
    }

    // The group names set on the target, shooters, weapon, enemies and pickups below must match
    // these, and SoundCount() is asked for the same names.
    static std::vector<SoundGroup> SoundGroups() {
        return StandInSounds(
            {"shoot", "weaponShot", "projectileHit", "playerBlock", "targetHit", "targetHeal", "targetKill",
             "enemyHit", "enemyKill", "powerupHit", "powerupDestroyed"},
            0.6f);
    }
};

// One game scene reduced to what the pickups meet: the player rig (target of `targetHealth` points
// in the centre, shooters at -4 and +4 with their own shots), the enemy manager with its spawn
// angles, rate, a few one-hit enemies that never fire and an enemy shot pool, the camera with the
// wave effect and the shake, and the powerup manager with two pickups of each kind and their
// signal pools. Nothing runs until Begin() (creation and first frames); StartSession() and
// EndSession() do what the game flow does around a session.
struct PowerupScene {
    // Members are initialised in the order they are declared, whatever the order of the
    // initialiser list. The content comes first because actors keep pointers into it; being first,
    // it is also destroyed last, after the world. A Make function may use only members declared
    // above its own: the target and shooters need playerManager as parent, and the pickup pools
    // need hitPfx and destroyedPfx. Moving a reference up or down can therefore break
    // construction.
    PowerupContent content;
    TestWorld world;
    VibrationFront vibrationFront{world.engine};

    SessionDriver& driver;
    Camera& camera;
    WaveEffect& waves;
    CamShakeManager& camShake;
    PoolOfPFX& hitPfx;
    PoolOfPFX& destroyedPfx;
    PlayerManager& playerManager;
    PlayerTarget& target;
    PlayerActor& left;
    PlayerActor& right;
    Weapon& weapon;
    SpawnAngleManager& angles;
    Rate& spawnRate;
    PoolOfSprites& enemyShots;
    PoolOfSprites& enemySignals;
    PoolOfEnemies& enemyPool;
    EnemyManager& enemyManager;
    PoolOfSprites& weaponSignals;
    PoolOfSprites& healthSignals;
    PoolOfPowerups& weaponPowerups;
    PoolOfPowerups& healthPowerups;
    PowerupManager& powerups;

    static constexpr int kEnemies = 3;
    static constexpr int kPickupsPerKind = 2;
    // Two strikes bring a pickup down unless a test changes its healthPoints before activating it.
    static constexpr int kPickupHealth = 2;
    static constexpr float kWeaponTime = 3.0f;  // seconds

    // The initialiser list creates the objects and the body connects them, since the managers
    // refer to one another and all of them must exist first.
    explicit PowerupScene(int targetHealth = 5)
        : world(),
          driver(world.Create("gameFlow").AddComponent<SessionDriver>()),
          camera(world.Create("camera").AddComponent<Camera>()),
          waves(camera.gameObject().AddComponent<WaveEffect>()),
          camShake(world.Create("camShake").AddComponent<CamShakeManager>()),
          hitPfx(MakePfxPool(world, "hitPfx", 3)),
          destroyedPfx(MakePfxPool(world, "destroyedPfx", 3)),
          playerManager(world.Create("playerManager").AddComponent<PlayerManager>()),
          target(MakeTarget(targetHealth)),
          left(MakeShooter("playerOne", -12.0f)),
          right(MakeShooter("playerTwo", 12.0f)),
          weapon(MakeWeapon()),
          angles(world.Create("spawnAngles").AddComponent<SpawnAngleManager>()),
          spawnRate(world.Create("spawnRate").AddComponent<Rate>()),
          enemyShots(MakeShotPool(world, "enemyShots", ProjectileType_t::Enemy, 4)),
          enemySignals(MakeSignalPool(world, "enemySignals", 2)),
          enemyPool(MakeEnemyPool()),
          enemyManager(world.Create("enemyManager").AddComponent<EnemyManager>()),
          weaponSignals(MakeSignalPool(world, "weaponSignals", kPickupsPerKind)),
          healthSignals(MakeSignalPool(world, "healthSignals", kPickupsPerKind)),
          weaponPowerups(MakePickupPool<WeaponPowerup>("weaponPowerups", "rapid")),
          healthPowerups(MakePickupPool<HealthPowerup>("healthPowerups", "heart")),
          powerups(world.Create("powerupManager").AddComponent<PowerupManager>()) {
        world.engine.sfx.SetGroups(PowerupContent::SoundGroups());
        LayerTable& layers = world.scene.layers();
        // Shots are felt only between layers that are set to meet. MakeShooter() puts the shooters
        // on the Player layer, which the second pair lets meet hurtboxes.
        layers.SetMeets("Hitbox", "Hurtbox", true);
        layers.SetMeets("Player", "Hurtbox", true);

        camera.orthographicSize = 14.0f;
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camShake.cameraTransform = &camera.transform();

        playerManager.distanceFromCenter = 4.0f;
        playerManager.playerOne = &left;
        playerManager.playerTwo = &right;
        playerManager.target = &target;
        playerManager.waves = &waves;
        playerManager.camShake = &camShake;

        // A steady 2 s spawn wait unless a test changes the curves.
        spawnRate.introCurve = Curve::Linear({{0.0f, 2.0f}, {600.0f, 2.0f}});
        // Both keys hold the same value, so the wait stays at 2 seconds wherever the curve is
        // read.
        spawnRate.endCurve = Curve::Linear({{0.0f, 2.0f}, {10.0f, 2.0f}});
        enemyPool.target = &target.transform();
        enemyManager.spawnRate = &spawnRate;
        enemyManager.spawnAngleManager = &angles;
        enemyManager.spawnRanking = Curve::Linear({{0.0f, 0.0f}});
        enemyManager.spawnCap = Curve::Linear({{0.0f, 0.0f}});  // no enemies unless a test asks
        enemyManager.projectilePool = &enemyShots;
        enemyManager.warningSignalPool = &enemySignals;
        enemyManager.enemyPool = &enemyPool;
        enemyManager.waves = &waves;
        enemyManager.camShake = &camShake;

        // The driver gets these two managers, and StartSession() and EndSession() switch it
        // through its running flag.
        driver.enemies = &enemyManager;
        driver.powerups = &powerups;

        powerups.playerManager = &playerManager;
        powerups.enemyManager = &enemyManager;
        powerups.spawnAngleManager = &angles;
        powerups.waves = &waves;
        powerups.camShake = &camShake;
        powerups.spriteCollectionData = &content.atlas;
        powerups.weaponPowerups = &weaponPowerups;
        powerups.healthPowerups = &healthPowerups;
        powerups.weaponSignals = &weaponSignals;
        powerups.healthSignals = &healthSignals;
        // Extra kills by spawn wait: 6 at 1 s, 3 at 2 s, 1 at 3 s (the starting content).
        powerups.weaponSpawnRate = Curve::Linear({{1.0f, 6.0f}, {2.0f, 3.0f}, {3.0f, 1.0f}});
        // Kept different from the 0.1 of a hit wave, so WavesOfTime() can count the two kinds
        // separately.
        powerups.waveTime = 0.5f;
        powerups.waveRadius = 6.0f;
        // Both weapon pickups hand out the same Weapon object. It is set here because
        // MakePickupPool() is shared with the health kind; the cast holds because this pool was
        // filled with WeaponPowerup objects.
        for (Powerup* pickup : weaponPowerups.powerups) static_cast<WeaponPowerup*>(pickup)->weapon = &weapon;
    }
    // The references and the pointers between components lead into this scene's own world, so a
    // copy would share the objects of its source.
    PowerupScene(const PowerupScene&) = delete;
    PowerupScene& operator=(const PowerupScene&) = delete;

    // Creation and first frames.
    void Begin() { world.Step(); }

    // Enemies are shut down before the players are activated and are started again after them, and
    // the powerups follow once both managers are ready. The driver is set running last, from time
    // zero. May be called again after EndSession() without another Begin().
    void StartSession() {
        waves.Activate();
        camShake.Activate();
        enemyManager.Deactivate();
        playerManager.Activate();
        enemyManager.OnSessionStart();
        powerups.Activate();
        driver.sessionTime = 0.0f;
        driver.running = true;
    }

    // The driver stops first, so it does not run the managers while they are being shut down. The
    // powerups go before the enemy and player managers they refer to.
    void EndSession() {
        driver.running = false;
        powerups.Deactivate();
        enemyManager.OnSessionEnd();
        playerManager.DeActivate();
    }

    // --- queries ---
    [[nodiscard]] Powerup* ActivePickup(PoolOfPowerups& pool) const {
        // Gives the first active pickup in pool order, or null. It does not tell whether a second
        // one is out; ActiveCount() does.
        for (Powerup* pickup : pool.powerups) {
            if (pickup->IsActive()) return pickup;
        }
        return nullptr;
    }
    [[nodiscard]] int ActiveCount(const PoolOfPowerups& pool) const {
        int count = 0;
        for (const Powerup* pickup : pool.powerups) count += pickup->IsActive() ? 1 : 0;
        return count;
    }
    // Looks at the sprite and not at IsActive(), so it also finds a pickup that has ended but is
    // still drawn.
    [[nodiscard]] int VisibleCount(const PoolOfPowerups& pool) const {
        int count = 0;
        for (const Powerup* pickup : pool.powerups) count += pickup->mainSprite->IsVisible() ? 1 : 0;
        return count;
    }
    [[nodiscard]] int ActiveSignals(const PoolOfSprites& pool) const { return ActiveMembers(pool); }
    [[nodiscard]] int SoundCount(const std::string& group) const { return world.SoundCount(group); }
    [[nodiscard]] static int BusyCount(const PoolOfPFX& pool) { return ActiveMembers(pool); }
    // The running wave rings with this lifetime.
    [[nodiscard]] int WavesOfTime(float time) const {
        int count = 0;
        // The exact float comparison works when the caller passes the very value the wave was
        // given, such as the same literal or the waveTime field. The && binds tighter than the
        // conditional, so a wave counts 1 only if both tests hold.
        for (const Wave& wave : waves.waves) count += wave.IsActive() && wave.time == time ? 1 : 0;
        return count;
    }
    [[nodiscard]] static float AngleOf(const Powerup& pickup) {
        const Vector3 p = pickup.transform().position();
        // atan2 gives -180 to 180 degrees, while spawn angles are not negative. A pickup straight
        // below the centre comes out as -90 and is turned into 270.
        float degrees = std::atan2(p.y, p.x) * math::kRad2Deg;
        if (degrees < 0.0f) degrees += 360.0f;
        return degrees;
    }

    // --- actions ---
    // Steps until `done` holds, at most `seconds`; true when it came.
    template <typename Done>
    bool StepUntil(Done done, float seconds) {
        return world.StepUntil(done, seconds);
    }

    // A shot of `shooter` placed just short of the pickup and flying into it; steps until it is
    // consumed. False when it was not. It starts far enough out to be seen apart from the pickup
    // first, so the same pooled shot can strike again at once.
    bool Strike(PlayerActor& shooter, const Powerup& pickup) {
        // With no free shot in the pool GetSprite() can give null; dynamic_cast passes null
        // through and the strike reports false.
        auto* shot = dynamic_cast<Projectile*>(shooter.projectilePool->GetSprite());
        if (!shot) return false;
        const Vector3 at = pickup.transform().position();
        // The line from the centre through the pickup gives both the starting offset and the
        // flight, so the pickup must not sit at the centre. For one at (22.5, 0) the shot starts
        // at (19.5, 0) and covers the 3 units in 0.1 seconds at speed 30, well within the limit of
        // 0.5.
        const Vector2 direction = at.XY().Normalized();
        // The destroyed event names the actor that brought the pickup down, so the shot has to
        // carry its shooter.
        shot->actor = &shooter;
        shot->movementVector = direction;
        shot->movementSpeed = 30.0f;
        shot->Activate({at.x - direction.x * 3.0f, at.y - direction.y * 3.0f, 0.0f}, Vector3::Zero());
        // A shot that meets nothing stays in flight past the limit and gives false, which tests
        // use to show that a pickup is out of play.
        return StepUntil([shot] { return !shot->IsActive(); }, 0.5f);
    }

    // The shooter fires its real shot (own or weapon) at a point; steps until the shot is gone.
    bool ShootAt(PlayerActor& shooter, Vector3 point) {
        // Waits out the cooldown. The result is not needed here, because a shot that was refused
        // shows up as inactive after Shoot().
        StepUntil([&shooter] { return shooter.CanShoot(); }, 1.0f);
        const Vector3 muzzle = shooter.GetShootingPosition();
        float degrees = std::atan2(point.y - muzzle.y, point.x - muzzle.x) * math::kRad2Deg;
        // With a negative speed a shot flies opposite to the way it is turned. For a point
        // straight to the left, 180 becomes 360, and the negative speed then carries the shot
        // left.
        if (shooter.GetProjectileSpeed() < 0.0f) degrees += 180.0f;
        // A carried weapon fires from its own pool, so the shot to watch has to come from there.
        PoolOfSprites* pool = shooter.weapon ? shooter.weapon->projectiles : shooter.projectilePool;
        // Fetched before Shoot() to have something to watch. This relies on the pool offering the
        // same sprite again until it is activated; the check after Shoot() confirms that it was
        // the one fired.
        auto* shot = dynamic_cast<Projectile*>(pool->GetSprite());
        if (!shot) return false;
        shooter.Shoot(degrees);
        if (!shot->IsActive()) return false;
        // True means that the shot has ended, not that it hit. Callers look at the enemy or pickup
        // afterwards.
        return StepUntil([shot] { return !shot->IsActive(); }, 4.0f);
    }

    // An enemy shot dropped onto the target from just above it.
    void HurtTarget() {
        auto* shot = dynamic_cast<Projectile*>(enemyShots.GetSprite());
        // Falls from (0, 2) at speed 30 and so reaches the target in the centre within a few
        // frames. The method reports nothing; tests read CurrentHealth() to see that the hit
        // counted.
        shot->movementVector = {0.0f, -1.0f};
        shot->movementSpeed = 30.0f;
        shot->Activate({0.0f, 2.0f, 0.0f}, Vector3::Zero());
        StepUntil([shot] { return !shot->IsActive(); }, 0.5f);
    }

private:
    // The renderer and the animation are added before T, so they are already on the object when
    // the actor component arrives. A null parent leaves the object at the top level.
    template <typename T>
    T& MakeActor(const std::string& name, GameObject* parent) {
        GameObject& object = world.Create(name, parent);
        object.AddComponent<MeshRenderer>();
        object.AddComponent<SkeletonAnimation>().skeletonDataAsset = &content.skeleton;
        return object.AddComponent<T>();
    }

    // Runs inside the initialiser list, so playerManager must already exist. The health points are
    // set before the first step, and the hurtbox takes Enemy shots.
    PlayerTarget& MakeTarget(int healthPoints) {
        PlayerTarget& body = MakeActor<PlayerTarget>("target", &playerManager.gameObject());
        body.gameObject().AddComponent<Health>().healthPoints = healthPoints;
        body.hurtbox = &AddHurtbox(world, body.gameObject(), ProjectileType_t::Enemy);
        body.hitSFX = "targetHit";
        body.healSFX = "targetHeal";
        body.killSFX = "targetKill";
        return body;
    }

    // The sign of speed gives the side: playerOne gets -12 and fires left, playerTwo gets 12 and
    // fires right. Each has its own pool of four shots, and the muzzle is a child object so that
    // it moves with the shooter.
    PlayerActor& MakeShooter(const std::string& name, float speed) {
        PlayerActor& shooter = MakeActor<PlayerActor>(name, &playerManager.gameObject());
        shooter.gameObject().SetLayer("Player");
        shooter.gameObject().AddComponent<BoxCollider2D>().size = {1.6f, 2.4f};
        shooter.projectileShootingPosition =
            &world.Create(name + "_muzzle", &shooter.gameObject()).transform();
        shooter.projectileSpeed = speed;
        shooter.projectilePool = &MakeShotPool(world, name + "_shots", ProjectileType_t::Player, 4);
        shooter.shootSFX = "shoot";
        return shooter;
    }

    // The weapon has its own shot pool, sound group and cooldown, so its shots can be told from
    // the shooter's own.
    Weapon& MakeWeapon() {
        Weapon& rapid = world.Create("rapid").AddComponent<Weapon>();
        rapid.projectiles = &MakeShotPool(world, "rapid_shots", ProjectileType_t::Player, 4);
        rapid.icon = "rapid";
        rapid.sfxGroup = "weaponShot";
        rapid.cooldown = 0.05f;
        rapid.weaponTime = kWeaponTime;
        rapid.speed = 26.0f;
        return rapid;
    }

    // One health point lets a single Player shot bring an enemy down, which keeps a kill count
    // equal to the shots that hit.
    PoolOfEnemies& MakeEnemyPool() {
        PoolOfEnemies& pool = world.Create("enemyPool").AddComponent<PoolOfEnemies>();
        for (int i = 0; i < kEnemies; ++i) {
            const std::string name = "enemy_" + std::to_string(i);
            Enemy& enemy = MakeActor<Enemy>(name, nullptr);
            enemy.gameObject().AddComponent<Health>().healthPoints = 1;
            enemy.hurtbox = &AddHurtbox(world, enemy.gameObject(), ProjectileType_t::Player);
            enemy.projectileShootingPosition =
                &world.Create(name + "_muzzle", &enemy.gameObject()).transform();
            enemy.shootDelay = 1000.0f;  // they never get to fire
            enemy.shootRandomRange = 0.0f;
            enemy.aggressiveDelay = 1000.0f;
            enemy.hitSFX = "enemyHit";
            enemy.killSFX = "enemyKill";
            pool.enemies.push_back(&enemy);
        }
        return pool;
    }

    // T is the concrete pickup kind, while the pool stores base pointers. Collider, Health and
    // Hurtbox go onto the object before T so that they are there when it is added. Both kinds
    // share the two effect pools, so BusyCount() on them does not tell which kind raised an
    // effect.
    template <typename T>
    PoolOfPowerups& MakePickupPool(const std::string& name, const char* icon) {
        PoolOfPowerups& pool = world.Create(name).AddComponent<PoolOfPowerups>();
        for (int i = 0; i < kPickupsPerKind; ++i) {
            const std::string pickupName = name + "_" + std::to_string(i);
            GameObject& object = world.Create(pickupName, &pool.gameObject());
            object.AddComponent<BoxCollider2D>().size = {2.4f, 2.4f};
            object.AddComponent<Health>().healthPoints = kPickupHealth;
            // The shot pools of both shooters and of the weapon are made with the Player type, so
            // all three can hurt a pickup.
            object.AddComponent<Hurtbox>().hurtByType = ProjectileType_t::Player;
            T& pickup = object.AddComponent<T>();
            pickup.mainSprite = &world.Create(pickupName + "_body", &object).AddComponent<Sprite>();
            pickup.iconSprite = &world.Create(pickupName + "_icon", &object).AddComponent<Sprite>();
            pickup.iconName = icon;
            pickup.hitPfx = &hitPfx;
            pickup.destroyedPfx = &destroyedPfx;
            pickup.hitSfx = "powerupHit";
            pickup.destroyedSfx = "powerupDestroyed";
            pool.powerups.push_back(&pickup);
        }
        return pool;
    }
};

}  // namespace twintilt::testing
