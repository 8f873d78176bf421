/*
 * Tests a component that can spin, drift and bob its object, each part with its own switch under
 * one overall switch. The fixture places a single object at (1, 2, 0), and the tests set the
 * floater's fields, call Activate and compare the transform after stepping the world. Deactivating
 * resets the spin but keeps the bob's state, which the reactivation test follows through a full
 * stop and restart. The last test switches several floaters through their group.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Quaternion.h"
#include "effects/GameScreenFloaters.h"
#include "effects/GravityFloater.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// Matches the length of one default world step; the per-frame limits below depend on it.
constexpr float kFrame = 1.0f / 60.0f;

class GravityFloaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = &world.Create("can");
        object->transform().localPosition = {1, 2, 0};
        floater = &object->AddComponent<GravityFloater>();
    }

    [[nodiscard]] Vector3 Position() const { return object->transform().position(); }
    [[nodiscard]] float Roll() const { return object->transform().eulerAngles().z; }

    testing::TestWorld world;
    GameObject* object = nullptr;
    GravityFloater* floater = nullptr;
};

TEST_F(GravityFloaterTest, StaysPutWhileInactiveOrWithEveryPartOff) {
    // Spin and movement are fully set up but Activate has not been called, so the overall switch
    // alone must hold the object still. The second half reverses this: active, with each part off.
    floater->rotationActive = true;
    floater->rotationSpeed = 90.0f;
    floater->movementActive = true;
    floater->movementVector = {1, 0};
    floater->movementSpeed = 3.0f;
    world.StepSeconds(1.0f);
    EXPECT_EQ(Position(), Vector3(1, 2, 0));

    floater->rotationActive = false;
    floater->movementActive = false;
    floater->Activate();
    world.StepSeconds(1.0f);
    EXPECT_EQ(Position(), Vector3(1, 2, 0));
    EXPECT_TRUE(object->transform().rotation().ApproximatelyEquals(Quaternion::Identity()));
}

TEST_F(GravityFloaterTest, TravelsAlongTheNormalisedVectorAndAZeroVectorGoesNowhere) {
    floater->movementActive = true;
    // The vector has length 5 and is scaled to (0.6, 0.8). At speed 2 for one second that moves
    // the object by (1.2, 1.6); without scaling it would travel five times as far.
    floater->movementVector = {3, 4};
    floater->movementSpeed = 2.0f;
    floater->Activate();
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Position().x, 1.0f + 1.2f, 1e-3f);
    EXPECT_NEAR(Position().y, 2.0f + 1.6f, 1e-3f);

    floater->movementVector = {0, 0};
    // The high speed would make any leftover direction obvious, and a zero vector divided by its
    // own length would spoil the position.
    floater->movementSpeed = 100.0f;
    const Vector3 before = Position();
    world.StepSeconds(1.0f);
    EXPECT_EQ(Position(), before);
}

TEST_F(GravityFloaterTest, BobSwingsAboutItsStartOvershootingEachEndByAtMostOneStep) {
    floater->yoyoActive = true;
    floater->yoyoLength = 1.0f;
    floater->yoyoSpeed = 1.5f;
    floater->Activate();
    // The bob moves 1.5 / 60 = 0.025 units a frame. Starting at y = 2 with length 1, it turns near
    // 3 and 1 and may pass each by up to this step.
    const float step = 1.5f * kFrame;
    float highest = 2.0f;
    float lowest = 2.0f;
    int turns = 0;
    float previous = Position().y;
    float previousMove = 0.0f;
    // Six seconds at 1.5 units per second cover about 9 units. The first end is 1 unit away and
    // each later one 2 more, which leaves room for at least three turns.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        world.Step();
        const float y = Position().y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        const float move = y - previous;
        // A frame without movement marks a turn. Still frames before the bob first moves are not
        // counted, because previousMove is zero until then.
        if (move == 0.0f && previousMove != 0.0f) ++turns;
        EXPECT_LE(std::fabs(move), step + 1e-5f);
        previous = y;
        if (move != 0.0f) previousMove = move;
    }
    EXPECT_GT(highest, 3.0f);
    EXPECT_LE(highest, 3.0f + step + 1e-4f);
    EXPECT_LT(lowest, 1.0f);
    EXPECT_GE(lowest, 1.0f - step - 1e-4f);
    EXPECT_GE(turns, 3) << "the bob turns at each end, pausing for one frame";
    EXPECT_FLOAT_EQ(Position().x, 1.0f);
}

TEST_F(GravityFloaterTest, ANegativeBobLengthJittersWithinOneStepOfTheStart) {
    floater->yoyoActive = true;
    floater->yoyoLength = -3.0f;
    floater->yoyoSpeed = 1.0f;
    floater->Activate();
    world.Step();
    // The negative length is raised to 0 during the step, so both ends meet at the start and the
    // object can stray by a single step.
    EXPECT_FLOAT_EQ(floater->yoyoLength, 0.0f);
    for (int frame = 0; frame < 120; ++frame) {
        world.Step();
        EXPECT_LE(std::fabs(Position().y - 2.0f), kFrame + 1e-5f);
    }
}

TEST_F(GravityFloaterTest, ReactivationRestartsTheSpinFromUprightButContinuesTheBob) {
    floater->rotationActive = true;
    floater->rotationSpeed = 90.0f;
    floater->yoyoActive = true;
    // With this length the bob is only about 0.5 units up after half a second, far from turning,
    // so the frame after reactivation must continue upwards.
    floater->yoyoLength = 10.0f;
    floater->yoyoSpeed = 1.0f;
    floater->Activate();
    world.StepSeconds(0.5f);
    // The spin may go either way, so sizes are compared, not signs.
    const float spun = std::fabs(floater->currentRotation);
    EXPECT_NEAR(spun, 45.0f, 0.5f);
    // Euler angles are read in the range 0 to 360, so a roll of -45 appears as 315 and is brought
    // back first.
    EXPECT_NEAR(std::fabs(Roll() > 180.0f ? Roll() - 360.0f : Roll()), 45.0f, 0.5f);

    floater->DeActivate();
    const Vector3 frozen = Position();
    const float bob = floater->currentYoyoDistance;
    world.StepSeconds(0.5f);
    EXPECT_EQ(Position(), frozen);
    EXPECT_FLOAT_EQ(floater->currentRotation, 0.0f);
    EXPECT_FLOAT_EQ(floater->currentYoyoDistance, bob);

    floater->Activate();
    world.Step();
    // One frame at 90 degrees per second is 1.5 degrees; a spin that carried on would read about
    // 46.5.
    EXPECT_NEAR(std::fabs(floater->currentRotation), 90.0f * kFrame, 1e-4f) << "spin restarts from 0";
    EXPECT_NEAR(floater->currentYoyoDistance, bob + kFrame, 1e-4f);
    EXPECT_NEAR(Position().y, frozen.y + kFrame, 1e-4f);
}

TEST_F(GravityFloaterTest, FreezesWhileTheGameIsPaused) {
    floater->movementActive = true;
    floater->movementVector = {0, 1};
    floater->movementSpeed = 1.0f;
    floater->Activate();
    world.Step(10);
    const Vector3 before = Position();
    world.engine.time.timeScale = 0.0f;
    world.Step(30);
    EXPECT_EQ(Position(), before);
}

TEST(GameScreenFloatersTest, SwitchesTheWholeGroup) {
    testing::TestWorld world;
    auto& first = world.Create("a").AddComponent<GravityFloater>();
    auto& second = world.Create("b").AddComponent<GravityFloater>();
    auto& group = world.Create("floaters").AddComponent<GameScreenFloaters>();
    group.floaters = {&first, &second};
    world.Step();

    // The flags are read without a step in between, so the group has to switch its members
    // directly within the call.
    group.Activate();
    EXPECT_TRUE(first.isActive);
    EXPECT_TRUE(second.isActive);
    group.Deactivate();
    EXPECT_FALSE(first.isActive);
    EXPECT_FALSE(second.isActive);
}

}  // namespace
}  // namespace twintilt
