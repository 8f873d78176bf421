/*
 * These tests check how keys, wheel and stick become one tilt from -1 to 1, and how that tilt
 * becomes gravity. Update takes the seconds passed, the key direction, the wheel notches and a
 * stick position that may be missing. The tilt carries over between calls, so the steps within a
 * test build on each other.
 */
#include <gtest/gtest.h>

#include "backends/input/VirtualRoll.h"

namespace twintilt {
namespace {

TEST(VirtualRoll, KeysRollWhileHeldAndTheRollStaysWhereItIsLeft) {
    VirtualRoll roll;
    roll.Update(0.5f, +1, 0.0f, std::nullopt);
    EXPECT_NEAR(roll.Tilt(), 0.5f * VirtualRoll::kKeyRate, 1e-6);
    roll.Update(0.5f, 0, 0.0f, std::nullopt);
    EXPECT_NEAR(roll.Tilt(), 0.5f * VirtualRoll::kKeyRate, 1e-6);
    roll.Update(10.0f, -1, 0.0f, std::nullopt);
    EXPECT_FLOAT_EQ(roll.Tilt(), -1.0f);  // clamped
    // Gravity stays a unit vector in the screen plane (the device held upright).
    const Vector3 g = roll.Gravity();
    EXPECT_FLOAT_EQ(g.x, -1.0f);
    EXPECT_NEAR(g.y, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(g.z, 0.0f);
}

TEST(VirtualRoll, WheelNotchesStep) {
    VirtualRoll roll;
    roll.Update(0.016f, 0, 3.0f, std::nullopt);
    EXPECT_NEAR(roll.Tilt(), 3.0f * VirtualRoll::kWheelStep, 1e-6);
    EXPECT_NEAR(roll.Gravity().Magnitude(), 1.0f, 1e-5);
}

TEST(VirtualRoll, AStickSetsTheTiltAndLettingGoLevelsIt) {
    VirtualRoll roll;
    roll.Update(0.016f, +1, 0.0f, 0.05f);  // inside the dead zone: the key still rolls
    EXPECT_GT(roll.Tilt(), 0.0f);
    roll.Update(0.016f, 0, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(roll.Tilt(), -1.0f);
    // With a linear rescale that reaches 1 at full stick, this fits a dead zone of 0.12: (0.56 -
    // 0.12) / 0.88 = 0.5.
    roll.Update(0.016f, 0, 0.0f, -0.56f);
    EXPECT_NEAR(roll.Tilt(), -0.5f, 1e-5);  // rescaled past the dead zone
    // A centred stick levels the tilt after steering, while a missing one, as in the key test,
    // leaves it.
    roll.Update(0.016f, 0, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(roll.Tilt(), 0.0f);
}

TEST(VirtualRoll, AMeasuredGravityReplacesTheVirtualOne) {
    VirtualRoll roll;
    roll.Update(1.0f, +1, 0.0f, std::nullopt);
    roll.SetMeasured(Vector3{0.1f, -0.2f, -0.97f});
    EXPECT_EQ(roll.Gravity(), (Vector3{0.1f, -0.2f, -0.97f}));
    // Without a measurement gravity follows the tilt the key left.
    roll.SetMeasured(std::nullopt);
    EXPECT_FLOAT_EQ(roll.Gravity().x, roll.Tilt());
}

}  // namespace
}  // namespace twintilt
