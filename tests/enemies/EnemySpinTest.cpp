/*
 * Drives one spinning enemy by setting the gyro's roll by hand, and checks its walk to its own
 * circle, the two chase points that turn with the roll, and the return of its entry angle. SetUp()
 * makes the enemy and steps once so that creation runs; the tests then spawn it, walk it in and,
 * where chasing matters, call Roll(). Angles are in degrees, and the chase points start 40 to
 * either side of the entry angle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemyRig.h"
#include "enemies/EnemySpin.h"

namespace twintilt {
namespace {

using testing::EnemyRig;

class EnemySpinTest : public ::testing::Test {
protected:
    void SetUp() override {
        spin = &rig.MakeEnemy<EnemySpin>("spin", 2);
        spin->spinRadius = 18.0f;
        spin->normalSpinDamping = 0.3f;
        spin->aggressiveSpinDamping = 0.1f;
        rig.world.Step();
        rig.angles->Clear();
    }

    // The argument is the absolute roll, not an increment. The chase points move by the difference
    // from the roll before, so Roll(10) twice moves them by 10 in all.
    void Roll(float degrees) {
        rig.gyro->eulerAngles.z = degrees;
        rig.world.Step();
    }
    [[nodiscard]] bool ChasesUpper() const { return spin->CurrentChaseAngle() == &spin->UpperChaseAngle(); }
    [[nodiscard]] bool IsFree(int angle) const {
        const auto& r = rig.angles->spawnAnglesRight;
        const auto& l = rig.angles->spawnAnglesLeft;
        return std::find(r.begin(), r.end(), angle) != r.end() ||
               std::find(l.begin(), l.end(), angle) != l.end();
    }

    EnemyRig rig;
    EnemySpin* spin = nullptr;
};

TEST_F(EnemySpinTest, WalksInToItsOwnCircleStartingFromItsEntryAngle) {
    rig.SpawnAt(*spin, 300);
    EXPECT_FLOAT_EQ(spin->CurrentAngle(), -60.0f) << "right-half angles above 270 are kept negative";
    EXPECT_FLOAT_EQ(spin->AreaRadius(), 18.0f);
    ASSERT_TRUE(rig.WalkIn(*spin));
    EXPECT_NEAR(spin->transform().position().Magnitude(), 18.0f, 1e-3f);
    // AngleOf() reports angles from 0 up to 360, so the enemy's own -60 reads as 300 here.
    EXPECT_NEAR(EnemyRig::AngleOf(spin->transform().position()), 300.0f, 1e-2f);

    spin->Deactivate();
    rig.SpawnAt(*spin, 120);
    EXPECT_FLOAT_EQ(spin->CurrentAngle(), 120.0f);
}

TEST_F(EnemySpinTest, ChasedPointsTurnWithTheRollAndTheEnemyFollows) {
    rig.SpawnAt(*spin, 0);
    ASSERT_TRUE(rig.WalkIn(*spin));
    EXPECT_FLOAT_EQ(spin->LowerChaseAngle().chaseAngle, -40.0f);
    EXPECT_FLOAT_EQ(spin->UpperChaseAngle().chaseAngle, 40.0f);
    EXPECT_FALSE(ChasesUpper()) << "a right-half enemy starts on its lower point";

    Roll(10.0f);
    EXPECT_FLOAT_EQ(spin->LowerChaseAngle().chaseAngle, -30.0f);
    EXPECT_FLOAT_EQ(spin->UpperChaseAngle().chaseAngle, 50.0f);
    Roll(10.0f);
    EXPECT_FLOAT_EQ(spin->LowerChaseAngle().chaseAngle, -30.0f) << "only a change of roll moves them";

    rig.world.StepSeconds(3.0f);
    EXPECT_NEAR(spin->CurrentAngle(), -30.0f, 0.05f);
    const Vector3 at = spin->transform().position();
    EXPECT_NEAR(at.x, 18.0f * std::cos(-30.0f * math::kDeg2Rad), 0.05f);
    EXPECT_NEAR(at.y, 18.0f * std::sin(-30.0f * math::kDeg2Rad), 0.05f);
}

TEST_F(EnemySpinTest, SwitchesPointWhenTheChasedOneReachesTheRestriction) {
    struct Case {
        const char* name;
        int entry;
        std::vector<float> rolls;
        std::vector<bool> chasesUpper;  // after each roll
        float finalChase;
    };
    // In the first case the points start at -40 and 40. A roll of -20 puts the lower one at -60,
    // which is still allowed; -21 makes it -61, and the enemy turns to the upper one. At 0 it
    // stays there, and at 21 the upper one is at 61, so the lower one, now -19, is chased again.
    // On the left half the upper point has the smaller angle: 140 against 220 for an entry at 180.
    const Case cases[] = {
        {"right, lower drops below -60",
         0,
         {-20.0f, -21.0f, 0.0f, 21.0f},
         {false, true, true, false},
         -19.0f},
        {"left, upper drops below 120", 180, {-20.0f, -21.0f}, {true, false}, 199.0f},
        {"left, lower rises above 240", 180, {-21.0f, 21.0f}, {false, true}, 161.0f},
    };
    for (const Case& c : cases) {
        rig.gyro->eulerAngles.z = 0.0f;
        rig.SpawnAt(*spin, c.entry);
        ASSERT_TRUE(rig.WalkIn(*spin));
        for (std::size_t i = 0; i < c.rolls.size(); ++i) {
            Roll(c.rolls[i]);
            EXPECT_EQ(ChasesUpper(), c.chasesUpper[i]) << c.name << ", roll " << c.rolls[i];
        }
        EXPECT_FLOAT_EQ(spin->CurrentChaseAngle()->chaseAngle, c.finalChase) << c.name;
        spin->Deactivate();
    }
}

TEST_F(EnemySpinTest, FreesItsEntryAngleOnArrivalAndHoldsNoneAfterwards) {
    (void)rig.DrawAllBut({300});
    // 300 is the one angle left in the pools, so the spawn cannot draw another.
    rig.manager->Spawn();
    ASSERT_TRUE(spin->IsActive());
    ASSERT_EQ(spin->spawnAngle, 300);
    EXPECT_FALSE(IsFree(300));
    ASSERT_TRUE(rig.WalkIn(*spin));
    EXPECT_TRUE(IsFree(300)) << "free again while the enemy lives";
    EXPECT_EQ(spin->spawnAngle, -1);

    const int heldByAnother = rig.angles->GetRandomSpawnAngle();
    ASSERT_EQ(heldByAnother, 300);
    spin->Kill();
    EXPECT_FALSE(IsFree(300)) << "its death must not free an angle another holder has taken";
}

}  // namespace
}  // namespace twintilt
