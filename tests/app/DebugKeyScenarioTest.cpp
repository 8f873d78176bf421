#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SimRun.h"
#include "buildinfo/BuildInfo.h"

namespace twintilt::testing {
namespace {

nlohmann::json ButtonNamed(const nlohmann::json& snapshot, const std::string& name) {
    for (const auto& button : snapshot["buttons"]) {
        if (button["name"] == name) return button;
    }
    return {};
}

// The kill key pressed with the options open over the pause screen, then the game-over screen's
// own options: the checks after every frame find one live screen and one back handler.
TEST(DebugKeyScenarioTest, KillKeyOverThePauseOptionsLeavesOneScreenLive) {
    if (!build::kDevelopmentBuild) GTEST_SKIP() << "the debug keys exist in development builds only";
    ScratchFolder scratch("debug-kill");
    std::ofstream(scratch / "settings") << "tutorialDone=1\n";
    const SimRun run =
        RunSimulation(scratch, "--check --frames 1510 --settings " + Quote((scratch / "settings").string()) +
                                   " --script " + Quote(Scenario("debug_kill_over_options.jsonl")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0]["state"], "GameOver");
    EXPECT_TRUE(ButtonNamed(snapshots[0], "options.back")["live"].get<bool>());
    EXPECT_FALSE(ButtonNamed(snapshots[0], "pause.back")["live"].get<bool>());
    EXPECT_FALSE(ButtonNamed(snapshots[0], "pause")["live"].get<bool>());
    EXPECT_EQ(snapshots[1]["state"], "Session");
}

}  // namespace
}  // namespace twintilt::testing
