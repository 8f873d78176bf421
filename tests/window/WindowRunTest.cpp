#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "backends/sdl/LocalGameServices.h"
#include "backends/sdl/SqliteLeaderboard.h"
#include "support/StoredPng.h"
#include "support/XServer.h"
#include "window/WindowRun.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;

// Share of pixels whose colour differs noticeably between two pictures of the same size.
double Changed(const testing::StoredPng& a, const testing::StoredPng& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                      std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
        if (d > 24) ++changed;
    }
    return static_cast<double>(changed) / static_cast<double>(a.rgba.size() / 4);
}

std::size_t DistinctColors(const testing::StoredPng& png) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4) {
        seen.insert((std::uint32_t{png.rgba[i]} << 16) | (std::uint32_t{png.rgba[i + 1]} << 8) |
                    png.rgba[i + 2]);
    }
    return seen.size();
}

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::XServer& x = testing::XServer::Shared();
        if (x.display.empty()) GTEST_SKIP() << x.whyNot;
        display = x.display;
        folder =
            fs::temp_directory_path() / ("twintilt-window-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        // The runs keep their leaderboard and replays here, not in the user's own data.
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    testing::WindowRun Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--settings", (folder / "settings.txt").string()});
        return testing::WindowRun::Start(args, display, (folder / "errors.txt").string());
    }
    std::string Path(const char* name) const { return (folder / name).string(); }

    std::string display;
    fs::path folder;
};

// The main menu is up from about frame 260 on. A script that outlasts the run keeps every frame
// at 1/60 s, so the pictures do not depend on how fast the machine draws.
TEST_F(WindowRunTest, ScreenshotsShowADrawnSceneThatMoves) {
    std::ofstream(Path("steady.jsonl")) << "{\"frame\": 500, \"focus\": true}\n";
    const auto run = Run({"--quit-after", "421", "--script", Path("steady.jsonl"), "--screenshot",
                          "300:" + Path("early.png"), "--screenshot", "420:" + Path("late.png"),
                          "--screenshot", "420:" + Path("late-again.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto early = testing::StoredPng::Read(Path("early.png"));
    const auto late = testing::StoredPng::Read(Path("late.png"));
    ASSERT_TRUE(early && late);
    EXPECT_EQ(early->width, 1280u);
    EXPECT_EQ(early->height, 720u);
    // A finished picture: many colours (glows, antialiased edges), not a cleared screen.
    EXPECT_GT(DistinctColors(*early), 500u);
    EXPECT_GT(DistinctColors(*late), 500u);
    // The scene animates between the two frames.
    EXPECT_GT(Changed(*early, *late), 0.01);
    // Two screenshots of one frame are the same picture.
    const auto again = testing::StoredPng::Read(Path("late-again.png"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, late->rgba);
}

TEST_F(WindowRunTest, ScriptedGravityRollsTheView) {
    // Both runs start a session and are scripted past the screenshot, so both take fixed 1/60 s
    // frames; only the roll differs.
    const auto write = [&](const char* name, const char* gravity) {
        std::ofstream(Path(name)) << "{\"frame\": 300, \"press\": \"start\"}\n{\"frame\": 500, \"gravity\": "
                                  << gravity << "}\n{\"frame\": 620, \"focus\": true}\n";
    };
    write("level.jsonl", "[0, -1, 0]");
    write("rolled.jsonl", "[0.9, -0.43, 0]");
    const auto level = Run(
        {"--quit-after", "601", "--script", Path("level.jsonl"), "--screenshot", "600:" + Path("level.png")});
    const auto rolled = Run({"--quit-after", "601", "--script", Path("rolled.jsonl"), "--screenshot",
                             "600:" + Path("rolled.png")});
    ASSERT_EQ(level.exitCode, 0) << level.errors;
    ASSERT_EQ(rolled.exitCode, 0) << rolled.errors;
    const auto a = testing::StoredPng::Read(Path("level.png"));
    const auto b = testing::StoredPng::Read(Path("rolled.png"));
    ASSERT_TRUE(a && b);
    // The arena is dark and round, so only its spokes and the enemies move with the roll.
    EXPECT_GT(Changed(*a, *b), 0.01);
}

// Bright pixels in a box given in pixels from the top left.
std::size_t BrightIn(const testing::StoredPng& png, std::size_t left, std::size_t top, std::size_t right,
                     std::size_t bottom) {
    std::size_t bright = 0;
    for (std::size_t y = top; y < bottom; ++y) {
        for (std::size_t x = left; x < right; ++x) {
            const std::size_t i = (y * png.width + x) * 4;
            if (png.rgba[i] + png.rgba[i + 1] + png.rgba[i + 2] > 600) ++bright;
        }
    }
    return bright;
}

TEST_F(WindowRunTest, FromTheMainMenuIntoASessionWithShotsAndAPause) {
    std::ofstream(Path("settings.txt")) << "tutorialDone=1\n";
    std::ofstream(Path("play.jsonl")) << "{\"frame\": 400, \"press\": \"start\"}\n"
                                         "{\"frame\": 700, \"gravity\": [-0.4, -0.9, 0]}\n"
                                         "{\"frame\": 760, \"tap\": {\"x\": 1100, \"y\": 200}}\n"
                                         "{\"frame\": 800, \"tap\": {\"x\": 180, \"y\": 200}}\n"
                                         "{\"frame\": 950, \"press\": \"pause\"}\n";
    const auto run = Run({"--quit-after", "1160", "--script", Path("play.jsonl"), "--screenshot",
                          "300:" + Path("menu.png"), "--screenshot", "900:" + Path("session.png"),
                          "--screenshot", "1150:" + Path("pause.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto menu = testing::StoredPng::Read(Path("menu.png"));
    const auto session = testing::StoredPng::Read(Path("session.png"));
    const auto pause = testing::StoredPng::Read(Path("pause.png"));
    ASSERT_TRUE(menu && session && pause);
    EXPECT_GT(DistinctColors(*menu), 500u);
    EXPECT_GT(Changed(*session, *pause), 0.05);
    // The pause screen shows the session time in digits above the centre.
    EXPECT_GT(BrightIn(*pause, 560, 210, 900, 310), 400u);
    EXPECT_LT(BrightIn(*session, 560, 210, 900, 310), BrightIn(*pause, 560, 210, 900, 310) / 4);
}

// Without input a session ends about 25 s after start is pressed; the script runs past the end so
// every frame is 1/60 s, and the small window keeps software drawing quick.
TEST_F(WindowRunTest, ASessionPlayedToItsEndKeepsAReplayThatReRunsToItsScore) {
    std::ofstream(Path("settings.txt")) << "tutorialDone=1\n";
    std::ofstream(Path("play.jsonl")) << "{\"frame\": 400, \"press\": \"start\"}\n"
                                         "{\"frame\": 700, \"gravity\": [-0.4, -0.9, 0]}\n"
                                         "{\"frame\": 760, \"tap\": {\"x\": 280, \"y\": 50}}\n"
                                         "{\"frame\": 2399, \"focus\": true}\n";
    const auto run = Run({"--window", "320x180", "--quit-after", "2400", "--script", Path("play.jsonl")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    SqliteLeaderboard leaderboard([](const std::string& warning) { ADD_FAILURE() << warning; });
    ASSERT_TRUE(leaderboard.Open(folder / "data" / "twintilt" / "leaderboard.sqlite3"));
    std::vector<SqliteLeaderboard::Row> rows = leaderboard.Top(10);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].replay.has_value());
    ASSERT_TRUE(fs::exists(*rows[0].replay));

    // The window's background check marks the run once its replay has re-run to the same time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!rows[0].verified && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rows = leaderboard.Top(1);
    }
    EXPECT_TRUE(rows[0].verified);

    const std::string output = Path("replay.txt");
    const std::string command =
        std::string("'") + TWINTILT_PROGRAM + "' replay '" + *rows[0].replay + "' > '" + output + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream printed(output);
    const std::string text{std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("time survived: " + FormatScore(rows[0].score) + " s"), std::string::npos) << text;
}

TEST_F(WindowRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const auto run = Run({"--quit-after", "2", "--screenshot", "1:/nonexistent-folder/shot.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("/nonexistent-folder/shot.png"), std::string::npos) << run.errors;
}

// Mesa offers no more than GL ES 1.1 when told to, as an old driver would.
TEST_F(WindowRunTest, ADriverWithoutGlEs2IsNamedWithTheHeadlessCommand) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "1.1", 1);
    const auto run = Run({"--quit-after", "1"});
    unsetenv("MESA_GLES_VERSION_OVERRIDE");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no OpenGL ES 2.0 context"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("twintilt sim"), std::string::npos) << run.errors;
}

TEST(WindowWithoutDisplay, SaysSoAndPointsToTheHeadlessCommand) {
    const fs::path errors =
        fs::temp_directory_path() / ("twintilt-nodisplay-" + std::to_string(getpid()) + ".txt");
    // No display at all, and an X display number nothing listens on.
    for (const char* display : {"", ":4999"}) {
        const auto run = testing::WindowRun::Start(
            {"--quit-after", "1", "--settings", errors.string() + ".settings"}, display, errors.string(), 60);
        EXPECT_EQ(run.exitCode, 1) << display;
        EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("twintilt sim"), std::string::npos) << run.errors;
    }
    std::error_code ignored;
    fs::remove(errors, ignored);
    fs::remove(errors.string() + ".settings", ignored);
}

}  // namespace
}  // namespace twintilt
