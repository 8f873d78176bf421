/*
 * Lets the autopilot play and checks how long it survives, first inside the test process and then
 * through the program's command line. SurvivalTime builds a game world, steps it frame by frame
 * and reads the session clock directly. The fixture's Autoplay writes a settings file, runs the
 * program on it and hands back the exit code and printed text, with a trace on request. SeedLines
 * turns that text into numbers, and the tests recompute the printed summary and window table from
 * them, so program and tests must agree on the wording of those lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "SimRun.h"
#include "autopilot/Autopilot.h"
#include "flow/GameManager.h"
#include "flow/MainMenuManager.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// Session time at the first game over of a seed, or when `stopAfter` seconds of session have
// passed; with the autopilot from the splash, or with nothing but a press of start.
float SurvivalTime(std::uint64_t seed, bool autopilot, float stopAfter) {
    ContentWorld content;
    content.world.engine.random.Seed(seed);
    // With the tutorial marked done, start leads straight to a session, so the idle run needs just
    // one press.
    content.world.engine.settings.SetInt("tutorialDone", 1);
    content.world.device.keepRecords = false;
    // Declared outside the branch because the frame callback holds a reference to it and runs
    // during the Step loop below.
    std::optional<Autopilot> pilot;
    if (autopilot) {
        pilot.emplace(content.refs, content.world.device);
        content.world.device.beforeFrame = [&pilot](long) { pilot->BeforeFrame(); };
    } else {
        // Without a pilot the test has to reach the menu by itself: it steps until the menu is
        // active, for up to 12 s, and then presses start.
        content.StepUntil([&] { return content.refs.mainMenuManager->isActive; }, 12.0f);
        content.Press("start");
    }
    const GameManager& flow = *content.refs.gameManager;
    while (flow.state != GameState_t::GameOver && flow.sessionTime < stopAfter) content.world.Step();
    return flow.sessionTime;
}

TEST(Autopilot, OutlivesAPlayerWhoDoesNothingOnTheSameSeeds) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        const float idle = SurvivalTime(seed, false, 600.0f);
        ASSERT_LT(idle, 600.0f) << "seed " << seed << ": no input should lose";
        // The pilot's run is cut 30 s past the idle time, which is enough to prove it lasted
        // longer: an idle loss at 40 s stops the pilot at about 70 s.
        EXPECT_GT(SurvivalTime(seed, true, idle + 30.0f), idle) << "seed " << seed;
    }
}

// Through the real program: one line per seed, then the spread.
struct SeedLine {
    std::uint64_t seed = 0;
    double seconds = 0.0;
    // True when the line carries no bracketed note after its time.
    bool ended = false;
};

// Picks the seed lines out of the printed text in their order. "seed 3: 41.20 s" gives {3, 41.2,
// true}; the same line with a note in brackets after the "s" gives ended = false. Text without
// such lines gives an empty list, so callers check the size before indexing.
std::vector<SeedLine> SeedLines(const std::string& output) {
    std::vector<SeedLine> lines;
    const std::regex pattern(R"(seed (\d+): ([0-9.]+) s( \(.*\))?)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), pattern); it != std::sregex_iterator();
         ++it) {
        lines.push_back({std::stoull((*it)[1]), std::stod((*it)[2]), !(*it)[3].matched});
    }
    return lines;
}

class AutoplayTest : public ::testing::Test {
protected:
    // `twintilt sim --autoplay` from a stored "tutorial done".
    SimRun Autoplay(const std::string& extra, bool trace = false) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program reads it.
        std::ofstream(scratch / "settings") << "tutorialDone=1\n";
        const std::string arguments =
            "--autoplay --settings " + Quote((scratch / "settings").string()) + " " + extra;
        // Tests that read states or game events need the trace; the others work from the printed
        // text alone.
        return trace ? RunSimulation(scratch, arguments) : RunProgram(scratch, arguments);
    }

    // Named after the running test, so the fixture's tests do not overwrite each other's settings.
    ScratchFolder scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(AutoplayTest, TheSameSeedSurvivesTheSameTimeTwiceExactOrHuman) {
    std::vector<double> times;
    // The trailing space matters: mode is joined directly to the next option.
    for (const std::string mode : {"", "--human "}) {
        const SimRun first = Autoplay(mode + "--runs 1 --seed 3 --seconds 300");
        const SimRun second = Autoplay(mode + "--runs 1 --seed 3 --seconds 300");
        ASSERT_EQ(first.exitCode, 0) << first.output;
        const std::vector<SeedLine> lines = SeedLines(first.output);
        ASSERT_EQ(lines.size(), 1u) << first.output;
        EXPECT_TRUE(lines[0].ended) << "pick a seed that ends within the limit: " << first.output;
        EXPECT_EQ(first.output, second.output);
        times.push_back(lines[0].seconds);
    }
    EXPECT_NE(times[0], times[1]) << "the human limits should change the game";
}

// The human sees only the screen: the first lesson's enemy stands just beyond its edge until the
// device is rolled the way the sign asks.
TEST_F(AutoplayTest, PlaysTheTutorialThroughIntoASessionExactOrHuman) {
    for (const std::string mode : {"", "--human "}) {
        const SimRun run = Autoplay(mode + "--tutorial on --seconds 45", true);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> states = run.States();
        const std::vector<std::string> expected = {"Splash", "MainMenu", "Tutorial", "TutorialDone",
                                                   "Session"};
        ASSERT_GE(states.size(), expected.size()) << mode << run.output;
        EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 5), expected) << mode;
        // Its last step: the left shooter blocks.
        const auto blocks = run.Game("block");
        ASSERT_FALSE(blocks.empty()) << mode;
        EXPECT_EQ(blocks.front()["side"], "left") << mode;
        // The target cannot be hurt before the session.
        const auto sessionStart = std::find_if(
            run.trace.begin(), run.trace.end(),
            [](const nlohmann::json& line) { return line["type"] == "state" && line["state"] == "Session"; });
        // A hurt in the very frame that enters the session is allowed.
        for (const auto& hurt : run.Game("hurt")) {
            EXPECT_GE(hurt["frame"].get<long>(), (*sessionStart)["frame"].get<long>()) << mode;
        }
    }
}

TEST_F(AutoplayTest, SeveralRunsPrintTheSpreadOfTimesSurvived) {
    const SimRun run = Autoplay("--runs 3 --seed 13 --seconds 240");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<SeedLine> lines = SeedLines(run.output);
    ASSERT_EQ(lines.size(), 3u) << run.output;
    std::vector<double> times;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Seeds count up from --seed: 13, 14, 15.
        EXPECT_EQ(lines[i].seed, 13u + i);
        times.push_back(lines[i].seconds);
    }
    std::sort(times.begin(), times.end());
    EXPECT_LT(times.front(), times.back()) << "the seeds should differ: " << run.output;
    std::smatch summary;
    ASSERT_TRUE(
        std::regex_search(run.output, summary,
                          std::regex(R"(min ([0-9.]+) s, 10th percentile ([0-9.]+) s, median ([0-9.]+) s, )"
                                     R"(90th percentile ([0-9.]+) s, max ([0-9.]+) s, mean ([0-9.]+) s)")))
        << run.output;
    // Percentiles between neighbours: the 10th lies a fifth of the way from the first to the second.
    // Those are read back from printed times (±0.005 s each) and printed again, so up to 0.01 s apart.
    EXPECT_NEAR(std::stod(summary[1]), times[0], 0.006);
    // With three sorted times the 10th percentile sits at position 0.1 * 2 = 0.2 and the 90th at
    // 1.8. Times of 30, 50 and 90 s would give 34 and 82 s.
    EXPECT_NEAR(std::stod(summary[2]), times[0] + 0.2 * (times[1] - times[0]), 0.0101);
    EXPECT_NEAR(std::stod(summary[3]), times[1], 0.006);
    EXPECT_NEAR(std::stod(summary[4]), times[1] + 0.8 * (times[2] - times[1]), 0.0101);
    EXPECT_NEAR(std::stod(summary[5]), times[2], 0.006);
    EXPECT_NEAR(std::stod(summary[6]), (times[0] + times[1] + times[2]) / 3.0, 0.01);
    EXPECT_EQ(run.output.find("per 15 s"), std::string::npos) << "the windows come with --stats only";
}

TEST_F(AutoplayTest, StatsGiveTheFirstShotAndWhatEachWindowHeld) {
    const SimRun run = Autoplay("--human --runs 4 --seed 21 --stats");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<SeedLine> lines = SeedLines(run.output);
    ASSERT_EQ(lines.size(), 4u) << run.output;
    std::vector<double> firstShots;
    const std::regex firstShot(R"(first enemy shot at ([0-9.]+) s)");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), firstShot);
         it != std::sregex_iterator(); ++it) {
        firstShots.push_back(std::stod((*it)[1]));
    }
    ASSERT_EQ(firstShots.size(), 4u) << run.output;
    std::smatch latest;
    // Matching the literal 0 also requires that no run went without an enemy shot.
    ASSERT_TRUE(
        std::regex_search(run.output, latest, std::regex(R"(latest ([0-9.]+) s; runs without one: 0)")))
        << run.output;
    EXPECT_NEAR(std::stod(latest[1]), *std::max_element(firstShots.begin(), firstShots.end()), 0.006);

    // One row per window up to the longest run: the runs still playing at its start, and the
    // share of the deaths that fell in it.
    const std::regex row(
        R"(\n +(\d+)-(\d+) +s +(\d+) +([0-9.]+) +([0-9.]+) +([0-9.]+) +([0-9.]+) +([0-9.]+) %)");
    double deathShare = 0.0;
    std::size_t rows = 0;
    double longest = 0.0;
    for (const SeedLine& line : lines) longest = std::max(longest, line.seconds);
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), row);
         it != std::sregex_iterator(); ++it, ++rows) {
        const double start = std::stod((*it)[1]);
        // Row starts of 0, 15, 30 and so on show that no window is skipped or printed twice.
        EXPECT_EQ(start, 15.0 * static_cast<double>(rows));
        int playing = 0;
        int dying = 0;
        for (const SeedLine& line : lines) {
            // Windows include their start and exclude their end. A run of 41.2 s is playing at 0,
            // 15 and 30 s and dies in the window from 30 s.
            playing += line.seconds > start ? 1 : 0;
            dying += line.seconds >= start && line.seconds < start + 15.0 ? 1 : 0;
        }
        EXPECT_EQ(std::stoi((*it)[3]), playing) << "window from " << start << " s";
        EXPECT_NEAR(std::stod((*it)[8]), 100.0 * dying / 4.0, 0.06) << "window from " << start << " s";
        deathShare += std::stod((*it)[8]);
        EXPECT_GT(std::stod((*it)[4]), 0.0) << "enemies stand in every window";
    }
    // A longest run of 41.2 s fills 2 whole windows and ends in the next one: 3 rows.
    EXPECT_EQ(rows, static_cast<std::size_t>(longest / 15.0) + 1) << run.output;
    EXPECT_NEAR(deathShare, 100.0, 0.2);
}

}  // namespace
}  // namespace twintilt::testing
