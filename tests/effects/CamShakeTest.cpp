/*
 * Checks a camera shake on its own and then through the manager that applies it to a camera
 * transform. The CamShake tests call DoShake and feed UpdateShake exact time slices, so positions
 * can be compared with hand-worked values. The manager tests request shakes through Shake, step
 * the world and read the camera's local position as the offset from rest. Priority ties the two
 * together: a finished shake drops to -1, which lets the next request in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/MathUtil.h"
#include "effects/CamShake.h"
#include "effects/CamShakeManager.h"
#include "platform/Random.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

constexpr float kBounceTime = 0.1f;

CamShake MakeShake(int bounces, float radius, float bounceTime) {
    CamShake shake;
    shake.bounces = bounces;
    shake.radius = radius;
    shake.bounceTimeInSeconds = bounceTime;
    // A non-negative priority lets the tests see the drop to -1 that marks the end of a shake.
    shake.priority = 1;
    return shake;
}

// Counter-clockwise turn from a to b, in [0, 360).
float TurnDegrees(Vector2 a, Vector2 b) {
    // The difference of two atan2 results can be negative, so a full turn is added. From 170 to
    // -170 degrees gives -340, which becomes a turn of 20.
    const float turn = (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * math::kRad2Deg;
    return turn < 0.0f ? turn + 360.0f : turn;
}

TEST(CamShakeTest, FiveBouncesVisitFourPointsTurningOneWayAndReturnToRest) {
    int leftTurningShakes = 0;
    int rightTurningShakes = 0;
    // Points and turning side are random, so many fixed seeds are tried: each must obey the
    // limits, and together they must show both turning sides. Fixed seeds keep a failure
    // repeatable.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        CamShake shake = MakeShake(5, 2.0f, kBounceTime);
        shake.DoShake(random);
        ASSERT_TRUE(shake.IsBouncing());

        std::vector<Vector2> points;
        // Four of the five bounces go to random points; the fifth is reserved for the way back and
        // is checked after the loop.
        for (int bounce = 0; bounce < 4; ++bounce) {
            const Vector2 origin = shake.BouncePosition();
            // Stopping halfway exposes the path between two points, which must be the midpoint if
            // the move is linear. The second half then lands exactly on the bounce's end.
            shake.UpdateShake(kBounceTime / 2, random);
            const Vector2 halfway = shake.BouncePosition();
            shake.UpdateShake(kBounceTime / 2, random);
            const Vector2 point = shake.BouncePosition();
            EXPECT_NEAR(halfway.x, (origin.x + point.x) / 2, 1e-4f) << "straight, linear moves";
            EXPECT_NEAR(halfway.y, (origin.y + point.y) / 2, 1e-4f);
            // Points keep at least half the radius from rest, so with radius 2 their distance lies
            // between 1 and 2.
            EXPECT_GE(point.Magnitude(), 1.0f - 1e-4f) << "seed " << seed;
            EXPECT_LE(point.Magnitude(), 2.0f + 1e-4f) << "seed " << seed;
            points.push_back(point);
        }
        ASSERT_TRUE(shake.IsBouncing());
        shake.UpdateShake(kBounceTime, random);
        EXPECT_EQ(shake.BouncePosition(), Vector2(0, 0));
        EXPECT_FALSE(shake.IsBouncing());
        EXPECT_EQ(shake.priority, -1);

        bool turnsLeft = true;
        bool turnsRight = true;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const float turn = TurnDegrees(points[i - 1], points[i]);
            // One turning side gives steps of 90 to 180 degrees, the other 180 to 270. A step of
            // about 180 fits both, so both flags may survive for one seed.
            turnsLeft = turnsLeft && turn >= 90.0f - 0.01f && turn <= 180.0f + 0.01f;
            turnsRight = turnsRight && turn >= 180.0f - 0.01f && turn <= 270.0f + 0.01f;
        }
        EXPECT_TRUE(turnsLeft || turnsRight) << "seed " << seed;
        // Seeds that fit both sides are not counted, so each counter holds clear evidence of its
        // side.
        if (turnsLeft && !turnsRight) ++leftTurningShakes;
        if (turnsRight && !turnsLeft) ++rightTurningShakes;
    }
    EXPECT_GT(leftTurningShakes, 0);
    EXPECT_GT(rightTurningShakes, 0);
}

TEST(CamShakeTest, ARestartedOneBounceShakeGoesStraightBackToRestFromTheCurrentOffset) {
    Random random(7);
    CamShake shake = MakeShake(3, 1.0f, kBounceTime);
    shake.DoShake(random);
    shake.UpdateShake(kBounceTime, random);
    const Vector2 offset = shake.BouncePosition();
    // A clear offset is needed here, as the scaled comparisons below would hold trivially for a
    // shake already at rest.
    ASSERT_GT(offset.Magnitude(), 0.4f);

    shake.bounces = 1;
    shake.DoShake(random);
    // A single bounce has no random point, so it runs straight from the current offset to rest.
    // After a quarter of its time, three quarters of the offset remain.
    shake.UpdateShake(kBounceTime / 4, random);
    EXPECT_NEAR(shake.BouncePosition().x, offset.x * 0.75f, 1e-4f);
    EXPECT_NEAR(shake.BouncePosition().y, offset.y * 0.75f, 1e-4f);
    // With a quarter already spent, this full bounce time overshoots the end; the offset must
    // still stop exactly at zero.
    shake.UpdateShake(kBounceTime, random);
    EXPECT_EQ(shake.BouncePosition(), Vector2(0, 0));
    EXPECT_FALSE(shake.IsBouncing());
}

TEST(CamShakeTest, ZeroBounceTimeCountsAsOneMillisecondSoEachFrameEndsABounce) {
    Random random(3);
    CamShake shake = MakeShake(3, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(shake.BounceTimeInSeconds(), 0.001f);
    shake.DoShake(random);
    // A frame of about 16.7 ms is far longer than the 1 ms bounce, yet the surplus is not carried
    // over: three bounces take three updates.
    shake.UpdateShake(1.0f / 60, random);
    shake.UpdateShake(1.0f / 60, random);
    EXPECT_TRUE(shake.IsBouncing());
    shake.UpdateShake(1.0f / 60, random);
    EXPECT_FALSE(shake.IsBouncing());
}

TEST(CamShakeTest, AShakeOfNoBouncesEndsAtOnce) {
    Random random(3);
    CamShake shake = MakeShake(0, 1.0f, kBounceTime);
    // No update follows, so DoShake itself has to finish a shake without bounces.
    shake.DoShake(random);
    EXPECT_FALSE(shake.IsBouncing());
    EXPECT_EQ(shake.priority, -1);
}

class CamShakeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& pivot = world.Create("pivot");
        // The camera hangs under an offset pivot, so its own local position is zero at rest and
        // can be read directly as the shake offset.
        pivot.transform().localPosition = {0, 0, -10};
        camera = &world.Create("camera", &pivot).transform();
        manager = &world.Create("shake").AddComponent<CamShakeManager>();
        manager->cameraTransform = camera;
        world.Step();
        manager->Activate();
    }

    [[nodiscard]] Vector3 Offset() const { return camera->localPosition; }
    [[nodiscard]] bool AtRest() const { return Offset() == Vector3(0, 0, 0); }

    testing::TestWorld world;
    Transform* camera = nullptr;
    CamShakeManager* manager = nullptr;
};

TEST_F(CamShakeManagerTest, AShakeMovesTheCameraInItsPlaneAndEndsAtRest) {
    manager->Shake(4, 1.0f, kBounceTime, 3);
    world.Step(3);
    EXPECT_FALSE(AtRest());
    EXPECT_FLOAT_EQ(Offset().z, 0.0f);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(manager->currentShake.IsBouncing());
    EXPECT_EQ(manager->currentShake.priority, -1);
}

TEST_F(CamShakeManagerTest, ALowerPriorityIsRefusedWhileEqualOrHigherRestarts) {
    manager->Shake(6, 1.0f, kBounceTime, 3);
    world.Step();
    // The larger radius and different bounce count make an accepted request visible; the refused
    // one must leave the running shake's settings alone.
    manager->Shake(2, 5.0f, kBounceTime, 2);
    EXPECT_EQ(manager->currentShake.bounces, 6);
    EXPECT_EQ(manager->currentShake.priority, 3);

    manager->Shake(2, 0.5f, kBounceTime, 3);
    EXPECT_EQ(manager->currentShake.bounces, 2);
    manager->Shake(5, 0.5f, kBounceTime, 4);
    EXPECT_EQ(manager->currentShake.bounces, 5);
    EXPECT_EQ(manager->currentShake.priority, 4);

    // Five bounces of 0.1 s are over well within this second, so the priority is back at -1. A
    // request of -3 is raised to 0 and therefore passes.
    world.StepSeconds(1.0f);
    manager->Shake(2, 0.5f, kBounceTime, -3);
    EXPECT_EQ(manager->currentShake.priority, 0) << "a finished shake refuses nothing; negative counts as 0";
}

TEST_F(CamShakeManagerTest, DeactivationRefusesNewShakesButTheRunningOneFinishes) {
    manager->Shake(4, 1.0f, kBounceTime, 1);
    world.Step();
    // Passing false closes the manager to new requests but lets the current shake run to its end;
    // passing true, as a later test does, stops it on the spot.
    manager->DeActivate(false);
    manager->Shake(8, 1.0f, kBounceTime, 5);
    EXPECT_EQ(manager->currentShake.bounces, 4);

    world.Step(2);
    EXPECT_FALSE(AtRest());
    world.StepSeconds(0.5f);
    EXPECT_TRUE(AtRest());
    // The manager stays closed after the old shake has ended, so even a request that meets no
    // competing priority must not move the camera.
    manager->Shake(4, 1.0f, kBounceTime, 1);
    world.Step();
    EXPECT_TRUE(AtRest());
}

TEST_F(CamShakeManagerTest, ClearingStopsTheShakeAndLeavesTheCameraWhereItIs) {
    manager->Shake(6, 1.0f, kBounceTime, 1);
    world.Step(4);
    manager->DeActivate(true);
    const Vector3 held = Offset();
    // The shake has to be caught away from rest, otherwise an offset that was reset to zero would
    // pass as one that was held.
    ASSERT_FALSE(AtRest());
    world.StepSeconds(1.0f);
    EXPECT_EQ(Offset(), held);
    EXPECT_EQ(manager->currentShake.priority, -1);

    manager->Activate();
    // Priority 0 is the lowest a request can have, and it is enough because stopping the shake
    // left -1 behind.
    manager->Shake(2, 1.0f, kBounceTime, 0);
    world.StepSeconds(0.4f);
    EXPECT_TRUE(AtRest()) << "a later shake ends at rest";
}

TEST_F(CamShakeManagerTest, IgnoresRequestsUntilActivatedAndFreezesWhilePaused) {
    manager->DeActivate(true);
    manager->Shake(4, 1.0f, kBounceTime, 5);
    world.Step(3);
    EXPECT_TRUE(AtRest());

    manager->Activate();
    manager->Shake(4, 1.0f, kBounceTime, 5);
    world.Step(2);
    const Vector3 paused = Offset();
    // A zero time scale lets frames pass without game time, so the offset must hold over 30
    // frames.
    world.engine.time.timeScale = 0.0f;
    world.Step(30);
    EXPECT_EQ(Offset(), paused);
}

}  // namespace
}  // namespace twintilt
