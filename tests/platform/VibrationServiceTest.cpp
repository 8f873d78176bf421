/*
 * Sends four durations through the engine's vibration service and checks that the device receives
 * them in order, zero included, without the negative one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

namespace twintilt {
namespace {

TEST(VibrationServiceTest, NonNegativeDurationsReachTheDevice) {
    testing::TestWorld world;
    world.engine.vibration.Vibrate(40);
    world.engine.vibration.Vibrate(0);
    world.engine.vibration.Vibrate(-5);
    world.engine.vibration.Vibrate(1);
    EXPECT_EQ(world.device.vibrations, (std::vector<int>{40, 0, 1}));
}

}  // namespace
}  // namespace twintilt
