/*
 * Plays scripted, random and autopilot scenarios through the whole program and checks the trace
 * each run leaves. The fixture writes a settings file, starts the simulation on it and gets back a
 * SimRun, whose states, game events, snapshots and scores the tests examine; StoredSettings then
 * shows what the program left in the file. In scripted runs the script decides when snapshots are
 * taken, so the frame limit and the expected snapshot count in a test belong together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "SimRun.h"
#include "core/DailySeed.h"

namespace twintilt::testing {
namespace {

// Each scenario starts from a stored "tutorial done" unless it is about the tutorial.
class ScenarioTest : public ::testing::Test {
protected:
    // Replaces the settings file before each run, so nothing stored by an earlier run in the same
    // test carries over. extra goes at the end of the command line and sets the length.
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
    // Reads the file back as key=value lines; a line without "=" is skipped and a repeated key
    // keeps its last value. The values must be whole numbers, since std::stoi throws on text it
    // cannot convert.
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
    // True when the wanted states occur in this order, with others allowed between them. Splash,
    // MainMenu, Session, Pause, Session contains Session, Pause, Session.
    static bool Contains(const std::vector<std::string>& states, const std::vector<std::string>& inOrder) {
        auto at = states.begin();
        for (const std::string& wanted : inOrder) {
            at = std::find(at, states.end(), wanted);
            if (at == states.end()) return false;
            // Moves past the match, so that one Session cannot count for two wanted ones.
            ++at;
        }
        return true;
    }
    // Gives null for an unknown name. Asking that for its "live" as a bool throws, so a missing
    // button fails the test and does not pass for one that is merely not live.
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
    // The score is the session time in hundredths, rounded: 41.25 s scores 4125.
    EXPECT_EQ(scores[0]["score"].get<long long>(), std::llround(static_cast<double>(sessionTime) * 100.0));
    EXPECT_FALSE(run.Game("spawn").empty());
    EXPECT_FALSE(run.Game("hurt").empty());
    // The message after << is built only on failure, so front() is not called on an empty list.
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
    // One for pausing and two for resuming.
    EXPECT_EQ(pauseSounds, 3);
}

TEST_F(ScenarioTest, FlatDeviceRaisesTheTiltWarningAndBackLeadsToThePauseScreen) {
    const SimRun run = Run("tilt_warning.jsonl", "--frames 1100");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    // Both snapshots report Pause, so the live back buttons tell the tilt warning from the pause
    // screen.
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
        // at() throws on a missing key; the count turns that case into 0, which fails with the
        // key's name.
        EXPECT_EQ(stored.count(key) ? stored.at(key) : 0, -1) << key;
    }
    // The entry from before the run has to survive the program's writing of the file.
    EXPECT_EQ(stored.at("tutorialDone"), 1);
    EXPECT_GE(run.OfType("setting").size(), 5u);
    const auto snapshots = run.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    // The run has left the options: the menu's start button reacts again.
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
    // Without a game over the empty score list below would prove nothing.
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
    // The first session and the retry's; a third would mean that the retry started more than one.
    EXPECT_EQ(std::count(states.begin(), states.end(), "Session"), 2);
    EXPECT_EQ(snapshots[1]["target"]["health"], snapshots[1]["target"]["max"]);
}

TEST_F(ScenarioTest, FirstStartRunsTheTutorialToItsEndAndIntoASession) {
    // Empty settings stand for a first start, so the program must run the tutorial and store
    // tutorialDone itself.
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
    // Compared whole, where Contains would let a Tutorial between the menu and the session pass.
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
    // Valid JSON with an unknown button; the second file lacks its closing brace, so its message
    // has to point at the line that cannot be parsed.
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
        // Added to every case, also the first: its "--frames x" has to be refused although a good
        // value follows.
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
                // Empty or fully transparent text covers nothing and is left out.
                const bool shown = record["kind"] == "text" && !record["text"].get<std::string>().empty() &&
                                   record["color"][3].get<float>() > 0.0f;
                if (shown) texts.push_back(record);
            }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Starting at i + 1 looks at each pair once and keeps a text from being compared with
            // itself.
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const auto& a = texts[i]["box"];
                const auto& b = texts[j]["box"];
                // A box holds its two low edges, then its two high ones. Two are apart if one ends
                // where or before the other begins, on either axis, so touching edges are allowed.
                const bool apart =
                    a[2].get<float>() <= b[0].get<float>() || b[2].get<float>() <= a[0].get<float>() ||
                    a[3].get<float>() <= b[1].get<float>() || b[3].get<float>() <= a[1].get<float>();
                EXPECT_TRUE(apart) << where << ": " << texts[i]["text"] << " overlaps " << texts[j]["text"];
            }
        }
        mostTexts = std::max(mostTexts, texts.size());
        for (const auto& enemy : snapshot["enemies"]) {
            ++enemiesSeen;
            // An enemy counts as drawn when a character with artwork stands within 0.001 of it on
            // both axes.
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
    // Without this the loop above would pass on a scenario that has no enemies.
    EXPECT_GT(enemiesSeen, 0u) << "the scenario reaches enemies";
    EXPECT_GE(mostTexts, 5u) << "the scenario reaches a screen of words";
}

// The daily button plays the day given to the device on that day's seed, the same in every run,
// and the retry after it plays that seed again; the score goes to the daily board.
TEST_F(ScenarioTest, TheDailyButtonPlaysTheDaysSeedThroughItsRetryAndReportsToTheDailyBoard) {
    const std::uint64_t daySeed = DailySeed("2026-03-01");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const SimRun daily = Run("daily_retry.jsonl", "--frames 2570 --daily-date 2026-03-01");
        ASSERT_EQ(daily.exitCode, 0) << daily.output;
        const auto snapshots = daily.OfType("snapshot");
        ASSERT_EQ(snapshots.size(), 3u);
        // Snapshot 0 shows the main menu, before any session; the others come from the daily
        // session and its retry.
        for (std::size_t i = 1; i < snapshots.size(); ++i) {
            EXPECT_EQ(snapshots[i]["state"], "Session") << i;
            EXPECT_EQ(snapshots[i]["session"]["seed"].get<std::uint64_t>(), daySeed) << i;
            EXPECT_EQ(snapshots[i]["session"]["daily"], true) << i;
        }
        const auto scores = daily.OfType("score");
        // Just the first session has ended by frame 2570; the retry is still running.
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores[0]["leaderboard"], "daily");
    }
    // 610 frames are enough for the menu and the first session, hence two snapshots, not three.
    const SimRun nextDay = Run("daily_retry.jsonl", "--frames 610 --daily-date 2026-03-02");
    ASSERT_EQ(nextDay.exitCode, 0) << nextDay.output;
    const auto snapshots = nextDay.OfType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1]["session"]["seed"].get<std::uint64_t>(), DailySeed("2026-03-02"));
}

// The main menu's four buttons are live, on screen and apart, on the window and on a phone held
// sideways; and no two of its texts overlap.
TEST_F(ScenarioTest, TheMenusButtonsFitApartOnAWindowAndOnAPhone) {
    for (const char* screen : {"1280x720", "844x390"}) {
        SCOPED_TRACE(screen);
        const SimRun run = Run("daily_retry.jsonl", std::string("--frames 390 --screen ") + screen);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto snapshots = run.OfType("snapshot");
        // 390 frames end after the script's first snapshot, still in the menu.
        ASSERT_EQ(snapshots.size(), 1u);
        const nlohmann::json& menu = snapshots[0];
        ASSERT_EQ(menu["state"], "MainMenu");
        const float width = menu["draws"]["screen"][0].get<float>();
        const float height = menu["draws"]["screen"][1].get<float>();
        struct Box {
            std::string name;
            float x0, y0, x1, y1;
        };
        std::vector<Box> boxes;
        for (const char* name : {"start", "daily", "options", "scores"}) {
            const nlohmann::json button = ButtonNamed(menu, name);
            // Separates a button that is missing from one present but not live.
            ASSERT_FALSE(button.is_null()) << name;
            EXPECT_EQ(button["live"], true) << name;
            const float x = button["x"].get<float>(), y = button["y"].get<float>();
            // Buttons are given by centre and size, texts by their edges. Both become edges here:
            // a centre at 100 with a width of 40 spans 80 to 120.
            const float halfW = button["w"].get<float>() / 2.0f, halfH = button["h"].get<float>() / 2.0f;
            boxes.push_back({name, x - halfW, y - halfH, x + halfW, y + halfH});
        }
        for (const nlohmann::json& pass : menu["draws"]["passes"]) {
            if (pass["kind"] != "camera") continue;
            for (const nlohmann::json& record : pass["records"]) {
                // Alpha is not looked at here, so a fully transparent text has to keep clear as
                // well.
                if (record["kind"] != "text" || record["text"].get<std::string>().empty()) continue;
                const auto& box = record["box"];
                // Texts join the buttons in one list, so a text lying over a button fails too.
                boxes.push_back({record["text"].get<std::string>(), box[0].get<float>(), box[1].get<float>(),
                                 box[2].get<float>(), box[3].get<float>()});
            }
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            // A box that touches the edge of the screen still counts as on screen.
            EXPECT_TRUE(a.x0 >= 0.0f && a.y0 >= 0.0f && a.x1 <= width && a.y1 <= height)
                << a.name << " off screen";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
                EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
            }
        }
    }
}

}  // namespace
}  // namespace twintilt::testing
