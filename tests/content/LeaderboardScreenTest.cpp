/*
 * Plays the built game on a headless device whose leaderboard services are replaced, and compares
 * the text and colours the board screen draws with a view the test fills in. A test runs frames
 * until the main menu is up, then taps the scores button. The tap ends in ShowLeaderboard, which
 * sets a flag, and while that flag is set OpenLeaderboard hands the view to the game. Test and
 * game share this one view, so a row changed by the test reaches the screen on a later frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/headless/HeadlessDevice.h"
#include "content/AssetLibrary.h"
#include "content/GameFrame.h"
#include "content/GameScene.h"
#include "content/LeaderboardScreen.h"
#include "core/Enums.h"
#include "flow/GameManager.h"
#include "flow/Vibration.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/GameServicesBackend.h"
#include "platform/LeaderboardView.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// Services whose board the game draws, as the desktop's: signed in at once, the board opened by
// the scores button, and the frames that gave them their after-frame turn counted.
class DrawnBoardServices : public GameServicesBackend {
public:
    LeaderboardView view;
    bool open = false;
    long afterFrames = 0;

    void Activate() override {}
    void SignIn(std::function<void(bool)> answer) override { answer(true); }
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)> answer) override {
        answer(true);
    }
    void ShowLeaderboard() override { open = true; }
    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view) override { return std::nullopt; }
    // Null stands for a closed board. The pointer is to the member itself, so its address stays
    // the same across changes and reopenings.
    [[nodiscard]] const LeaderboardView* OpenLeaderboard() const override { return open ? &view : nullptr; }
    void CloseLeaderboard() override { open = false; }
    void AfterFrame() override { ++afterFrames; }
};

class DrawnBoardDevice : public HeadlessDevice {
public:
    [[nodiscard]] GameServicesBackend& GameServicesService() override { return services; }
    DrawnBoardServices services;
};

// Members are built in the order declared and each uses ones above it: engine takes device, scene
// takes engine, frame takes scene and refs. Moving one up would hand out a reference to something
// not yet built.
struct BoardGame {
    DrawnBoardDevice device;
    Engine engine{device, 3};
    AssetLibrary assets;
    Scene scene{engine};
    GameSceneRefs refs = BuildGameScene(scene, assets, ContentWorld::DataDirectory(), GameSceneOptions{});
    GameFrame frame{scene, refs};
    long framesRun = 0;

    // This body runs before the members are destroyed, so the vibration service is cleared while
    // the device still exists and does not carry over into the next test.
    ~BoardGame() { Vibration::SetService(nullptr); }

    void Run(long frames = 1) {
        for (long i = 0; i < frames; ++i, ++framesRun) frame.Run();
    }
    // Press and release share finger id 7 and fall in separate frames, so one tap adds two to
    // framesRun.
    void Tap(Vector2 at) {
        device.QueueTouch({7, TouchPhase::Began, at});
        Run();
        device.QueueTouch({7, TouchPhase::Ended, at});
        Run();
    }
};

TEST(LeaderboardScreen, TheScoresButtonOpensTheDrawnBoardAndATouchClosesIt) {
    BoardGame game;
    game.device.RecordingSettings().Set("tutorialDone", 1);
    // The first row's fifth field brings out VERIFIED; the second row's fourth gives it the latest
    // colour.
    game.device.services.view.rows = {{1, "123.45", "2026-05-01 12:34", false, true, {}, false},
                                      {2, "7.50", "2026-05-02 08:00", true, false, {}, false}};
    game.device.services.view.warning = "OLD BOARD DAMAGED";
    // Waits at most 1200 frames; the assertion after it turns a menu that never comes into a
    // failure instead of a hang.
    for (int i = 0; i < 60 * 20 && game.refs.gameManager->state != GameState_t::MainMenu; ++i) game.Run();
    ASSERT_EQ(game.refs.gameManager->state, GameState_t::MainMenu);
    game.Run(60);  // the menu's buttons come in

    LeaderboardScreen& screen = *game.refs.leaderboardScreen;
    EXPECT_FALSE(screen.gameObject().activeSelf());
    const NamedButton* scores = game.refs.Button("scores");
    ASSERT_NE(scores, nullptr);
    ASSERT_TRUE(scores->IsLive());
    game.Tap(scores->ScreenPoint());
    ASSERT_TRUE(game.device.services.open);
    EXPECT_TRUE(screen.gameObject().activeSelf());
    // Times end in one column: "123.45" follows three spaces and "7.50" five, nine characters
    // either way.
    EXPECT_EQ(screen.rows[0]->text, " 1.   123.45  2026-05-01 12:34  VERIFIED");
    EXPECT_EQ(screen.rows[1]->text, " 2.     7.50  2026-05-02 08:00");
    EXPECT_EQ(screen.rows[1]->color, screen.latestColour);
    EXPECT_EQ(screen.rows[0]->color, screen.rowColour);
    EXPECT_TRUE(screen.rows[2]->text.empty());
    EXPECT_EQ(screen.warning->text, "OLD BOARD DAMAGED");
    EXPECT_EQ(screen.title->text, "BEST TIMES");
    EXPECT_EQ(screen.notice->text, "TAP TO CLOSE") << "a headless game plays as a phone";

    game.Tap({10.0f, 10.0f});
    EXPECT_FALSE(game.device.services.open);
    EXPECT_FALSE(screen.gameObject().activeSelf());
    // Equality covers the frames before, during and after the open board, so one skipped or
    // doubled turn fails here.
    EXPECT_EQ(game.device.services.afterFrames, game.framesRun) << "the services get their turn every frame";
}

// A board of many players: names in a column, the board's own title, a time not ranked yet, and
// answers that arrive while it is shown drawn at once.
TEST(LeaderboardScreen, AServersBoardShowsNamesAVerifyingTimeAndIsDrawnAgainWhenItChanges) {
    BoardGame game;
    game.device.RecordingSettings().Set("tutorialDone", 1);
    LeaderboardView& view = game.device.services.view;
    view.title = "ALL-TIME BEST";
    view.showsNames = true;
    view.moreBoards = true;
    view.notice = "LOADING";
    for (int i = 0; i < 60 * 20 && game.refs.gameManager->state != GameState_t::MainMenu; ++i) game.Run();
    game.Run(60);
    game.Tap(game.refs.Button("scores")->ScreenPoint());
    LeaderboardScreen& screen = *game.refs.leaderboardScreen;
    ASSERT_TRUE(screen.gameObject().activeSelf());
    EXPECT_EQ(screen.title->text, "ALL-TIME BEST");
    EXPECT_EQ(screen.notice->text, "LOADING  -  TAP FOR THE NEXT BOARD");
    EXPECT_TRUE(screen.rows[0]->text.empty());

    view.notice.clear();
    view.rows = {{1, "99.50", "2026-12-24 10:00", false, false, "Ana", false},
                 {0, "45.67", "", true, false, "YOU", true}};
    // The rows were changed in place behind the same pointer, so the revision is raised with them,
    // and a single frame must be enough to redraw.
    ++view.revision;
    game.Run();
    EXPECT_EQ(screen.rows[0]->text, " 1.  Ana                 99.50  2026-12-24 10:00");
    // Rank 0 is drawn as a dash, and the last field puts VERIFYING where a date would stand.
    EXPECT_EQ(screen.rows[1]->text, "  -  YOU                 45.67  VERIFYING");
    EXPECT_EQ(screen.rows[1]->color, screen.latestColour);
    EXPECT_EQ(screen.notice->text, "TAP FOR THE NEXT BOARD");
}

}  // namespace
}  // namespace twintilt::testing
