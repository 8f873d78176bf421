/*
 * Drives the weapon spawners through a complete scene and checks when a pickup enters, on which
 * half, and what becomes of kills, angles and signals around it. A test calls Begin once, adds
 * kills to a shooter and steps the world, because the spawners act during updates and not at the
 * moment of a kill. Each spawn takes an angle from the pool of the shooter's half and sets the
 * kill count back to 0. The angle returns when the pickup runs out or is shot down, and the
 * spawner has to arm again before another can follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PowerupScene.h"

namespace twintilt {
namespace {

using testing::PowerupScene;

constexpr float kLifeTime = 2.0f + 5.2f;  // seconds: glide in, idle, shrink

class WeaponSchedulingTest : public ::testing::Test {
protected:
    // `debugRate`: the threshold is the minimum of 5 kills.
    void Begin(bool debugRate) {
        scene.powerups.debugWeaponRate = debugRate;
        scene.Begin();
        scene.StartSession();
        scene.world.Step();  // both spawners arm on their first update
    }

    // Raises the shooter's count directly, with no enemy involved; a spawner sees the new count in
    // the next world step.
    static void Kill(PlayerActor& shooter, int count) {
        for (int i = 0; i < count; ++i) shooter.AddEnemyKilled();
    }

    // A null result stays null through the static_cast, so callers can compare with nullptr. The
    // cast is unchecked and relies on this pool holding WeaponPowerup objects.
    [[nodiscard]] WeaponPowerup* Out() const {
        return static_cast<WeaponPowerup*>(scene.ActivePickup(scene.weaponPowerups));
    }

    PowerupScene scene;
};

struct SideCase {
    const char* name;
    bool left;
};

class WeaponSideTest : public WeaponSchedulingTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(WeaponSideTest, TheFifthKillBringsAPickupOntoTheShootersOwnHalfOnTheNextUpdate) {
    Begin(true);
    const bool left = GetParam().left;
    PlayerActor& shooter = left ? scene.left : scene.right;
    WeaponPowerupSpawner& spawner =
        left ? scene.powerups.leftWeaponSpawner : scene.powerups.rightWeaponSpawner;
    WeaponPowerupSpawner& other = left ? scene.powerups.rightWeaponSpawner : scene.powerups.leftWeaponSpawner;

    // Four kills are one short of the minimum of 5, so even three updates bring nothing and the
    // spawner stays armed.
    Kill(shooter, 4);
    scene.world.Step(3);
    EXPECT_EQ(Out(), nullptr);
    EXPECT_TRUE(spawner.IsArmed());

    Kill(shooter, 1);
    scene.world.Step();
    WeaponPowerup* pickup = Out();
    ASSERT_NE(pickup, nullptr);
    // The kills are spent when the pickup enters, not when somebody shoots it down.
    EXPECT_EQ(shooter.EnemiesKilled(), 0);
    EXPECT_TRUE(spawner.IsPowerupSpawned());
    EXPECT_FALSE(spawner.IsArmed());
    EXPECT_EQ(pickup->spawner, &spawner);
    EXPECT_FALSE(other.IsPowerupSpawned());
    EXPECT_EQ(scene.angles.IsAngleOnLeft(pickup->spawnAngle), left);
    EXPECT_NEAR(PowerupScene::AngleOf(*pickup), static_cast<float>(pickup->spawnAngle), 1e-2f);
    // The angle in use must be missing from the pool, or a second pickup could be given the same
    // place.
    const std::vector<int>& pool = left ? scene.angles.spawnAnglesLeft : scene.angles.spawnAnglesRight;
    EXPECT_EQ(std::count(pool.begin(), pool.end(), pickup->spawnAngle), 0);
    EXPECT_EQ(scene.ActiveSignals(scene.weaponSignals), 1);
}

// The side's name becomes part of the test name, so GoogleTest needs it to be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Shooters, WeaponSideTest,
                         ::testing::Values(SideCase{"left", true}, SideCase{"right", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WeaponSchedulingTest, EveryPickupOfAShooterLandsOnItsHalf) {
    Begin(true);
    for (int round = 0; round < 12; ++round) {
        Kill(scene.left, 5);
        Kill(scene.right, 5);
        scene.world.Step();
        // Every object in the pool must be out here, so the test holds only while the pool is no
        // larger than the two pickups that this step brings.
        for (Powerup* pickup : scene.weaponPowerups.powerups) {
            ASSERT_TRUE(pickup->IsActive());
            const auto* weaponPickup = static_cast<WeaponPowerup*>(pickup);
            EXPECT_EQ(scene.angles.IsAngleOnLeft(pickup->spawnAngle), weaponPickup->spawner->IsLeft());
        }
        // Waiting 7.3 s, just beyond the 7.2 s life, clears both pickups before the next round's
        // kills.
        scene.world.StepSeconds(kLifeTime + 0.1f);
        scene.world.Step();  // re-arm
    }
}

TEST_F(WeaponSchedulingTest, TheThresholdFollowsTheSpawnRateOfTheMomentNotTheOneWhenArmed) {
    // Waits of 1 s need 5 + 6 kills, waits of 3 s only 5 + 1.
    scene.spawnRate.introCurve = Curve::Linear({{0.0f, 1.0f}, {600.0f, 1.0f}});
    Begin(false);
    // Eight kills lie between the two thresholds: below 5 + 6 = 11 at waits of 1 s, above 5 + 1 =
    // 6 at waits of 3 s.
    Kill(scene.right, 8);
    scene.world.StepSeconds(2.0f);
    EXPECT_EQ(Out(), nullptr);
    EXPECT_EQ(scene.right.EnemiesKilled(), 8);

    // The spawner armed under the old curve. No kill is added after this change, so only a
    // threshold worked out again in the update can let the same 8 kills through.
    scene.spawnRate.introCurve = Curve::Linear({{0.0f, 3.0f}, {600.0f, 3.0f}});
    scene.world.Step();
    ASSERT_NE(Out(), nullptr);
    EXPECT_EQ(Out()->spawner, &scene.powerups.rightWeaponSpawner);
}

TEST_F(WeaponSchedulingTest, TheThresholdIsDrawnAfreshOnEveryCall) {
    scene.spawnRate.randomRange = 1.0f;  // waits of 1 to 3 s: 5 + 1 to 5 + 6 kills
    Begin(false);
    std::set<int> thresholds;
    // The draws can give six values, 6 to 11. Asking for at least four different ones among 300
    // shows that they vary without depending on every value turning up.
    for (int i = 0; i < 300; ++i)
        thresholds.insert(scene.powerups.leftWeaponSpawner.GetEnemyKillCountForSpawn(1.0f));
    EXPECT_GE(*thresholds.begin(), 6);
    EXPECT_LE(*thresholds.rbegin(), 11);
    EXPECT_GE(thresholds.size(), 4u);
    // Debug rate: the minimum only, whatever the rate.
    scene.powerups.leftWeaponSpawner.debugWeaponRate = true;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(scene.powerups.leftWeaponSpawner.GetEnemyKillCountForSpawn(1.0f), 5);
}

TEST_F(WeaponSchedulingTest, APickupThatRunsOutIsFollowedOnlyOnceTheKillsReachTheThresholdAgain) {
    Begin(true);
    Kill(scene.left, 5);
    scene.world.Step();
    WeaponPowerup* first = Out();
    ASSERT_NE(first, nullptr);
    const int angle = first->spawnAngle;
    Kill(scene.left, 2);  // made while the pickup is out: they count from the spawn on

    scene.world.StepSeconds(kLifeTime + 0.1f);
    EXPECT_EQ(Out(), nullptr);
    EXPECT_FALSE(scene.powerups.leftWeaponSpawner.IsPowerupSpawned());
    // Exactly one entry: none would mean the angle was lost to later spawns, two that it could be
    // handed out twice at once.
    EXPECT_EQ(std::count(scene.angles.spawnAnglesLeft.begin(), scene.angles.spawnAnglesLeft.end(), angle), 1);
    EXPECT_TRUE(scene.left.weapon == nullptr);

    // Only the 2 kills made during the pickup's life count so far, so the armed spawner waits; the
    // 3 below complete the 5.
    scene.world.StepSeconds(1.0f);
    EXPECT_EQ(Out(), nullptr);
    EXPECT_TRUE(scene.powerups.leftWeaponSpawner.IsArmed());
    Kill(scene.left, 3);
    scene.world.Step();
    EXPECT_NE(Out(), nullptr);
}

TEST_F(WeaponSchedulingTest, WithNoFreeAngleOnItsHalfNothingEntersAndTheKillsAreLost) {
    Begin(true);
    std::vector<int> held;
    // A negative angle means that the pool is empty, so the loop takes every free left angle and
    // leaves none for the spawner.
    for (int angle = scene.angles.GetRandomLeftAngle(); angle >= 0;
         angle = scene.angles.GetRandomLeftAngle()) {
        held.push_back(angle);
    }
    ASSERT_EQ(held.size(), 13u);

    Kill(scene.left, 5);
    scene.world.Step();
    EXPECT_EQ(Out(), nullptr);
    // The attempt uses up the kills although no pickup came of it.
    EXPECT_EQ(scene.left.EnemiesKilled(), 0);
    EXPECT_FALSE(scene.powerups.leftWeaponSpawner.IsPowerupSpawned());
    EXPECT_EQ(scene.ActiveSignals(scene.weaponSignals), 0);
    scene.world.Step();
    EXPECT_TRUE(scene.powerups.leftWeaponSpawner.IsArmed());

    // With 180 as the only free left angle, the next pickup has to land there.
    scene.angles.ReturnAngleToSpawnPool(180);
    // Four kills bring nothing and the fifth does, which shows that the count restarted at 0. Had
    // the earlier 5 been kept, this step would already spawn.
    Kill(scene.left, 4);
    scene.world.Step();
    EXPECT_EQ(Out(), nullptr);
    Kill(scene.left, 1);
    scene.world.Step();
    ASSERT_NE(Out(), nullptr);
    EXPECT_EQ(Out()->spawnAngle, 180);
}

TEST_F(WeaponSchedulingTest, WithNoFreePickupNothingEntersAndTheSpawnerRearms) {
    Begin(true);
    // Activating every pickup by hand leaves the pool without a free one, while the angles remain
    // available.
    for (Powerup* pickup : scene.weaponPowerups.powerups) pickup->Activate(0);
    const std::size_t freeRight = scene.angles.spawnAnglesRight.size();
    Kill(scene.right, 5);
    scene.world.Step();
    EXPECT_FALSE(scene.powerups.rightWeaponSpawner.IsPowerupSpawned());
    EXPECT_EQ(scene.right.EnemiesKilled(), 0);
    // A spawn that fails for want of a pickup must not keep an angle, or the half would run out of
    // places after repeated failures.
    EXPECT_EQ(scene.angles.spawnAnglesRight.size(), freeRight);
    scene.world.Step();
    EXPECT_TRUE(scene.powerups.rightWeaponSpawner.IsArmed());
}

TEST_F(WeaponSchedulingTest, ShotDownItArmsTheSpawnersShooterWhoeverFiredAndFreesItsAngle) {
    Begin(true);
    Kill(scene.left, 5);
    scene.world.Step();
    WeaponPowerup* pickup = Out();
    ASSERT_NE(pickup, nullptr);
    const int angle = pickup->spawnAngle;
    // At 2.1 s the pickup is still well within its 7.2 s life, so the strikes find it active.
    scene.world.StepSeconds(2.1f);

    // It takes two hits to bring the pickup down. Both come from the right shooter, yet the weapon
    // goes to the left one, whose spawner brought it.
    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    ASSERT_TRUE(scene.Strike(scene.right, *pickup));
    EXPECT_FALSE(pickup->IsActive());
    EXPECT_EQ(scene.left.weapon, &scene.weapon);
    EXPECT_EQ(scene.right.weapon, nullptr);
    EXPECT_FALSE(scene.powerups.leftWeaponSpawner.IsPowerupSpawned());
    EXPECT_EQ(std::count(scene.angles.spawnAnglesLeft.begin(), scene.angles.spawnAnglesLeft.end(), angle), 1);
    const std::vector<int>& vibrations = scene.world.device.vibrations;
    EXPECT_EQ(std::count(vibrations.begin(), vibrations.end(), 200), 1);
    EXPECT_EQ(scene.WavesOfTime(scene.powerups.waveTime), 1);
    // Pickups are used again for later spawns, so a handler left behind would also run for the
    // next one.
    EXPECT_EQ(pickup->OnDestroyed.HandlerCount(), 0u);
    EXPECT_EQ(pickup->OnDeactivated.HandlerCount(), 0u);

    // While the weapon is carried the spawner stays idle, and kills still count.
    Kill(scene.left, 5);
    scene.world.StepSeconds(1.0f);
    EXPECT_FALSE(scene.powerups.leftWeaponSpawner.IsArmed());
    EXPECT_EQ(Out(), nullptr);
    scene.world.StepSeconds(PowerupScene::kWeaponTime);
    EXPECT_EQ(scene.left.weapon, nullptr);
    // The 5 kills made while the weapon was carried are still there, so the pickup follows without
    // another kill.
    scene.world.Step();
    ASSERT_NE(Out(), nullptr);
    EXPECT_EQ(Out()->spawner, &scene.powerups.leftWeaponSpawner);
}

}  // namespace
}  // namespace twintilt
