/*
 * Checks when a health pickup is scheduled, when it enters and what arms the spawner again
 * afterwards, in a full scene with real shots. A test opens a session with Begin(), hurts the
 * target to arm the spawner, and lets SecondsUntilPickup() step the world until a pickup is
 * active. Outside the first test the debug flag is on, which replaces the drawn delay of 25 to 35
 * seconds by a fixed 2 seconds. The remaining tests follow a pickup to one of its ends (shot down,
 * run out, no free angle, session over) and check that the angle, the event handlers and the timer
 * are left ready for the next round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PowerupScene.h"

namespace twintilt {
namespace {

using testing::PowerupScene;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLifeTime = 2.0f + 5.2f;  // seconds: glide in, idle, shrink

class HealthSchedulingTest : public ::testing::Test {
protected:
    // The debug flag is set before the first step, so it already holds when the managers are
    // created and the session starts. The closing step runs one frame of the open session before a
    // test acts.
    void Begin(bool debugHealth) {
        scene.powerups.debugHealth = debugHealth;
        scene.Begin();
        scene.StartSession();
        scene.world.Step();
    }

    // Null while no pickup is out. The downcast holds because MakePickupPool<HealthPowerup>()
    // fills this pool.
    [[nodiscard]] HealthPowerup* Out() const {
        return static_cast<HealthPowerup*>(scene.ActivePickup(scene.healthPowerups));
    }
    [[nodiscard]] HealthPowerupSpawner& Spawner() const { return scene.powerups.healthSpawner; }

    // Steps until a health pickup is out; the seconds it took, or -1.
    float SecondsUntilPickup(float limit) {
        // Returns 0 without stepping when a pickup is already out. The sum matches simulated time
        // as long as one Step() advances kFrame.
        float seconds = 0.0f;
        while (!Out() && seconds < limit) {
            scene.world.Step();
            seconds += kFrame;
        }
        return Out() ? seconds : -1.0f;
    }

    PowerupScene scene;
};

TEST_F(HealthSchedulingTest, ThreeHurtsWithinASecondArmOneTimerAndOnePickupEntersAfterTheDrawnDelay) {
    Begin(false);
    scene.HurtTarget();
    ASSERT_TRUE(Spawner().IsArmed());
    const float delay = Spawner().SpawnSetTime();
    EXPECT_GE(delay, 25.0f);
    EXPECT_LE(delay, 35.0f);
    // HurtTarget() steps the world itself, so the timer may already have moved; it is read here
    // instead of being taken as zero.
    float sinceFirstHurt = Spawner().CurrentSpawnTime();
    const float before = sinceFirstHurt;

    scene.world.StepSeconds(0.3f);
    scene.HurtTarget();
    scene.world.StepSeconds(0.3f);
    scene.HurtTarget();
    ASSERT_EQ(scene.target.CurrentHealth(), 2);
    EXPECT_EQ(Spawner().SpawnSetTime(), delay);
    EXPECT_GT(Spawner().CurrentSpawnTime(), before + 0.6f);  // still counting from the first hurt
    sinceFirstHurt = Spawner().CurrentSpawnTime();

    // The limit of 40 seconds lies above the longest delay of 35. With a drawn delay of 30 and a
    // timer at 1, the wait should come to about 29, give or take two frames.
    const float wait = SecondsUntilPickup(40.0f);
    ASSERT_GE(wait, 0.0f);
    EXPECT_NEAR(sinceFirstHurt + wait, delay, 2.0f * kFrame);
    EXPECT_EQ(scene.ActiveCount(scene.healthPowerups), 1);
    EXPECT_TRUE(Spawner().IsPowerupSpawned());
    EXPECT_FALSE(Spawner().IsArmed());
    EXPECT_EQ(Out()->spawner, &Spawner());
    EXPECT_EQ(scene.ActiveSignals(scene.healthSignals), 1);

    // Hurts while it is out change nothing.
    scene.HurtTarget();
    EXPECT_FALSE(Spawner().IsArmed());
    scene.world.StepSeconds(3.0f);
    EXPECT_EQ(scene.ActiveCount(scene.healthPowerups), 1);
}

TEST_F(HealthSchedulingTest, InDebugThePickupEntersTwoSecondsAfterAHurtAtAnyFreeAngle) {
    Begin(true);
    scene.HurtTarget();
    EXPECT_EQ(Spawner().SpawnSetTime(), 2.0f);
    const float wait = SecondsUntilPickup(3.0f) + Spawner().CurrentSpawnTime();
    EXPECT_NEAR(wait + kFrame, 2.0f, 3.0f * kFrame);
    const int angle = Out()->spawnAngle;
    // A draw that finds no free angle gives a negative number, so this shows that a real angle was
    // used.
    EXPECT_GE(angle, 0);
    EXPECT_NEAR(PowerupScene::AngleOf(*Out()), static_cast<float>(angle), 1e-2f);
}

// The scene starts at 5 points, so healthAfterHeal is 5 - hurts + 1: two hurts give 4. The spawner
// is armed again just when that result is still below 5.
struct HealCase {
    const char* name;
    int hurts;
    int healthAfterHeal;
    bool armedAgain;
};

class HealTest : public HealthSchedulingTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealTest, ShootingThePickupDownRestoresOnePointAndRearmsOnlyBelowTheMaximum) {
    const HealCase& c = GetParam();
    Begin(true);
    for (int i = 0; i < c.hurts; ++i) scene.HurtTarget();
    ASSERT_GE(SecondsUntilPickup(3.0f), 0.0f);
    HealthPowerup* pickup = Out();
    const int angle = pickup->spawnAngle;
    // Outlasts the 2 second glide, so the pickup stands still when it is struck. Two strikes match
    // its two health points.
    scene.world.StepSeconds(2.1f);

    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_EQ(scene.target.CurrentHealth(), c.healthAfterHeal);
    EXPECT_EQ(scene.SoundCount("targetHeal"), 1);
    EXPECT_FALSE(Spawner().IsPowerupSpawned());
    EXPECT_EQ(Spawner().IsArmed(), c.armedAgain);
    const std::vector<int>& vibrations = scene.world.device.vibrations;
    EXPECT_EQ(std::count(vibrations.begin(), vibrations.end(), 200), 1);
    // The heal wave lasts waveTime, 0.5 in this scene, which tells it apart from the 0.1 waves
    // that hits on the pickup raise.
    EXPECT_EQ(scene.WavesOfTime(scene.powerups.waveTime), 1);
    // The pickup goes back to its pool, so a handler left behind would fire again in its next
    // life.
    EXPECT_EQ(pickup->OnDestroyed.HandlerCount(), 0u);
    const std::vector<int>& pool =
        scene.angles.IsAngleOnLeft(angle) ? scene.angles.spawnAnglesLeft : scene.angles.spawnAnglesRight;
    // Exactly one entry means the angle was neither lost nor returned twice.
    EXPECT_EQ(std::count(pool.begin(), pool.end(), angle), 1);

    // Longer than the 2 second debug delay, so a spawner that was armed again has had time to send
    // its next pickup.
    scene.world.StepSeconds(2.5f);
    EXPECT_EQ(scene.ActiveCount(scene.healthPowerups), c.armedAgain ? 1 : 0);
}

// The last argument turns each case's name into the test name, so names must be unique and hold
// only characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(PointsMissing, HealTest,
                         ::testing::Values(HealCase{"oneBelow", 1, 5, false},
                                           HealCase{"twoBelow", 2, 4, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HealthSchedulingTest, APickupThatRunsOutRearmsWhileTheTargetIsBelowItsMaximum) {
    Begin(true);
    scene.HurtTarget();
    ASSERT_GE(SecondsUntilPickup(3.0f), 0.0f);
    HealthPowerup* first = Out();
    const int angle = first->spawnAngle;

    // 7.3 seconds in all, a few frames past the pickup's own end.
    scene.world.StepSeconds(kLifeTime + 0.1f);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(Spawner().IsPowerupSpawned());
    const std::vector<int>& pool =
        scene.angles.IsAngleOnLeft(angle) ? scene.angles.spawnAnglesLeft : scene.angles.spawnAnglesRight;
    EXPECT_EQ(std::count(pool.begin(), pool.end(), angle), 1);
    EXPECT_TRUE(Spawner().IsArmed());
    EXPECT_GE(SecondsUntilPickup(2.5f), 0.0f);
}

TEST_F(HealthSchedulingTest, WithNoFreeAngleNothingEntersAndTheSpawnerWaitsForTheNextHurt) {
    Begin(true);
    // Each draw takes its angle out of the pools, so the loop ends once both are empty.
    while (scene.angles.GetRandomSpawnAngle() >= 0) {
    }
    scene.HurtTarget();
    scene.world.StepSeconds(3.0f);
    EXPECT_EQ(Out(), nullptr);
    // The timer ran out without a free angle. The spawner drops it and its OnSpawn handler instead
    // of retrying, which lets a later hurt arm it afresh.
    EXPECT_FALSE(Spawner().IsArmed());
    EXPECT_FALSE(Spawner().IsPowerupSpawned());
    EXPECT_FALSE(Spawner().OnSpawn.HasHandlers());

    // 300 is now the single free angle, which makes the next pickup's angle predictable.
    scene.angles.ReturnAngleToSpawnPool(300);
    scene.HurtTarget();
    ASSERT_GE(SecondsUntilPickup(2.5f), 0.0f);
    EXPECT_EQ(Out()->spawnAngle, 300);
}

TEST_F(HealthSchedulingTest, AfterDeactivateNothingIsArmedOrVisibleAndAHurtArmsNothing) {
    scene.powerups.debugWeaponRate = true;
    Begin(true);
    scene.HurtTarget();
    ASSERT_GE(SecondsUntilPickup(3.0f), 0.0f);  // a health pickup out
    scene.HurtTarget();
    scene.left.AddEnemyKilled();
    for (int i = 0; i < 5; ++i) scene.right.AddEnemyKilled();
    scene.world.Step();  // a weapon pickup out on the right, the left spawner armed
    ASSERT_TRUE(scene.powerups.rightWeaponSpawner.IsPowerupSpawned());
    ASSERT_TRUE(scene.powerups.leftWeaponSpawner.IsArmed());

    scene.EndSession();
    EXPECT_FALSE(scene.powerups.IsActive());
    for (const WeaponPowerupSpawner* spawner :
         {&scene.powerups.leftWeaponSpawner, &scene.powerups.rightWeaponSpawner}) {
        EXPECT_FALSE(spawner->IsArmed());
        EXPECT_FALSE(spawner->IsPowerupSpawned());
    }
    EXPECT_FALSE(Spawner().IsArmed());
    EXPECT_FALSE(Spawner().IsPowerupSpawned());
    EXPECT_EQ(scene.ActiveCount(scene.weaponPowerups) + scene.ActiveCount(scene.healthPowerups), 0);
    EXPECT_EQ(scene.VisibleCount(scene.weaponPowerups) + scene.VisibleCount(scene.healthPowerups), 0);

    // The game-over screen: the target still stands, hurts and kills arm nothing.
    scene.HurtTarget();
    // Three hurts in this test, 5 - 3 = 2. The last shot did land, so the checks below do not pass
    // merely because it missed.
    ASSERT_EQ(scene.target.CurrentHealth(), 2);
    for (int i = 0; i < 10; ++i) scene.left.AddEnemyKilled();
    // EndSession() has stopped the driver, so session time is pushed in by hand.
    scene.powerups.UpdateTime(30.0f);
    scene.world.StepSeconds(12.0f);
    EXPECT_FALSE(Spawner().IsArmed());
    EXPECT_FALSE(scene.powerups.leftWeaponSpawner.IsArmed());
    EXPECT_EQ(scene.VisibleCount(scene.weaponPowerups) + scene.VisibleCount(scene.healthPowerups), 0);
    EXPECT_EQ(scene.ActiveSignals(scene.weaponSignals) + scene.ActiveSignals(scene.healthSignals), 0);

    // The next session starts clean and hurts count again, each arming once.
    scene.StartSession();
    scene.HurtTarget();
    scene.HurtTarget();
    EXPECT_TRUE(Spawner().IsArmed());
    // A second handler here would mean that the second hurt had armed the spawner again.
    EXPECT_EQ(Spawner().OnSpawn.HandlerCount(), 1u);
    ASSERT_GE(SecondsUntilPickup(3.0f), 0.0f);
    scene.world.StepSeconds(1.0f);
    EXPECT_EQ(scene.ActiveCount(scene.healthPowerups), 1);
}

}  // namespace
}  // namespace twintilt
