#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "SimRun.h"

namespace twintilt::testing {
namespace {

// Each scenario starts from a stored "tutorial done" unless it is about the tutorial.
class ScenarioTest : public ::testing::Test {
protected:
    SimRun Run(const std::string& script, const std::string& extra,
               const std::string& settings = "tutorialDone=1\n") {
        std::ofstream(scratch / "settings") << settings;
        return RunSimulation(scratch, "--settings " + Quote((scratch / "settings").string()) + " --script " +
                                          Quote(Scenario(script)) + " " + extra);
    }
    // The autopilot plays, from the stored settings given.
    SimRun Autoplay(const std::string& extra, const std::string& settings) {
        std::ofstream(scratch / "settings") << settings;
        return RunSimulation(scratch,
                             "--settings " + Quote((scratch / "settings").string()) + " --autoplay " + extra);
    }
    [[nodiscard]] std::map<std::string, int> StoredSettings() const {
        std::map<std::string, int> values;
        std::ifstream in(scratch / "settings");
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) values[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
        }
        return values;
    }
    static bool Contains(const std::vector<std::string>& states, const std::vector<std::string>& inOrder) {
        auto at = states.begin();
        for (const std::string& wanted : inOrder) {
            at = std::find(at, states.end(), wanted);
            if (at == states.end()) return false;
            ++at;
        }
        return true;
    }
    static nlohmann::json ButtonNamed(const nlohmann::json& snapshot, const std::string& name) {
        for (const auto& button : snapshot["buttons"]) {
            if (button["name"] == name) return button;
        }
        return {};
    }

    ScratchFolder scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(ScenarioTest, ASessionWithoutInputEndsInAGameOverScoredByTheTimersDigits) {
    const SimRun run = Run("session_without_input.jsonl", "--seconds 240");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.States(), {"Splash", "MainMenu", "Session", "GameOver"})) << run.output;
    const auto gameOvers = run.Game("gameover");
    ASSERT_EQ(gameOvers.size(), 1u);
    const auto scores = run.OfType("score");
    ASSERT_EQ(scores.size(), 1u);
    const float sessionTime = gameOvers[0]["sessionTime"].get<float>();
    EXPECT_EQ(scores[0]["score"].get<long long>(), std::llround(static_cast<double>(sessionTime) * 100.0));
    EXPECT_FALSE(run.Game("spawn").empty());
    EXPECT_FALSE(run.Game("hurt").empty());
    EXPECT_TRUE(run.Problems().empty()) << run.Problems().front();
    EXPECT_EQ(run.Summary()["scores"].size(), 1u);
}

TEST_F(ScenarioTest, PauseOptionsAndResume) {
    const SimRun run = Run("pause_options_resume.jsonl", "--frames 1000");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0]["state"], "Pause");
    EXPECT_EQ(snapshots[0]["timeScale"], 0.0);
    EXPECT_EQ(snapshots[1]["state"], "Session");
    EXPECT_EQ(snapshots[1]["timeScale"], 1.0);
    EXPECT_TRUE(Contains(run.States(), {"Session", "Pause", "Session"}));
    // Music switched off in the options while paused is applied on resume.
    EXPECT_EQ(StoredSettings()["musicPref"], -1);
    // Resuming from the pause screen plays "pause" twice.
    int pauseSounds = 0;
    for (const auto& sfx : run.OfType("sfx")) pauseSounds += sfx["name"] == "pause" ? 1 : 0;
    EXPECT_EQ(pauseSounds, 3);
}

TEST_F(ScenarioTest, FlatDeviceRaisesTheTiltWarningAndBackLeadsToThePauseScreen) {
    const SimRun run = Run("tilt_warning.jsonl", "--frames 1100");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0]["state"], "Pause");
    EXPECT_TRUE(ButtonNamed(snapshots[0], "tilt.back")["live"].get<bool>());
    EXPECT_EQ(snapshots[1]["state"], "Pause");
    EXPECT_FALSE(ButtonNamed(snapshots[1], "tilt.back")["live"].get<bool>());
    EXPECT_TRUE(ButtonNamed(snapshots[1], "pause.back")["live"].get<bool>());
}

TEST_F(ScenarioTest, EveryOptionSwitchedIsStored) {
    const SimRun run = Run("options_stored.jsonl", "--frames 720");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto stored = StoredSettings();
    for (const char* key : {"sfxPref", "musicPref", "wavefxPref", "shakePref", "vibrationPref"}) {
        EXPECT_EQ(stored.count(key) ? stored.at(key) : 0, -1) << key;
    }
    EXPECT_EQ(stored.at("tutorialDone"), 1);
    EXPECT_GE(run.OfType("setting").size(), 5u);
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(ButtonNamed(snapshots[1], "start")["live"].get<bool>());
}

TEST_F(ScenarioTest, FailedSignInHidesScoresAndReportsNothing) {
    const SimRun run = Run("signin_failure.jsonl", "--seconds 240 --signin fail");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    bool loggedFailure = false;
    for (const auto& log : run.OfType("log"))
        loggedFailure |= log["text"] == "InitGameServiceLogin Authenticate False";
    EXPECT_TRUE(loggedFailure);
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0]["state"], "MainMenu");
    EXPECT_FALSE(ButtonNamed(snapshots[0], "scores")["live"].get<bool>());
    EXPECT_TRUE(Contains(run.States(), {"Session", "GameOver"}));
    EXPECT_TRUE(run.OfType("score").empty());
}

// The first session of seed 1 ends a little after frame 2000; its game-over screen is up by 2300.
TEST_F(ScenarioTest, RetryStartsOneFreshSessionAndTheOldScreenNoLongerReacts) {
    const SimRun run = Run("retry.jsonl", "--frames 2600");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0]["state"], "GameOver");
    EXPECT_TRUE(ButtonNamed(snapshots[0], "gameover.retry")["live"].get<bool>());
    EXPECT_EQ(snapshots[1]["state"], "Session");
    EXPECT_FALSE(ButtonNamed(snapshots[1], "gameover.retry")["live"].get<bool>());
    // A fresh clock: started after the spiral uncovered, so under the 4.2 s since the press.
    EXPECT_LT(snapshots[1]["sessionTime"].get<float>(), 4.2f);
    const auto states = run.States();
    EXPECT_EQ(std::count(states.begin(), states.end(), "Session"), 2);
    EXPECT_EQ(snapshots[1]["target"]["health"], snapshots[1]["target"]["max"]);
}

TEST_F(ScenarioTest, FirstStartRunsTheTutorialToItsEndAndIntoASession) {
    const SimRun run = Autoplay("--seconds 45", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.States(), {"Splash", "MainMenu", "Tutorial", "TutorialDone", "Session"}))
        << run.output;
    EXPECT_EQ(StoredSettings()["tutorialDone"], 1);
    EXPECT_TRUE(run.Problems().empty()) << run.Problems().front();
}

TEST_F(ScenarioTest, ALaterStartGoesStraightToASession) {
    const SimRun run = Autoplay("--seconds 15", "tutorialDone=1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> states = run.States();
    EXPECT_EQ(states, (std::vector<std::string>{"Splash", "MainMenu", "Session"}));
    EXPECT_EQ(StoredSettings()["tutorialDone"], 1);
}

// Ten minutes of random play through the tutorial, sessions and pauses: no warning or error in the
// log and none of the checks (angles held once, pools consistent, handlers once) broken.
TEST_F(ScenarioTest, RandomPlayKeepsEveryCheckedPromise) {
    const SimRun run = RunSimulation(scratch, "--random-input --check --seconds 600 --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Problems().empty()) << run.Problems().front();
    EXPECT_TRUE(Contains(run.States(), {"Tutorial", "Session"})) << run.output;
    EXPECT_TRUE(Contains(run.States(), {"Session", "Pause"})) << run.output;
}

TEST_F(ScenarioTest, BadArgumentsAndScriptsExitWithTwoAndSayWhy) {
    std::ofstream(scratch / "bad.jsonl") << "{\"frame\":3,\"press\":\"nowhere\"}\n";
    std::ofstream(scratch / "broken.jsonl") << "{\"frame\":3\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--frames x", "--frames: expected a whole number of frames"},
        {"--script " + Quote((scratch / "missing.jsonl").string()), "cannot be read"},
        {"--script " + Quote((scratch / "bad.jsonl").string()), "no button named \"nowhere\""},
        {"--script " + Quote((scratch / "broken.jsonl").string()), "broken.jsonl:1:"},
        {"--data " + Quote((scratch / "nodata").string()), "no game data found"},
    };
    for (const Case& c : cases) {
        const SimRun run = RunSimulation(scratch, c.arguments + " --frames 10");
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST_F(ScenarioTest, SnapshotsWithTheDrawsShowEveryEnemyAsACharacterAndNoTwoTextsOverlapping) {
    const SimRun run = Run("draws.jsonl", "--frames 2410");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 6u);
    std::size_t enemiesSeen = 0, mostTexts = 0;
    for (const auto& snapshot : snapshots) {
        const std::string where = "snapshot at frame " + snapshot["frame"].dump() + " (" +
                                  snapshot["state"].get<std::string>() + ")";
        ASSERT_TRUE(snapshot.contains("draws")) << where;
        std::vector<nlohmann::json> texts, characters;
        for (const auto& pass : snapshot["draws"]["passes"]) {
            if (pass["kind"] != "camera") continue;
            for (const auto& record : pass["records"]) {
                if (record["kind"] == "character") characters.push_back(record);
                const bool shown = record["kind"] == "text" && !record["text"].get<std::string>().empty() &&
                                   record["color"][3].get<float>() > 0.0f;
                if (shown) texts.push_back(record);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto& a = texts[i]["box"];
                const auto& b = texts[j]["box"];
                const bool apart =
                    a[2].get<float>() <= b[0].get<float>() || b[2].get<float>() <= a[0].get<float>() ||
                    a[3].get<float>() <= b[1].get<float>() || b[3].get<float>() <= a[1].get<float>();
                EXPECT_TRUE(apart) << where << ": " << texts[i]["text"] << " overlaps " << texts[j]["text"];
            }
        }
        mostTexts = std::max(mostTexts, texts.size());
        for (const auto& enemy : snapshot["enemies"]) {
            ++enemiesSeen;
            const bool drawn =
                std::any_of(characters.begin(), characters.end(), [&](const nlohmann::json& c) {
                    return !c["art"].get<std::string>().empty() &&
                           std::fabs(c["x"].get<float>() - enemy["x"].get<float>()) < 1e-3f &&
                           std::fabs(c["y"].get<float>() - enemy["y"].get<float>()) < 1e-3f;
                });
            EXPECT_TRUE(drawn) << where << ": no character drawn at the enemy at " << enemy["x"] << ", "
                               << enemy["y"];
        }
    }
    EXPECT_GT(enemiesSeen, 0u) << "the scenario reaches enemies";
    EXPECT_GE(mostTexts, 5u) << "the scenario reaches a screen of words";
}

}  // namespace
}  // namespace twintilt::testing
