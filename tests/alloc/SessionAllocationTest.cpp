#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "autopilot/Autopilot.h"
#include "flow/GameManager.h"
#include "platform/AllocationCounter.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

constexpr float kWarmUp = 1.0f;            // seconds of a session that may still allocate
constexpr long kSessionFrames = 60 * 600;  // ten minutes of session, over as many sessions as it takes

// Ten minutes of autopilot play, exact or within human limits, retrying after each game over: once
// a session has run its first second, no frame of it allocates, with or without the frame's draw
// list built and handed over. The device keeps no records, as in a long run of the game.
class SessionAllocation : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(SessionAllocation, NoFrameAllocatesAfterTheFirstSecondOfASession) {
    const auto [withHumanLimits, withDrawList] = GetParam();
    ContentWorld content;
    content.world.engine.settings.SetInt("tutorialDone", 1);
    content.world.device.keepRecords = false;
    content.world.device.wantsDrawList = withDrawList;
    const std::optional<HumanLimits> human =
        withHumanLimits ? std::optional<HumanLimits>(HumanLimits{}) : std::nullopt;
    Autopilot pilot(content.refs, content.world.device, human);
    content.world.device.beforeFrame = [&pilot](long) { pilot.BeforeFrame(); };
    const GameManager& flow = *content.refs.gameManager;

    long counted = 0;
    long allocations = 0;
    long allocatingFrames = 0;
    float firstAt = -1.0f;  // session time of the first frame that allocated
    int sessions = 0;
    bool wasInSession = false;
    for (long frame = 0; counted < kSessionFrames && frame < 3 * kSessionFrames; ++frame) {
        const bool inSession = flow.state == GameState_t::Session;
        sessions += inSession && !wasInSession ? 1 : 0;
        wasInSession = inSession;
        const bool watched = inSession && flow.sessionTime >= kWarmUp;
        const float sessionTime = flow.sessionTime;
        const long before = AllocationCount();
        content.world.Step();
        if (!watched) continue;
        const long made = AllocationCount() - before;
        ++counted;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        if (made > 0 && firstAt < 0.0f) firstAt = sessionTime;
    }
    ASSERT_EQ(counted, kSessionFrames) << "the autopilot did not get to play ten minutes";
    EXPECT_GE(sessions, 1);
    if (withDrawList) {
        EXPECT_FALSE(content.world.device.LastDrawList().records.empty());
    }
    EXPECT_EQ(allocations, 0) << allocatingFrames << " frames allocated, the first at " << firstAt
                              << " s into a session";
}

INSTANTIATE_TEST_SUITE_P(ExactOrHumanWithOrWithoutDrawList, SessionAllocation,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

}  // namespace
}  // namespace twintilt::testing
