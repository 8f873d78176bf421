#include <gtest/gtest.h>

#include "PowerupScene.h"

namespace twintilt {
namespace {

using testing::PowerupScene;

// Whole sessions: real enemies walk in and are shot down by the shooters' real shots, real enemy
// shots hurt the target, and the pickups are collected by shooting them.
class PowerupCycleTest : public ::testing::Test {
protected:
    [[nodiscard]] Enemy* EnemyInPosition() const {
        for (Enemy* enemy : scene.enemyPool.enemies) {
            if (enemy->IsActive() && enemy->IsInPosition()) return enemy;
        }
        return nullptr;
    }

    // Waits for an enemy to stand in the arena and shoots it with the right shooter.
    bool KillAnEnemy() {
        if (!scene.StepUntil([this] { return EnemyInPosition() != nullptr; }, 10.0f)) return false;
        Enemy* enemy = EnemyInPosition();
        if (!scene.ShootAt(scene.right, enemy->transform().position())) return false;
        return !enemy->IsActive();
    }

    // Kills until a weapon pickup of the right shooter is out; the kills it took, or -1.
    int KillUntilWeaponPickup(int limit) {
        for (int kills = 0; kills < limit; ++kills) {
            if (scene.powerups.rightWeaponSpawner.IsPowerupSpawned()) return kills;
            if (!KillAnEnemy()) return -1;
            scene.world.Step();
        }
        return scene.powerups.rightWeaponSpawner.IsPowerupSpawned() ? limit : -1;
    }

    // Shoots the arrived pickup down with real shots of the right shooter.
    bool ShootDown(Powerup& pickup) {
        const auto arrived = [&pickup] { return pickup.transform().position().Magnitude() < 22.51f; };
        scene.StepUntil(arrived, 3.0f);
        for (int shot = 0; shot < PowerupScene::kPickupHealth && pickup.IsActive(); ++shot) {
            if (!scene.ShootAt(scene.right, pickup.transform().position())) return false;
        }
        return !pickup.IsActive();
    }

    PowerupScene scene{3};
};

TEST_F(PowerupCycleTest, KillsEarnAWeaponThatIsCarriedUntilItRunsOutAndThenEarnedAgain) {
    // Spawn wait 2 s: 3 extra kills on top of the minimum of 2.
    scene.powerups.weaponMinimumKills = 2;
    scene.enemyManager.spawnCap = Curve::Linear({{0.0f, 1.0f}});
    scene.Begin();
    scene.StartSession();

    EXPECT_EQ(KillUntilWeaponPickup(10), 5);
    auto* pickup = static_cast<WeaponPowerup*>(scene.ActivePickup(scene.weaponPowerups));
    ASSERT_NE(pickup, nullptr);
    EXPECT_FALSE(scene.angles.IsAngleOnLeft(pickup->spawnAngle));
    EXPECT_EQ(scene.right.EnemiesKilled(), 0);

    ASSERT_TRUE(ShootDown(*pickup));
    EXPECT_EQ(scene.right.weapon, &scene.weapon);
    EXPECT_EQ(scene.left.weapon, nullptr);
    EXPECT_FALSE(scene.powerups.rightWeaponSpawner.IsPowerupSpawned());

    // The weapon fires its own shots while carried; the spawner waits for it to run out.
    ASSERT_TRUE(KillAnEnemy());
    EXPECT_GE(scene.SoundCount("weaponShot"), 1);
    EXPECT_FALSE(scene.powerups.rightWeaponSpawner.IsArmed());
    ASSERT_TRUE(scene.StepUntil([this] { return scene.right.weapon == nullptr; }, PowerupScene::kWeaponTime));
    scene.world.Step(2);
    EXPECT_TRUE(scene.powerups.rightWeaponSpawner.IsArmed());

    EXPECT_GE(KillUntilWeaponPickup(10), 0);
    auto* second = static_cast<WeaponPowerup*>(scene.ActivePickup(scene.weaponPowerups));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->spawner, &scene.powerups.rightWeaponSpawner);
    ASSERT_TRUE(ShootDown(*second));
    EXPECT_EQ(scene.right.weapon, &scene.weapon);
}

TEST_F(PowerupCycleTest, AHurtBringsAHealthPickupThatHealsAndTheNextIsArmedWhileStillBelowTheMaximum) {
    scene.Begin();
    scene.StartSession();
    scene.HurtTarget();
    scene.HurtTarget();
    ASSERT_EQ(scene.target.CurrentHealth(), 1);
    HealthPowerupSpawner& spawner = scene.powerups.healthSpawner;
    ASSERT_TRUE(spawner.IsArmed());

    for (int heal = 1; heal <= 2; ++heal) {
        const float delay = spawner.SpawnSetTime() - spawner.CurrentSpawnTime();
        EXPECT_FALSE(scene.StepUntil([this] { return scene.ActivePickup(scene.healthPowerups) != nullptr; },
                                     delay - 0.1f));
        ASSERT_TRUE(
            scene.StepUntil([this] { return scene.ActivePickup(scene.healthPowerups) != nullptr; }, 0.2f));
        Powerup* pickup = scene.ActivePickup(scene.healthPowerups);
        ASSERT_TRUE(ShootDown(*pickup));
        EXPECT_EQ(scene.target.CurrentHealth(), 1 + heal);
        // Below the maximum the next one is armed at once; at the maximum nothing is.
        EXPECT_EQ(spawner.IsArmed(), heal == 1);
    }
    scene.world.StepSeconds(40.0f);
    EXPECT_EQ(scene.ActiveCount(scene.healthPowerups), 0);
}

TEST_F(PowerupCycleTest, AWeaponCarriedAtGameOverDoesNotSurviveIntoTheNextSession) {
    scene.Begin();
    scene.StartSession();
    scene.right.SetWeapon(&scene.weapon);
    for (int hit = 0; hit < 3; ++hit) scene.HurtTarget();
    ASSERT_FALSE(scene.target.IsActive());
    scene.EndSession();
    scene.world.StepSeconds(2.5f);

    scene.StartSession();
    EXPECT_EQ(scene.right.weapon, nullptr);
    scene.world.Step();
    EXPECT_TRUE(scene.powerups.rightWeaponSpawner.IsArmed());
}

}  // namespace
}  // namespace twintilt
