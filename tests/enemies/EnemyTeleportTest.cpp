/*
 * Checks the teleporting enemy's cycle of waiting, flashing, shrinking, jumping and growing back,
 * along with the spawn angles it trades on the way. Arrive() takes an angle out of the pools and
 * walks the enemy in, which starts the wait; the tests then step the world and read scale, fill,
 * glow and angle at chosen moments. Those moments rest on SetUp(), which fixes the wait at 3 s and
 * the frame at 1/64 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EnemyRig.h"
#include "enemies/EnemyTeleport.h"
#include "platform/Shader.h"

namespace twintilt {
namespace {

using testing::EnemyRig;

constexpr float kFrame = 1.0f / 64.0f;  // exact, so the 3 s wait and its 0.5 s flashes fall on frames
constexpr int kFramesPerSecond = 64;
const Color kFlash{1.0f, 0.1f, 0.1f, 1.0f};

class EnemyTeleportTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.world.device.frameTime = kFrame;
        enemy = &rig.MakeEnemy<EnemyTeleport>("teleport");
        enemy->teleportMinTime = 3.0f;
        enemy->teleportMaxTime = 3.0f;
        enemy->flashColor = kFlash;
        // Far longer than a test runs, so that shooting does not mix with the steps being checked.
        enemy->shootDelay = 1000.0f;
        rig.world.Step();
        rig.angles->Clear();
    }

    // Takes `angle` out of the pools (as the spawner's draw does) and walks the enemy in there.
    void Arrive(int angle) {
        auto& pool =
            rig.angles->IsAngleOnLeft(angle) ? rig.angles->spawnAnglesLeft : rig.angles->spawnAnglesRight;
        // The angle has to be removed by hand, because SpawnAt() places the enemy without drawing
        // from the pools. Otherwise 180 would be free and held at once, and a later IsFree(180)
        // would prove nothing.
        pool.erase(std::remove(pool.begin(), pool.end(), angle), pool.end());
        rig.SpawnAt(*enemy, angle);
        ASSERT_TRUE(rig.WalkIn(*enemy));
    }
    [[nodiscard]] float Fill() const {
        return enemy->teleportRenderer->PropertyBlockRef().GetFloat(Shader::PropertyToID("_FillPhase"),
                                                                    -1.0f);
    }
    [[nodiscard]] bool IsFree(int angle) const {
        const auto& r = rig.angles->spawnAnglesRight;
        const auto& l = rig.angles->spawnAnglesLeft;
        return std::find(r.begin(), r.end(), angle) != r.end() ||
               std::find(l.begin(), l.end(), angle) != l.end();
    }
    [[nodiscard]] std::string Tag(const char* stem) const {
        return std::to_string(enemy->gameObject().GetInstanceID()) + stem;
    }

    EnemyRig rig;
    EnemyTeleport* enemy = nullptr;
};

TEST_F(EnemyTeleportTest, FlashesThreeTimesOverTheLastSecondAndAHalfThenJumpsToTheOtherHalf) {
    Arrive(180);
    EXPECT_EQ(enemy->teleportRenderer, enemy->gameObject().GetComponent<Renderer>());
    EXPECT_EQ(enemy->teleportRenderer->PropertyBlockRef().GetColor(Shader::PropertyToID("_FillColor")),
              kFlash);
    EXPECT_TRUE(rig.world.engine.tweens.IsTweening(Tag("teleport")));

    int firstFlashFrame = -1;
    int rises = 0;
    float previous = Fill();
    // The wait is 3 * 64 = 192 frames and the loop stops after 191, so the fill that comes with
    // the jump is not counted as a fourth rise.
    for (int frame = 1; frame < 3 * kFramesPerSecond; ++frame) {
        rig.world.Step();
        const float fill = Fill();
        // A flash shows as a leap of more than half the fill within one frame; a slower change is
        // not counted.
        if (fill > previous + 0.5f) {
            ++rises;
            if (firstFlashFrame < 0) firstFlashFrame = frame;
        }
        previous = fill;
    }
    EXPECT_EQ(rises, 3);
    // Three flashes of 0.5 s take 96 frames, which leaves 192 - 96 = 96 frames before the first.
    EXPECT_NEAR(firstFlashFrame, 96, 1) << "the flashes start 1.5 s into the 3 s wait";
    EXPECT_FLOAT_EQ(enemy->transform().localScale.x, 1.0f);

    rig.world.Step(2);  // the wait is over: shrinking, glowing, fully in the flash colour
    EXPECT_LT(enemy->transform().localScale.x, 1.0f);
    EXPECT_TRUE(enemy->glowRenderer->enabled);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    rig.world.StepSeconds(0.15f);
    EXPECT_FALSE(enemy->glowRenderer->enabled) << "the glow lasts 0.15 s";

    rig.world.StepSeconds(0.1f);  // shrunk, jumped, growing
    EXPECT_FALSE(rig.angles->IsAngleOnLeft(enemy->spawnAngle));
    EXPECT_FALSE(IsFree(enemy->spawnAngle));
    EXPECT_TRUE(IsFree(180)) << "the old angle goes back";
    // The enemy reappears directly on its circle instead of walking in again from the spawn
    // circle.
    EXPECT_NEAR(enemy->transform().position().Magnitude(), 22.5f, 1e-3f);
    EXPECT_NEAR(EnemyRig::AngleOf(enemy->transform().position()), static_cast<float>(enemy->spawnAngle),
                1e-2f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);

    rig.world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(enemy->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_TRUE(rig.world.engine.tweens.IsTweening(Tag("teleport"))) << "the next wait has begun";
}

TEST_F(EnemyTeleportTest, JumpsToItsOwnHalfOrStaysWhenNoAngleIsFree) {
    struct Case {
        const char* name;
        bool rightFree;
        bool leftFree;
    };
    for (const Case& c :
         {Case{"other half full: own half", false, true}, Case{"no free angle: stays", false, false}}) {
        rig.angles->Clear();
        Arrive(180);
        if (!c.rightFree) rig.angles->spawnAnglesRight.clear();
        if (!c.leftFree) rig.angles->spawnAnglesLeft.clear();
        const Vector3 before = enemy->transform().position();
        // Long enough for the 3 s wait and the shrinking and growing after it, which take under
        // half a second, but well short of a second jump, which needs another 3 s wait.
        rig.world.StepSeconds(3.5f);

        if (c.leftFree) {
            EXPECT_TRUE(rig.angles->IsAngleOnLeft(enemy->spawnAngle)) << c.name;
            EXPECT_NE(enemy->spawnAngle, 180) << c.name;
            EXPECT_TRUE(IsFree(180)) << c.name;
            EXPECT_FALSE(IsFree(enemy->spawnAngle)) << c.name;
        } else {
            EXPECT_EQ(enemy->spawnAngle, 180) << c.name;
            EXPECT_FALSE(IsFree(180)) << c.name;
            EXPECT_NEAR(enemy->transform().position().x, before.x, 1e-3f) << c.name;
            EXPECT_NEAR(enemy->transform().position().y, before.y, 1e-3f) << c.name;
        }
        EXPECT_FLOAT_EQ(enemy->transform().localScale.x, 1.0f) << c.name;
        enemy->Deactivate();
    }
}

TEST_F(EnemyTeleportTest, KilledWhileShrunkIsRestoredAndStopsTeleporting) {
    Arrive(180);
    // This is 0.15 s past the wait, in the middle of the shrinking: the scale is already reduced,
    // but the jump has not happened, so spawnAngle is still 180 at the end.
    rig.world.StepSeconds(3.15f);
    ASSERT_LT(enemy->transform().localScale.x, 0.7f);
    ASSERT_GT(Fill(), 0.5f);

    enemy->Kill();
    EXPECT_FALSE(enemy->IsActive());
    // Checked without another step, so Kill() itself has to restore scale, fill and glow; the
    // tweens that would have done it are stopped as well.
    EXPECT_EQ(enemy->transform().localScale, Vector3::One());
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(enemy->glowRenderer->enabled);
    for (const char* stem : {"teleport", "aboutToTeleport", "scaling", "glow"}) {
        EXPECT_FALSE(rig.world.engine.tweens.IsTweening(Tag(stem))) << stem;
    }
    EXPECT_EQ(enemy->OnKill.HandlerCount(), 0u);

    const Vector3 resting = enemy->transform().position();
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(enemy->transform().position(), resting) << "no jump after death";
    EXPECT_EQ(enemy->spawnAngle, 180);
}

}  // namespace
}  // namespace twintilt
