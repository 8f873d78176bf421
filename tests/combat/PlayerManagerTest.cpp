/*
 * Runs the player side as a whole: the manager that places the shooters, passes input to them,
 * turns them with the device and ends the game when the target dies. The fixture starts the
 * surrounding effects and the gyro but leaves the manager inactive, because activation is itself
 * under test. A session is opened with Activate, and touches count once CanStartShooting has been
 * called. The death of the target then runs the whole game over sequence inside the Kill call, so
 * its effects can be checked without another frame.
 */
#include <gtest/gtest.h>

#include "combat/Weapon.h"
#include "support/PlayerRig.h"

namespace twintilt::testing {
namespace {

// Keeps the sender of the latest event, so a test can check that the manager reports the game over
// in its own name and does not pass on the target.
struct GameOverRecorder : Object {
    int gameOvers = 0;
    Object* sender = nullptr;
    void OnGameOver(Object* from, const GameOverEventArgs* args) {
        EXPECT_NE(args, nullptr);
        ++gameOvers;
        sender = from;
    }
};

class PlayerManagerTest : public ::testing::Test {
protected:
    // The declaration order is the build order: the rig needs the combat world, and the manager
    // reference needs the rig.
    CombatWorld combat;
    TestWorld& world = combat.world;
    PlayerRig rig{combat};
    PlayerManager& manager = rig.manager;
    GameOverRecorder recorder;

    void SetUp() override {
        manager.OnGameOver.Subscribe<&GameOverRecorder::OnGameOver>(&recorder);
        // These frames let the manager do its wiring, which one test checks without stepping any
        // further.
        world.Step(2);
        rig.waves.Activate();
        rig.camShake.Activate();
        rig.gyro.Activate(true);
    }

    [[nodiscard]] static Projectile& Member(PoolOfSprites& pool, int index) {
        return *static_cast<Projectile*>(pool.pooledSprites[static_cast<std::size_t>(index)]);
    }
    [[nodiscard]] int ActiveSplats() const { return ActiveMembers(*rig.bloodSplatter.bloodPool); }
    [[nodiscard]] int ActiveBursts() const { return ActiveMembers(rig.explosionPfx); }
    // The shot is fired in the frame that sees the touch begin. The end of the touch is queued
    // without a step, so it is handled in the next frame the test runs. An x of 1800 belongs to
    // the right shooter and 100 to the left.
    void TapAt(float x) {
        world.Touch(0, TouchPhase::Began, x, 300.0f);
        world.Step();
        world.Touch(0, TouchPhase::Ended, x, 300.0f);
    }
};

// Both shooters receive the wave and shake effects, and their three own projectiles also receive
// the pool of hit bursts.
TEST_F(PlayerManagerTest, FirstFrameWiresOnlyTheShootersOwnProjectiles) {
    Weapon& weapon = world.Create("rapid").AddComponent<Weapon>();
    weapon.projectiles = &combat.MakePool("rapidShots", ProjectileType_t::Player, 1, false);
    for (PlayerActor* shooter : {&rig.left, &rig.right}) {
        EXPECT_EQ(shooter->waves, &rig.waves);
        EXPECT_EQ(shooter->camShake, &rig.camShake);
        for (int i = 0; i < 3; ++i) {
            Projectile& shot = Member(*shooter->projectilePool, i);
            EXPECT_EQ(shot.waves, &rig.waves);
            EXPECT_EQ(shot.camShake, &rig.camShake);
            EXPECT_EQ(shot.hitPfx, &rig.hitPfx);
        }
    }
    EXPECT_EQ(rig.target.camShake, &rig.camShake);
    EXPECT_EQ(Member(*weapon.projectiles, 0).waves, nullptr);
}

TEST_F(PlayerManagerTest, ActivatePlacesTheRigAndHidesTheWeaponDisplays) {
    // The display is opened first, so that the zero scale and the disabled gauge below can be
    // credited to Activate.
    rig.right.weaponUI->Show("rapid", Color::White());
    world.StepSeconds(1.0f);
    // The offset becomes the y position of both shooters, while x stays at -4 and 4.
    manager.heightOffset = 1.5f;
    manager.Activate();
    world.Step();

    EXPECT_EQ(rig.left.transform().position(), (Vector3{-4.0f, 1.5f, 0.0f}));
    EXPECT_EQ(rig.right.transform().position(), (Vector3{4.0f, 1.5f, 0.0f}));
    for (PlayerActor* shooter : {&rig.left, &rig.right}) {
        EXPECT_TRUE(shooter->IsActive());
        EXPECT_EQ(shooter->gameObject().GetComponent<SkeletonAnimation>()->AnimationName(), "idle");
        EXPECT_FLOAT_EQ(shooter->weaponUI->transform().localScale.x, 0.0f);
        EXPECT_FALSE(shooter->weaponUI->gaugeRenderer->enabled);
    }
    EXPECT_TRUE(rig.target.IsActive());
    EXPECT_EQ(rig.target.CurrentHealth(), 3);
    EXPECT_TRUE(rig.target.hurtbox->IsActive());
}

TEST_F(PlayerManagerTest, TouchesFireTheirSideOnlyWhileShootingIsOpen) {
    manager.Activate();
    world.Step();
    // The session is active but shooting has not been opened yet, so this tap must have no effect.
    TapAt(1800.0f);
    EXPECT_FALSE(Member(*rig.right.projectilePool, 0).IsActive());

    // A debug angle is applied for one frame and then cleared. The shot is compared with whatever
    // z angle the gyro holds at that moment, because it has to leave along the tilted rig.
    rig.gyro.debugEulerAngles = {0.0f, 0.0f, 0.5f};
    world.Step();
    rig.gyro.debugEulerAngles = {};
    manager.CanStartShooting();
    TapAt(1800.0f);
    Projectile& rightShot = Member(*rig.right.projectilePool, 0);
    ASSERT_TRUE(rightShot.IsActive());
    EXPECT_FLOAT_EQ(rightShot.movementSpeed, 12.0f);
    EXPECT_NEAR(rightShot.transform().eulerAngles().z, rig.gyro.eulerAngles.z, 1e-3f);
    EXPECT_FALSE(Member(*rig.left.projectilePool, 0).IsActive());

    TapAt(100.0f);
    EXPECT_TRUE(Member(*rig.left.projectilePool, 0).IsActive());
    EXPECT_FLOAT_EQ(Member(*rig.left.projectilePool, 0).movementSpeed, -12.0f);

    manager.StopShooting();
    // Half a second lets any cooldown pass, so the closed gate is the one thing left to stop the
    // tap. The first shot is still in flight, about 6 units on, which is why the next one comes
    // from member 1.
    world.StepSeconds(0.5f);
    TapAt(1800.0f);
    EXPECT_FALSE(Member(*rig.right.projectilePool, 1).IsActive());
    manager.ResumeShooting();
    TapAt(1800.0f);
    EXPECT_TRUE(Member(*rig.right.projectilePool, 1).IsActive());
}

TEST_F(PlayerManagerTest, RigTurnsWithTheGyroUntilDeactivated) {
    manager.Activate();
    manager.CanStartShooting();
    // Gravity pointing sideways stands for a device turned on its edge. Five frames must bring the
    // angle past 30 degrees, with the manager's rotation equal to that of the gyro.
    world.device.gravity = {-1.0f, 0.0f, 0.0f};
    world.Step(5);
    EXPECT_GT(rig.gyro.eulerAngles.z, 30.0f);
    EXPECT_TRUE(
        manager.transform().rotation().ApproximatelyEquals(Quaternion::Euler(rig.gyro.eulerAngles), 1e-4f));

    // The device is still tilted, so the return to the identity rotation comes from the
    // deactivation. The shooters remain active, but taps no longer reach them.
    manager.DeActivate();
    world.Step(5);
    EXPECT_TRUE(manager.transform().rotation().ApproximatelyEquals(Quaternion::Identity()));
    EXPECT_TRUE(rig.left.IsActive());
    TapAt(1800.0f);
    EXPECT_FALSE(Member(*rig.right.projectilePool, 0).IsActive());
}

TEST_F(PlayerManagerTest, OneDeathRunsOneGameOverSequenceAfterManySessions) {
    // A handler left behind by an earlier session would run again at the death. With three
    // finished sessions and a fourth one open, that would give up to four game overs, eight
    // requested explosions and four vibrations.
    for (int session = 0; session < 3; ++session) {
        manager.Activate();
        manager.CanStartShooting();
        world.Step();
        manager.DeActivate();
    }
    manager.Activate();
    world.Step();

    rig.target.Kill();

    EXPECT_EQ(recorder.gameOvers, 1);
    EXPECT_EQ(recorder.sender, &manager);
    EXPECT_FALSE(rig.left.IsActive());
    EXPECT_FALSE(rig.right.IsActive());
    // One blood splat and one burst for each of the two shooters.
    EXPECT_EQ(ActiveSplats(), 2);
    EXPECT_EQ(ActiveBursts(), 2);
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{750}));
    EXPECT_EQ(rig.camShake.currentShake.priority, 5);
    EXPECT_EQ(rig.camShake.currentShake.bounces, 10);
    ASSERT_TRUE(rig.waves.waves[0].IsActive());
    EXPECT_EQ(rig.waves.waves[0].position, (Vector2{0.0f, 0.0f}));
    // A wave size of 20 is stored as 20 / 14, about 1.43. The single wave starts at the centre and
    // is shared by both deaths.
    EXPECT_NEAR(rig.waves.waves[0].size, 20.0f / 14.0f, 1e-5f);
    EXPECT_FALSE(rig.waves.waves[1].IsActive());
}

TEST_F(PlayerManagerTest, SecondExplosionOnlyWhenTheFirstWasAvailable) {
    manager.Activate();
    world.Step();
    // With member 1 taken, the first explosion still finds member 0 and appears at the left
    // shooter, x = -4.
    rig.explosionPfx.pfx[1]->Activate({});
    rig.target.Kill();
    EXPECT_TRUE(rig.explosionPfx.pfx[0]->IsActive());
    EXPECT_NEAR(rig.explosionPfx.pfx[0]->transform().position().x, -4.0f, 1e-5f);

    // A separate world provides a rig whose target is still alive.
    CombatWorld other;
    PlayerRig busy{other};
    other.world.Step(2);
    busy.manager.Activate();
    other.world.Step();
    // Every burst is already playing at x = 9. If the death took over a busy burst it would jump
    // to a shooter, so the unchanged positions show that explosions are dropped when the pool is
    // used up.
    for (PFX* burst : busy.explosionPfx.pfx) burst->Activate({9.0f, 9.0f});
    busy.target.Kill();
    for (PFX* burst : busy.explosionPfx.pfx) EXPECT_NEAR(burst->transform().position().x, 9.0f, 1e-5f);
}

// CanStartShooting is not called here, so the keys work without the gate that holds back touches.
// The first press is released again so that the second one counts as new.
TEST_F(PlayerManagerTest, DesktopKeysOnlyInDevelopmentBuilds) {
    manager.Activate();
    world.Step();
    world.engine.SetDevelopmentBuild(false);
    world.Key(KeyCode::LeftArrow, true);
    world.Step();
    world.Key(KeyCode::LeftArrow, false);
    world.Step();
    EXPECT_FALSE(Member(*rig.left.projectilePool, 0).IsActive());

    world.engine.SetDevelopmentBuild(true);
    world.Key(KeyCode::LeftArrow, true);
    // Both keys go down in the same frame and just the left one fires.
    world.Key(KeyCode::RightArrow, true);
    world.Step();
    EXPECT_TRUE(Member(*rig.left.projectilePool, 0).IsActive());
    EXPECT_FALSE(Member(*rig.right.projectilePool, 0).IsActive());
}

TEST_F(PlayerManagerTest, DebugWeaponArrivesTwoSecondsAfterActivation) {
    Weapon& weapon = world.Create("debugWeapon").AddComponent<Weapon>();
    weapon.icon = "rapid";
    weapon.weaponTime = 10.0f;
    manager.debugWeapon = &weapon;
    manager.Activate();
    // Nothing has arrived after 1.9 s; after 2.1 s the left shooter has the weapon and the right
    // one still has none.
    world.StepSeconds(1.9f);
    EXPECT_EQ(rig.left.weapon, nullptr);
    world.StepSeconds(0.2f);
    EXPECT_EQ(rig.left.weapon, &weapon);
    EXPECT_EQ(rig.right.weapon, nullptr);
}

}  // namespace
}  // namespace twintilt::testing
