/*
 * Checks how a duration in seconds reaches the device as whole milliseconds, and which calls must
 * not reach it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "flow/Vibration.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

class VibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vibration::SetService(&world.engine.vibration);
        Vibration::SetVibration(true);
    }
    // Service and switch are static and outlive the test, while the service belongs to this world.
    // The pointer is cleared before the world is destroyed.
    void TearDown() override {
        Vibration::SetVibration(false);
        Vibration::SetService(nullptr);
    }
    TestWorld world;
};

TEST_F(VibrationTest, VibratesForWholeMillisecondsTruncated) {
    for (const float seconds : {0.1f, 0.75f, 0.0015f, 0.0005f}) Vibration::Vibrate(seconds);
    // 1.5 ms becomes 1, and 0.5 ms becomes 0 but is still passed on.
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{100, 750, 1, 0}));
}

TEST_F(VibrationTest, HugeDurationsAreCappedInsteadOfOverflowing) {
    // 1e15 ms lies far beyond the range of int.
    Vibration::Vibrate(1e12f);
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{std::numeric_limits<int>::max()}));
}

TEST_F(VibrationTest, NothingForZeroNegativeOrWhenOff) {
    Vibration::Vibrate(0.0f);
    Vibration::Vibrate(-0.5f);
    // NaN compares false with everything, so a test for seconds <= 0 alone would let it through.
    Vibration::Vibrate(std::numeric_limits<float>::quiet_NaN());
    Vibration::SetVibration(false);
    Vibration::Vibrate(0.5f);
    EXPECT_TRUE(world.device.vibrations.empty());
}

}  // namespace
}  // namespace twintilt::testing
