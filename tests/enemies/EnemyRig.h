#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "combat/Gyro.h"
#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "core/MathUtil.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/Gibber.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTeleport.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/Rate.h"
#include "enemies/SpawnAngleManager.h"
#include "enemies/WarningSignal.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/SoundEffects.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "support/CharacterParts.h"
#include "support/ScenePools.h"
#include "support/SessionDriver.h"
#include "support/StandInSounds.h"
#include "support/TestWorld.h"
#include "support/VibrationFront.h"

namespace twintilt::testing {

// Records every shot of the actors it listens to, with the frame it happened in.
class ShotRecorder : public Object {
public:
    struct Shot {
        long frame = 0;
        Object* shooter = nullptr;
        Vector3 position;
        Projectile* projectile = nullptr;
        Vector2 direction;  // the projectile's movement vector when fired
    };

    explicit ShotRecorder(const Time& clock) : time(&clock) {}
    void Listen(ShootingActor& actor) { actor.OnShot.Subscribe<&ShotRecorder::OnShot>(this); }

    std::vector<Shot> shots;

private:
    void OnShot(Object* sender, const ShootingEventArgs* e) {
        shots.push_back({time->frameCount(), sender, e->shootingPosition, e->projectile,
                         e->projectile ? e->projectile->movementVector : Vector2{}});
    }

    const Time* time;
};

// The enemies' side of the game scene and the parts of the player rig they touch: the session
// driver, the camera pivot rolled by the gyro (its camera carries the wave effect), the camera
// shake, the particle pools, the blood splatter, the target body at the centre, the two shooters
// at -4 and +4 with their own shots, the spawn angles, the spawn rate, the enemy projectile and
// warning-signal pools and the enemy manager. Add enemies with MakeEnemy<T>() before the first
// Step(); the first Step() runs creation (the manager then parks every enemy).
class EnemyRig {
public:
    static constexpr int kEnemyShots = 24;
    static constexpr int kSignals = 16;  // more than enemies can keep in flight
    static constexpr int kPlayerShots = 12;

    EnemyRig() {
        world.engine.sfx.SetGroups(SoundGroups());
        world.Create("Gibs").tag = "Gibs";
        LayerTable& layers = world.scene.layers();
        layers.SetMeets("Hitbox", "Hurtbox", true);
        layers.SetMeets("Player", "Hurtbox", true);

        atlas.name = "characters";
        for (const char* frame : {"gib_arm", "gib_leg", "gib_head", "gib_hand", "gib_foot", "gib_eye"}) {
            atlas.frames.push_back({frame, {0.5f, 0.5f}});
        }
        skeleton.name = "character";
        skeleton.atlas = &atlas;
        skeleton.clips = {{"idle", 1.2f, {}},  {"shot", 0.2f, {}},  {"block", 0.45f, {}},
                          {"idle3", 1.2f, {}}, {"hit3", 0.4f, {}},  {"idle2", 1.2f, {}},
                          {"hit2", 0.4f, {}},  {"idle1", 1.2f, {}}, {"heal2", 0.5f, {}}};

        driver = &world.Create("sessionDriver").AddComponent<SessionDriver>();
        GameObject& pivot = world.Create("cameraPivot");
        pivot.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &world.Create("camera", &pivot).AddComponent<Camera>();
        camera->orthographicSize = 14.0f;
        waves = &camera->gameObject().AddComponent<WaveEffect>();
        camShake = &world.Create("camShake").AddComponent<CamShakeManager>();
        camShake->cameraTransform = &camera->transform();
        gyro = &world.Create("gyro").AddComponent<Gyro>();
        gyro->cameraTransform = &pivot.transform();
        bloodPfx = &MakePfxPool(world, "bloodPfx", 4);
        explosionPfx = &MakePfxPool(world, "explosionPfx", 4);
        hitPfx = &MakePfxPool(world, "hitPfx", 6);
        bloodSplatter = &MakeBloodSplatter(world, 6);
        bloodPool = bloodSplatter->bloodPool;
        target = &MakeTarget();
        left = &MakeShooter("playerOne", -4.0f, -12.0f);
        right = &MakeShooter("playerTwo", 4.0f, 12.0f);

        angles = &world.Create("spawnAngles").AddComponent<SpawnAngleManager>();
        rate = &world.Create("spawnRate").AddComponent<Rate>();
        projectiles =
            &MakeShotPool(world, "enemyShots", ProjectileType_t::Enemy, kEnemyShots, {.hurtByPlayer = true});
        signals = &MakeSignalPool(world, "warningSignals", kSignals, "signal");
        GameObject& enemies = world.Create("enemies");
        pool = &enemies.AddComponent<PoolOfEnemies>();
        pool->target = &target->transform();
        manager = &world.Create("enemyManager").AddComponent<EnemyManager>();
        manager->spawnRate = rate;
        manager->spawnAngleManager = angles;
        manager->gyro = gyro;
        manager->projectilePool = projectiles;
        manager->warningSignalPool = signals;
        manager->enemyPool = pool;
        manager->waves = waves;
        manager->camShake = camShake;
        manager->bloodSplatter = bloodSplatter;
        manager->bloodPfxPool = bloodPfx;
        manager->explosionPfxPool = explosionPfx;
        manager->projectileHitPfxPool = hitPfx;
        driver->enemies = manager;
    }
    EnemyRig(const EnemyRig&) = delete;
    EnemyRig& operator=(const EnemyRig&) = delete;

    // An enemy of kind T in the pool: health, a hurtbox child hurt by player shots, a muzzle child at
    // (1, 0.5), an aggression marker child, and a glow child for teleporting enemies. Shoots at
    // 7 units per second with no shot cooldown, so the shot delay alone spaces its shots.
    template <typename T>
    T& MakeEnemy(const std::string& name, int healthPoints = 2, int rank = 0) {
        GameObject& object = world.Create(name, &pool->gameObject());
        object.AddComponent<MeshRenderer>();
        object.AddComponent<SkeletonAnimation>().skeletonDataAsset = &skeleton;
        object.AddComponent<Gibber>().prefix = "gib";
        object.AddComponent<Health>().healthPoints = healthPoints;
        T& enemy = object.AddComponent<T>();
        enemy.hurtbox = &AddHurtbox(world, object, ProjectileType_t::Player);
        GameObject& muzzle = world.Create(name + "_muzzle", &object);
        muzzle.transform().localPosition = {1.0f, 0.5f, 0.0f};
        enemy.projectileShootingPosition = &muzzle.transform();
        enemy.aggressiveSignal = &world.Create(name + "_aggressive", &object).AddComponent<Sprite>();
        if constexpr (std::is_base_of_v<EnemyTeleport, T>) {
            enemy.glowRenderer = &world.Create(name + "_glow", &object).AddComponent<Sprite>();
        }
        enemy.spawnRank = rank;
        TuneEnemyAsContent(enemy);
        pool->enemies.push_back(&enemy);
        return enemy;
    }

    // Places the enemy on the spawn circle at `angle` and starts it, as the tutorial does.
    void SpawnAt(Enemy& enemy, int angle) {
        const Vector3 position = manager->GetSpawnPosition(angle);
        enemy.transform().SetPosition(position);
        enemy.spawnAngle = angle;
        enemy.Spawn(position);
    }

    // Steps until the enemy has reached its circle (at most `seconds`).
    bool WalkIn(const Enemy& enemy, float seconds = 3.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds / world.device.frameTime) + 1; ++frame) {
            if (enemy.IsInPosition()) return true;
            world.Step();
        }
        return enemy.IsInPosition();
    }

    // A player shot from `shooter` (or from nobody) placed just outside the enemy's hurtbox, at a
    // speed that brings it onto the enemy's centre in the next frame.
    Projectile& ShootAt(const Enemy& enemy, int hitPoints, ShootingActor* shooter) {
        Projectile* shot = nullptr;
        for (PooledSprite* member : left->projectilePool->pooledSprites) {
            if (!member->IsActive()) shot = static_cast<Projectile*>(member);
        }
        const Vector3 at = enemy.transform().position();
        shot->hitPoints = hitPoints;
        shot->movementVector = {1.0f, 0.0f};
        shot->movementSpeed = 1.5f / world.device.frameTime;
        shot->Activate(at - Vector3{1.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        shot->actor = shooter;
        return *shot;
    }

    [[nodiscard]] int SoundCount(const std::string& group) const { return world.SoundCount(group); }
    [[nodiscard]] int VibrationCount(int milliseconds) const {
        int count = 0;
        for (int vibration : world.device.vibrations) count += vibration == milliseconds ? 1 : 0;
        return count;
    }
    [[nodiscard]] int ActiveSignals() const { return ActiveMembers(*signals); }
    [[nodiscard]] int ActiveEnemyShots() const { return ActiveMembers(*projectiles); }
    [[nodiscard]] static int ActivePfx(const PoolOfPFX& pfxPool) { return ActiveMembers(pfxPool); }
    [[nodiscard]] int ActiveSplats() const { return ActiveMembers(*bloodPool); }
    // Polar angle of a point in degrees, in [0, 360).
    [[nodiscard]] static float AngleOf(Vector3 point) {
        const float degrees = std::atan2(point.y, point.x) * math::kRad2Deg;
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }
    // Draws every free angle but `keep` (which stays free); returns what was drawn.
    std::vector<int> DrawAllBut(const std::vector<int>& keep) {
        std::vector<int> drawn;
        for (std::vector<int>* side : {&angles->spawnAnglesLeft, &angles->spawnAnglesRight}) {
            std::vector<int> kept;
            for (int angle : *side) {
                (std::find(keep.begin(), keep.end(), angle) == keep.end() ? drawn : kept).push_back(angle);
            }
            *side = kept;
        }
        return drawn;
    }

    static std::vector<SoundGroup> SoundGroups() {
        return StandInSounds({"enemyShoot", "enemyHit", "enemyKill", "shoot", "projectileHit", "playerBlock",
                              "targetHit", "targetKill"});
    }

    SpriteCollection atlas;
    SkeletonData skeleton;
    TestWorld world;
    VibrationFront vibrationFront{world.engine};
    SessionDriver* driver = nullptr;
    Camera* camera = nullptr;
    WaveEffect* waves = nullptr;
    CamShakeManager* camShake = nullptr;
    Gyro* gyro = nullptr;
    PoolOfPFX* bloodPfx = nullptr;
    PoolOfPFX* explosionPfx = nullptr;
    PoolOfPFX* hitPfx = nullptr;
    PoolOfSprites* bloodPool = nullptr;
    BloodSplatter* bloodSplatter = nullptr;
    PlayerTarget* target = nullptr;
    PlayerActor* left = nullptr;
    PlayerActor* right = nullptr;
    SpawnAngleManager* angles = nullptr;
    Rate* rate = nullptr;
    PoolOfSprites* projectiles = nullptr;
    PoolOfSprites* signals = nullptr;
    PoolOfEnemies* pool = nullptr;
    EnemyManager* manager = nullptr;

private:
    PlayerTarget& MakeTarget() {
        GameObject& object = world.Create("target");
        object.AddComponent<MeshRenderer>();
        object.AddComponent<SkeletonAnimation>().skeletonDataAsset = &skeleton;
        object.AddComponent<Gibber>().prefix = "gib";
        object.AddComponent<Health>().healthPoints = 3;
        PlayerTarget& body = object.AddComponent<PlayerTarget>();
        body.hurtbox = &AddHurtbox(world, object, ProjectileType_t::Enemy);
        body.hitSFX = "targetHit";
        body.killSFX = "targetKill";
        return body;
    }

    PlayerActor& MakeShooter(const std::string& name, float x, float speed) {
        GameObject& object = world.Create(name);
        object.transform().SetPosition({x, 0.0f, 0.0f});
        object.AddComponent<MeshRenderer>();
        object.AddComponent<SkeletonAnimation>().skeletonDataAsset = &skeleton;
        object.AddComponent<Gibber>().prefix = "gib";
        object.AddComponent<BoxCollider2D>().size = {1.6f, 2.4f};
        PlayerActor& shooter = object.AddComponent<PlayerActor>();
        object.SetLayer("Player");
        shooter.projectileShootingPosition = &world.Create(name + "_muzzle", &object).transform();
        shooter.projectileSpeed = speed;
        shooter.projectilePool =
            &MakeShotPool(world, name + "_shots", ProjectileType_t::Player, kPlayerShots);
        shooter.shootSFX = "shoot";
        shooter.blockProjectileType = ProjectileType_t::Player;
        return shooter;
    }
};

// A kind the manager has no cap for.
class EnemyOddity : public Enemy {};

}  // namespace twintilt::testing
