/*
 * Covers how device tilt becomes a roll angle, how that angle turns the camera, and how a follower
 * turns the opposite way. Tests set the simulated sensor values, run frames and read the resulting
 * angle. The angle carries over from frame to frame, because each frame blends the previous value
 * towards the target, so the expected numbers depend on the exact count of steps.
 */
#include <gtest/gtest.h>

#include "combat/Gyro.h"
#include "combat/GyroFollow.h"
#include "platform/TextMesh.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

class GyroTest : public ::testing::Test {
protected:
    TestWorld world;
    GameObject& cameraObject = world.Create("camera");
    Gyro& gyro = world.Create("gyro").AddComponent<Gyro>();

    void SetUp() override {
        gyro.cameraTransform = &cameraObject.transform();
        world.Step();
    }

    // The roll follows gravity x alone; y and z are just held constant.
    void Tilt(float gravityX) { world.device.gravity = {gravityX, -0.5f, -0.7f}; }
};

TEST_F(GyroTest, TargetRollMapsGravityXAndClamps) {
    struct Case {
        float gravityX;
        float roll;
    };
    const Case cases[] = {{-1.0f, 90.0f}, {-0.5f, 45.0f}, {0.0f, 0.0f},  {0.5f, -45.0f},
                          {1.0f, -90.0f}, {1.4f, -90.0f}, {-1.4f, 90.0f}};
    // A full blend reaches the target in a single frame, so no case depends on the one before it.
    // The target is -90 times gravity x, with x limited to -1..1: 0.5 gives -45, and 1.4 gives -90
    // just as 1 does.
    gyro.dampingTime = 1.0f;
    gyro.Activate(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityX);
        Tilt(c.gravityX);
        world.Step();
        EXPECT_NEAR(gyro.eulerAngles.z, c.roll, 1e-4f);
    }
}

TEST_F(GyroTest, BlendsPerFrameAndRollsTheCamera) {
    gyro.Activate(true);
    Tilt(-1.0f);
    world.Step();
    // The default blend moves a tenth of the remaining way per frame: 0.1 * 90 = 9, then 9 + 0.1 *
    // (90 - 9) = 17.1.
    EXPECT_NEAR(gyro.eulerAngles.z, 9.0f, 1e-4f);
    world.Step();
    EXPECT_NEAR(gyro.eulerAngles.z, 17.1f, 1e-4f);
    EXPECT_TRUE(
        cameraObject.transform().rotation().ApproximatelyEquals(Quaternion::Euler(0.0f, 0.0f, 17.1f)));
}

TEST_F(GyroTest, InactiveGyroFreezesAndRestartZeroes) {
    Tilt(-1.0f);
    world.Step(3);
    EXPECT_FLOAT_EQ(gyro.eulerAngles.z, 0.0f);
    EXPECT_FALSE(world.engine.input.gyroEnabled);

    gyro.Activate(true);
    world.Step(3);
    EXPECT_TRUE(world.engine.input.gyroEnabled);
    gyro.Activate(false);
    const float frozen = gyro.eulerAngles.z;
    world.Step(3);
    EXPECT_FLOAT_EQ(gyro.eulerAngles.z, frozen);

    // Takes effect at once, for the angle and the camera alike, without a frame in between.
    gyro.Restart();
    EXPECT_FLOAT_EQ(gyro.eulerAngles.z, 0.0f);
    EXPECT_TRUE(cameraObject.transform().rotation().ApproximatelyEquals(Quaternion::Identity()));
}

TEST_F(GyroTest, DampingIsClampedToItsRange) {
    gyro.Activate(true);
    Tilt(-1.0f);
    // Counts as 0, so the angle does not move at all. The 3 below counts as 1 and lands on the
    // target in one frame, where an unlimited factor would overshoot to 270.
    gyro.dampingTime = -0.5f;
    world.Step(2);
    EXPECT_FLOAT_EQ(gyro.eulerAngles.z, 0.0f);
    gyro.dampingTime = 3.0f;
    world.Step();
    EXPECT_NEAR(gyro.eulerAngles.z, 90.0f, 1e-4f);
}

TEST_F(GyroTest, DebugOffsetIsAddedAfterTheBlend) {
    gyro.Activate(true);
    gyro.debugEulerAngles = {0.0f, 0.0f, 1.0f};
    world.Step();
    EXPECT_NEAR(gyro.eulerAngles.z, 1.0f, 1e-4f);
    world.Step();
    // The offset is added anew each frame and is itself blended in the next: 0.9 * 1 + 1 = 1.9.
    EXPECT_NEAR(gyro.eulerAngles.z, 1.9f, 1e-4f);
    // Settles at spin + d / f = 10, not at d.
    world.Step(400);
    EXPECT_NEAR(gyro.eulerAngles.z, 10.0f, 1e-3f);
}

TEST_F(GyroTest, ArrowKeysMoveTheOffsetOnlyInDevelopmentBuilds) {
    gyro.Activate(true);
    world.engine.SetDevelopmentBuild(false);
    world.Key(KeyCode::UpArrow, true);
    world.Step(60);
    EXPECT_FLOAT_EQ(gyro.debugEulerAngles.z, 0.0f);

    // The key is still down from the first part, so the offset follows the held state and needs no
    // new press. It changes by 22.5 degrees per second.
    world.engine.SetDevelopmentBuild(true);
    world.Step(60);
    EXPECT_NEAR(gyro.debugEulerAngles.z, 22.5f, 1e-3f);
    world.Key(KeyCode::UpArrow, false);
    world.Key(KeyCode::DownArrow, true);
    world.Step(30);
    EXPECT_NEAR(gyro.debugEulerAngles.z, 11.25f, 1e-3f);
}

TEST_F(GyroTest, AlignmentFactorFollowsTheLineOfFire) {
    struct Case {
        float roll;
        Vector2 position;
        float factor;
    };
    // The factor is the absolute cosine between the roll direction and the direction to the point,
    // whatever the distance. Opposite sides both give 1, a right angle gives 0, and 45 degrees
    // gives 0.70711. The origin has no direction and yields 0.
    const Case cases[] = {{0.0f, {0.0f, 0.0f}, 0.0f},   {0.0f, {-5.0f, 0.0f}, 1.0f},
                          {0.0f, {5.0f, 0.0f}, 1.0f},   {0.0f, {0.0f, 5.0f}, 0.0f},
                          {90.0f, {0.0f, -3.0f}, 1.0f}, {45.0f, {3.0f, 0.0f}, 0.70711f}};
    for (const Case& c : cases) {
        gyro.eulerAngles = {0.0f, 0.0f, c.roll};
        EXPECT_NEAR(gyro.GetAlignmentFactor(c.position), c.factor, 1e-4f) << c.roll << " " << c.position.x;
    }
}

TEST(GyroSensorTest, WithoutGyroscopeReadsTheAccelerometer) {
    TestWorld world;
    world.device.hasGyroscope = false;
    // Gravity differs from the acceleration on purpose: a reading from the wrong source would give
    // a roll of 0 instead of 90.
    world.device.gravity = {0.0f, -1.0f, 0.0f};
    world.device.acceleration = {-1.0f, 0.0f, -0.6f};
    Gyro& gyro = world.Create("gyro").AddComponent<Gyro>();
    gyro.dampingTime = 1.0f;
    world.Step();
    gyro.Activate(true);
    world.Step();
    EXPECT_NEAR(gyro.eulerAngles.z, 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(gyro.GyroLayedTilt(), -0.6f);
    EXPECT_FALSE(world.engine.input.gyroEnabled);
}

TEST(GyroSensorTest, LayedTiltReadsGravityZAndShowsTheReading) {
    TestWorld world;
    world.device.gravity = {0.25f, -0.5f, -0.75f};
    Gyro& gyro = world.Create("gyro").AddComponent<Gyro>();
    gyro.debugText = &world.Create("text").AddComponent<TextMesh>();
    world.Step();
    // Read before activation, so this value does not need a running gyro.
    EXPECT_FLOAT_EQ(gyro.GyroLayedTilt(), -0.75f);
    gyro.Activate(true);
    world.Step();
    // Both 0.25 and -0.75 lie exactly halfway at one decimal and round to the even digit, hence
    // 0.2 and -0.8.
    EXPECT_EQ(gyro.debugText->text, "(0.2, -0.5, -0.8)");
}

TEST(GyroFollowTest, TurnsAgainstTheGyroWithItsOwnBlend) {
    TestWorld world;
    Gyro& gyro = world.Create("gyro").AddComponent<Gyro>();
    GyroFollow& follow = world.Create("follower").AddComponent<GyroFollow>();
    follow.gyro = &gyro;
    follow.dampingTime = 0.5f;
    world.Step();
    // The gyro is not active, so it leaves this hand-set angle alone. The follower aims for -40
    // and covers half the remaining way each frame: -20, then -30.
    gyro.eulerAngles = {0.0f, 0.0f, 40.0f};
    world.Step();
    EXPECT_TRUE(
        follow.transform().rotation().ApproximatelyEquals(Quaternion::Euler(0.0f, 0.0f, -20.0f), 1e-4f));
    world.Step();
    EXPECT_TRUE(
        follow.transform().rotation().ApproximatelyEquals(Quaternion::Euler(0.0f, 0.0f, -30.0f), 1e-4f));
}

}  // namespace
}  // namespace twintilt::testing
