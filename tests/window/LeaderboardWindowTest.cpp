#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backends/sdl/SqliteLeaderboard.h"
#include "support/ScratchFolder.h"
#include "support/StoredPng.h"
#include "support/XServer.h"
#include "window/WindowRun.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;

struct Box {
    std::uint32_t left, top, right, bottom;  // pixels from the top left
};

// Pixels in the box of the board's warning colour, an orange.
std::size_t OrangeIn(const testing::StoredPng& png, Box box) {
    std::size_t orange = 0;
    for (std::uint32_t y = box.top; y < box.bottom; ++y) {
        for (std::uint32_t x = box.left; x < box.right; ++x) {
            const std::uint8_t* p = png.Pixel(x, y);
            if (p[0] > 200 && p[1] > 90 && p[1] < 190 && p[2] < 120) ++orange;
        }
    }
    return orange;
}

// How far apart the darkest and the brightest pixel of the box are, in summed channels.
int SpreadIn(const testing::StoredPng& png, Box box) {
    int darkest = 3 * 255, brightest = 0;
    for (std::uint32_t y = box.top; y < box.bottom; ++y) {
        for (std::uint32_t x = box.left; x < box.right; ++x) {
            const std::uint8_t* p = png.Pixel(x, y);
            const int sum = p[0] + p[1] + p[2];
            darkest = std::min(darkest, sum);
            brightest = std::max(brightest, sum);
        }
    }
    return brightest - darkest;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main menu is up from about frame 260 on; its scores button opens the board over it.
TEST(LeaderboardWindow, ADamagedBoardIsKeptAsideAndTheBoardSaysSoOverAHiddenMenu) {
    const testing::XServer& x = testing::XServer::Shared();
    if (x.display.empty()) GTEST_SKIP() << x.whyNot;
    const ScratchFolder scratch{"board-window"};
    const fs::path& folder = scratch.Path();
    const fs::path boards = folder / "data" / "twintilt";
    fs::create_directories(boards);
    const std::string garbage(4096, 'Z');
    std::ofstream(boards / "leaderboard.sqlite3", std::ios::binary) << garbage;
    std::ofstream(folder / "settings.txt") << "tutorialDone=1\n";
    std::ofstream(folder / "play.jsonl")
        << "{\"frame\": 320, \"press\": \"scores\"}\n{\"frame\": 500, \"focus\": true}\n";
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    const auto run = testing::WindowRun::Start(
        {"--quit-after", "391", "--script", (folder / "play.jsonl").string(), "--settings",
         (folder / "settings.txt").string(), "--screenshot", "390:" + (folder / "board.png").string()},
        x.display, (folder / "errors.txt").string());
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("the file was damaged; it is kept as"), std::string::npos) << run.errors;

    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(boards)) {
        if (entry.path().filename().string().starts_with("leaderboard.sqlite3.damaged-"))
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Bytes(kept[0]), garbage);
    SqliteLeaderboard fresh([](const std::string& warning) { ADD_FAILURE() << warning; });
    ASSERT_TRUE(fresh.Open(boards / "leaderboard.sqlite3", SqliteLeaderboard::OpenMode::ExistingOnly));
    EXPECT_TRUE(fresh.Top(10).empty());

    const auto shot = testing::StoredPng::Read((folder / "board.png").string());
    ASSERT_TRUE(shot);
    // The warning sits under the title, and the empty board hides the menu's start button behind it.
    EXPECT_GT(OrangeIn(*shot, {440, 175, 840, 205}), 300u);
    EXPECT_LE(SpreadIn(*shot, {300, 250, 980, 550}), 12);
}

}  // namespace
}  // namespace twintilt
