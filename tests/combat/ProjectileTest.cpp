/*
 * Flies single projectiles through an otherwise almost empty world and checks how they move, leave
 * the arena, hit one another and disappear. The fixture creates one player shot and two enemy
 * shots, hides them after their first frame and gives them a shared burst pool, so a test launches
 * just what it needs. Wave and shake effects stay unset unless a test assigns them. The tests
 * separate three ways to vanish: a bare hide, leaving the arena with a burst, and being consumed
 * with a burst and a vibration.
 */
#include <gtest/gtest.h>

#include "combat/Projectile.h"
#include "combat/ShootingActor.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "enemies/WarningSignal.h"
#include "platform/Camera.h"
#include "platform/ParticleSystem.h"
#include "support/CombatRig.h"

namespace twintilt::testing {
namespace {

struct HitRecorder : Object {
    int hits = 0;
    void OnProjectileHit(Object* /*sender*/, const ShootingEventArgs* args) {
        ++hits;
        // The event counts a hit for the shooter but carries no projectile.
        EXPECT_EQ(args->projectile, nullptr);
    }
};

class ProjectileTest : public ::testing::Test {
protected:
    CombatWorld combat;
    TestWorld& world = combat.world;
    // The initialisers use world, combat and earlier members, so the order here has to stay: the
    // wave effect sits on the camera's object, and the shots come from the combat world.
    Camera& camera = world.Create("camera").AddComponent<Camera>();
    WaveEffect& waves = camera.gameObject().AddComponent<WaveEffect>();
    CamShakeManager& camShake = world.Create("camShake").AddComponent<CamShakeManager>();
    PoolOfPFX& burstPool = world.Create("bursts").AddComponent<PoolOfPFX>();
    Projectile& playerShot = combat.MakeProjectile("playerShot", ProjectileType_t::Player, nullptr, false);
    Projectile& enemyShot = combat.MakeProjectile("enemyShot", ProjectileType_t::Enemy, nullptr, true);
    Projectile& secondEnemyShot =
        combat.MakeProjectile("secondEnemyShot", ProjectileType_t::Enemy, nullptr, true);
    ShootingActor& shooter = combat.MakeActor<ShootingActor>("shooter");

    void SetUp() override {
        // Wave sizes are divided by this value, which is where the 14 in the expected sizes comes
        // from.
        camera.orthographicSize = 14.0f;
        camShake.cameraTransform = &camera.transform();
        // The pool gets a single burst, so Burst() can read member 0 without searching for the one
        // in use.
        GameObject& burst = world.Create("burst", &burstPool.gameObject());
        burst.AddComponent<ParticleSystem>();
        burstPool.pfx.push_back(&burst.AddComponent<PFX>());
        world.Step();
        // The shots get a frame to start up before they are hidden. Hiding them keeps unused shots
        // from colliding in tests that do not launch them.
        for (Projectile* shot : {&playerShot, &enemyShot, &secondEnemyShot}) {
            shot->DeActivate();
            shot->hitPfx = &burstPool;
        }
        waves.Activate();
        camShake.Activate();
    }

    // Direction and speed are set before Activate, so the first frame of flight already uses them.
    // The direction need not have length 1.
    static void Launch(Projectile& shot, Vector3 position, Vector2 direction, float speed) {
        shot.movementVector = direction;
        shot.movementSpeed = speed;
        shot.Activate(position, {});
    }

    [[nodiscard]] const PFX& Burst() const { return *burstPool.pfx[0]; }
};

TEST_F(ProjectileTest, LeavesPastTheArenaLimitWithoutVibrationButWithItsBurst) {
    // A frame of 0.02 s at speed 10 moves the shot 0.2 units, from 39.9 to 40.1 and just past the
    // limit of 40. The burst appears where the shot ended up and takes the colour of its glow.
    world.device.frameTime = 0.02f;
    playerShot.glow->color = {0.2f, 0.4f, 0.6f, 1.0f};
    Launch(playerShot, {39.9f, 0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
    world.Step();
    EXPECT_NEAR(playerShot.transform().position().x, 40.1f, 1e-4f);
    EXPECT_FALSE(playerShot.IsActive());
    EXPECT_FALSE(playerShot.CanDoDamage());
    EXPECT_TRUE(world.device.vibrations.empty());
    EXPECT_TRUE(Burst().IsActive());
    EXPECT_NEAR(Burst().transform().position().x, 40.1f, 1e-4f);
    EXPECT_FLOAT_EQ(Burst().gameObject().GetComponent<ParticleSystem>()->startColor.b, 0.6f);
}

TEST_F(ProjectileTest, StaysInsideUpToTheLimitOnEitherAxis) {
    // At 60 units per second one frame is one unit. The first takes the shot to exactly 40, which
    // still counts as inside, and the second to 41.
    Launch(playerShot, {0.0f, 39.0f, 0.0f}, {0.0f, 1.0f}, 60.0f);
    world.Step();
    EXPECT_TRUE(playerShot.IsActive());
    EXPECT_FLOAT_EQ(playerShot.transform().position().y, 40.0f);
    world.Step();
    EXPECT_FALSE(playerShot.IsActive());
}

TEST_F(ProjectileTest, FliesAlongTheNormalisedVector) {
    // The vector (3, 4) has length 5 and becomes (0.6, 0.8). At speed 5 that is 3 units across and
    // 4 up in one second; without the scaling the shot would go five times as far.
    Launch(playerShot, {}, {3.0f, 4.0f}, 5.0f);
    // A zero vector has no direction to scale. The shot must stay where it is, keep its depth of 2
    // and remain active.
    Launch(enemyShot, {10.0f, 10.0f, 2.0f}, {0.0f, 0.0f}, 5.0f);
    world.StepSeconds(1.0f);
    EXPECT_NEAR(playerShot.transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(playerShot.transform().position().y, 4.0f, 1e-3f);
    EXPECT_EQ(enemyShot.transform().position(), (Vector3{10.0f, 10.0f, 2.0f}));
    EXPECT_TRUE(enemyShot.IsActive());
}

TEST_F(ProjectileTest, ActivationTintsAndShowsTheGlowAndDeActivateIsABareHide) {
    playerShot.Activate({1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_TRUE(playerShot.glow->enabled);
    EXPECT_FLOAT_EQ(playerShot.glow->color.a, 0.5f);
    EXPECT_NEAR(playerShot.transform().eulerAngles().z, 30.0f, 1e-3f);

    // A bare hide switches off glow and collider but gives no burst and no vibration, which makes
    // it usable for setting up a shot quietly.
    playerShot.DeActivate();
    EXPECT_FALSE(playerShot.glow->enabled);
    EXPECT_FALSE(playerShot.gameObject().GetComponent<BoxCollider2D>()->enabled);
    EXPECT_FALSE(Burst().IsActive());
    EXPECT_TRUE(world.device.vibrations.empty());
}

TEST_F(ProjectileTest, ConsumingVibratesAndTakesDownItsWarningSignal) {
    GameObject& signalObject = world.Create("signal");
    signalObject.AddComponent<Sprite>();
    WarningSignal& signal = signalObject.AddComponent<WarningSignal>();
    signal.back = &world.Create("back", &signalObject).AddComponent<Sprite>();
    world.Step();
    // The signal has to be active beforehand, or its being inactive at the end would prove
    // nothing.
    signal.Activate({}, {});
    Launch(enemyShot, {5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f}, 7.0f);
    enemyShot.warningSignal = &signal;

    // Passing true asks for the vibration of 50 that a shot leaving the arena does not give.
    enemyShot.DeactivateProjectile(true);

    EXPECT_FALSE(enemyShot.IsActive());
    // The link is cut at once, while the signal gets half a second to disappear by itself. A
    // reused shot therefore starts without an old signal.
    EXPECT_EQ(enemyShot.warningSignal, nullptr);
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{50}));
    EXPECT_TRUE(Burst().IsActive());
    world.StepSeconds(0.5f);
    EXPECT_FALSE(signal.IsActive());
}

TEST_F(ProjectileTest, PlayerShotDestroysAnEnemyShotWithEffectsAndCreditsItsShooter) {
    HitRecorder recorder;
    shooter.OnProjectileHit.Subscribe<&HitRecorder::OnProjectileHit>(&recorder);
    playerShot.actor = &shooter;
    // Only the player shot is given effects, so the single wave and the shake below must come from
    // it.
    playerShot.waves = &waves;
    playerShot.camShake = &camShake;
    Launch(enemyShot, {3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f}, 6.0f);
    Launch(playerShot, {-3.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f);

    // The shots start 6 units apart and close at 12 units per second, so they meet within 30
    // frames. The limit of 60 keeps a missed contact from looping forever.
    for (int frame = 0; frame < 60 && enemyShot.IsActive(); ++frame) world.Step();

    EXPECT_FALSE(playerShot.IsActive());
    EXPECT_FALSE(enemyShot.IsActive());
    EXPECT_EQ(combat.SoundCount("projectileHit"), 1);
    EXPECT_EQ(recorder.hits, 1);
    // Both shots are consumed and vibrate, one entry each, but the hit makes one sound, one wave
    // and one credit for the shooter.
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{50, 50}));
    ASSERT_TRUE(waves.waves[0].IsActive());
    EXPECT_NEAR(waves.waves[0].position.x, playerShot.transform().position().x, 1e-5f);
    // A wave size of 0.5 divided by the camera's 14 gives about 0.036.
    EXPECT_NEAR(waves.waves[0].size, 0.5f / 14.0f, 1e-6f);
    EXPECT_FALSE(waves.waves[1].IsActive());
    EXPECT_TRUE(camShake.currentShake.IsBouncing());
    EXPECT_EQ(camShake.currentShake.bounces, 5);
    EXPECT_EQ(camShake.currentShake.priority, 0);
}

TEST_F(ProjectileTest, UnbreakableShotFliesOnThroughEveryEnemyShot) {
    playerShot.canBeDestroyedByOtherProjectiles = false;
    // The enemy shots stand still at x = 2 and x = 6. The player shot covers 12 units from -2 to
    // 10, so it passes both within the second.
    Launch(enemyShot, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f);
    Launch(secondEnemyShot, {6.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f);
    Launch(playerShot, {-2.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 12.0f);

    world.StepSeconds(1.0f);

    EXPECT_TRUE(playerShot.IsActive());
    // The first contact must not use up the ability to do damage, or the second enemy shot would
    // survive.
    EXPECT_TRUE(playerShot.CanDoDamage());
    EXPECT_FALSE(enemyShot.IsActive());
    EXPECT_FALSE(secondEnemyShot.IsActive());
    EXPECT_EQ(combat.SoundCount("projectileHit"), 2);
}

TEST_F(ProjectileTest, ShotsOfTheSameSidePassThroughEachOther) {
    // In one second the two swap sides, moving from -2 to 4 and from 2 to -4, so they must have
    // crossed.
    Launch(enemyShot, {-2.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f);
    Launch(secondEnemyShot, {2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f}, 6.0f);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(enemyShot.IsActive());
    EXPECT_TRUE(secondEnemyShot.IsActive());
    EXPECT_EQ(combat.SoundCount("projectileHit"), 0);
}

TEST_F(ProjectileTest, WaveWithoutShakeAndNoWaveMeansNoShake) {
    // With a wave but no shake manager assigned, the hit shows the wave alone.
    playerShot.waves = &waves;
    Launch(enemyShot, {1.0f, 0.0f, 0.0f}, {}, 0.0f);
    Launch(playerShot, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f);
    for (int frame = 0; frame < 60 && enemyShot.IsActive(); ++frame) world.Step();
    EXPECT_FALSE(enemyShot.IsActive());
    EXPECT_TRUE(waves.waves[0].IsActive());
    EXPECT_FALSE(camShake.currentShake.IsBouncing());

    // Now the other way round: the shake manager is set but there is no wave. The shake goes with
    // the wave, so the camera stays still although the hit itself takes place.
    playerShot.waves = nullptr;
    playerShot.camShake = &camShake;
    Launch(secondEnemyShot, {1.0f, 0.0f, 0.0f}, {}, 0.0f);
    Launch(playerShot, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(secondEnemyShot.IsActive());
    EXPECT_FALSE(camShake.currentShake.IsBouncing());
}

}  // namespace
}  // namespace twintilt::testing
