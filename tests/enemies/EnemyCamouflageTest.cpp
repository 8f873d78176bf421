/*
 * Checks an enemy whose visibility and fire depend on its alignment with the player's gyro roll.
 * Each test sets the roll, spawns the enemy on the x axis and steps frames, then compares model
 * alpha, marker alpha or recorded shots. Visibility and shooting have separate thresholds, so an
 * enemy can fire while still fully transparent.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyRig.h"
#include "enemies/EnemyCamouflage.h"

namespace twintilt {
namespace {

using testing::EnemyRig;
using testing::ShotRecorder;

class EnemyCamouflageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A frame of 0.125 s is exact in binary, so the 0.5 s cooldown is exactly 4 frames without
        // rounding drift.
        rig.world.device.frameTime = 0.125f;
        enemy = &rig.MakeEnemy<EnemyCamouflage>("camouflage");
        enemy->shotCooldown = 0.5f;
        rig.world.Step();
        recorder.Listen(*enemy);
    }

    // Rolls the (inactive) gyro so that an enemy on the x axis has alignment `f`.
    void SetAlignment(float f) { rig.gyro->eulerAngles.z = std::acos(f) * math::kRad2Deg; }
    [[nodiscard]] float ModelAlpha() const {
        return enemy->gameObject().GetComponent<SkeletonAnimation>()->alpha;
    }

    EnemyRig rig;
    EnemyCamouflage* enemy = nullptr;
    ShotRecorder recorder{rig.world.engine.time};
};

TEST_F(EnemyCamouflageTest, FadesInWithAlignmentAboveTheVisibilityThreshold) {
    // Three different channel values, so a mixed-up or scaled channel would show when only alpha
    // should change.
    enemy->aggressiveSignal->color = {1.0f, 0.5f, 0.25f, 1.0f};
    rig.SpawnAt(*enemy, 0);
    ASSERT_TRUE(rig.WalkIn(*enemy));
    struct Case {
        float alignment;
        float alpha;
    };
    // The cases fit a ramp from 0 at alignment 0.2 to 1 at 1.0: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    // Below 0.2 the result stays at 0 and does not go negative.
    for (const Case& c :
         {Case{1.0f, 1.0f}, Case{0.6f, 0.5f}, Case{0.2f, 0.0f}, Case{0.15f, 0.0f}, Case{0.0f, 0.0f}}) {
        SetAlignment(c.alignment);
        rig.world.Step();
        EXPECT_NEAR(enemy->GetAlpha(), c.alpha, 1e-4f) << c.alignment;
        EXPECT_NEAR(ModelAlpha(), c.alpha, 1e-4f) << c.alignment;
        const Color marker = enemy->aggressiveSignal->color;
        EXPECT_NEAR(marker.a, c.alpha, 1e-4f) << c.alignment;
        EXPECT_EQ(Color(marker.r, marker.g, marker.b), Color(1.0f, 0.5f, 0.25f))
            << "the marker keeps its colour";
    }
}

TEST_F(EnemyCamouflageTest, SpawnsTransparentWithAnOpaqueMarker) {
    // Leftover values from an earlier life; spawning has to overwrite both.
    enemy->gameObject().GetComponent<SkeletonAnimation>()->alpha = 0.7f;
    enemy->aggressiveSignal->SetAlpha(0.3f);
    rig.SpawnAt(*enemy, 0);
    EXPECT_FLOAT_EQ(ModelAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(enemy->aggressiveSignal->alpha(), 1.0f);
}

TEST_F(EnemyCamouflageTest, FiresWhenAlignedEnoughWithoutDelayOrWalkIn) {
    struct Case {
        const char* name;
        float alignment;
        bool aggressive;
        int shots;  // in 1 s of walk-in, spaced by the 0.5 s cooldown
    };
    for (const Case& c :
         {Case{"at right angles", 0.0f, false, 0}, Case{"faint, still transparent", 0.15f, false, 2},
          Case{"below the aggressive threshold", 0.12f, true, 0},
          Case{"above the aggressive threshold", 0.16f, true, 2}}) {
        SetAlignment(c.alignment);
        // A delay of 0 makes the enemy aggressive at once, while 1000 s is far beyond the test, so
        // it stays calm.
        enemy->aggressiveDelay = c.aggressive ? 0.0f : 1000.0f;
        // Locked before the spawn so that no shot is fired under the calm rule before aggression
        // has set in.
        enemy->LockShooting();
        rig.SpawnAt(*enemy, 0);
        rig.world.Step();  // aggression settles with shooting locked
        enemy->UnLockShooting();
        recorder.shots.clear();
        // Eight frames are 1 s, which holds two shots 4 frames apart.
        rig.world.Step(8);

        EXPECT_FALSE(enemy->IsInPosition()) << c.name;
        ASSERT_EQ(static_cast<int>(recorder.shots.size()), c.shots) << c.name;
        if (c.shots == 2) {
            EXPECT_EQ(recorder.shots[1].frame - recorder.shots[0].frame, 4) << c.name;
            const Vector2 direction = recorder.shots[0].direction.Normalized();
            EXPECT_NEAR(direction.x, -1.0f, 1e-4f) << "aimed at the target";
        }
        if (c.alignment < enemy->visibilityThreshold) {
            EXPECT_FLOAT_EQ(ModelAlpha(), 0.0f) << c.name;
        }
        // The same enemy is spawned again for the next case, so this one's life has to end first.
        enemy->Deactivate();
    }
}

}  // namespace
}  // namespace twintilt
