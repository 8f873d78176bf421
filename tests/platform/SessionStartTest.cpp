#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

// Sessions asked for in one frame are set up at the start of the next, each on its own seed: the
// one handed out for it, or else the program's; the game's draws start from that seed.
TEST(SessionStart, EachSessionIsSetUpAtTheNextFrameOnItsSeedWithTheGamesDrawsFromIt) {
    TestWorld world;
    world.Step();
    std::vector<std::uint64_t> setUpSeeds;
    std::vector<std::uint64_t> deviceSeeds;
    std::vector<std::uint32_t> firstDraws;
    world.device.onSessionSetUp = [&](std::uint64_t seed) { deviceSeeds.push_back(seed); };
    const auto ask = [&] {
        world.engine.sessions.Request([&](std::uint64_t seed) {
            setUpSeeds.push_back(seed);
            firstDraws.push_back(world.engine.random.NextUInt());
        });
    };

    ask();
    EXPECT_TRUE(setUpSeeds.empty()) << "never in the frame that asked";
    world.Step();
    world.engine.sessions.SetNextSeed(99);
    ask();
    world.Step();
    for (int draw = 0; draw < 5; ++draw) (void)world.engine.random.NextUInt();  // an earlier session's play
    ask();
    world.Step();
    world.Step();

    EXPECT_EQ(setUpSeeds, (std::vector<std::uint64_t>{1, 99, 1})) << "a handed-out seed serves one session";
    EXPECT_EQ(deviceSeeds, setUpSeeds);
    EXPECT_EQ(world.engine.sessions.Count(), 3u);
    Random fresh(1);
    Random handedOut(99);
    EXPECT_EQ(firstDraws,
              (std::vector<std::uint32_t>{fresh.NextUInt(), handedOut.NextUInt(), firstDraws[0]}));
}

}  // namespace
}  // namespace twintilt::testing
