#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildinfo/BuildInfo.h"
#include "support/GameManagerRig.h"

namespace twintilt::testing {
namespace {

using State = GameState_t;
using Answer = HeadlessGameServices::Answer;

// Frames of 1/64 s add up exactly, so the clock can be checked to the last bit.
TEST(GameManagerSessionTest, ClockCountsOnlyUnpausedPlayAndIsReportedInHundredths) {
    GameSceneRig rig;
    rig.world.device.frameTime = 1.0f / 64.0f;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    EXPECT_EQ(rig.game.sessionTime, 0.0f);

    rig.world.Step(2560);
    EXPECT_EQ(rig.game.sessionTime, 40.0f);
    rig.Press(*rig.pause->pauseButton);  // the press frame still counts
    ASSERT_EQ(rig.game.state, State::Pause);
    EXPECT_EQ(rig.world.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(rig.pause->isActive);
    EXPECT_FALSE(rig.player.shooting.IsActive());
    EXPECT_TRUE(rig.music->isPaused);
    EXPECT_EQ(rig.TimerText(), "40.02");

    rig.world.Step(640);
    EXPECT_EQ(rig.game.sessionTime, 40.0f + 1.0f / 64.0f);
    rig.Press(*rig.pause->backButton);  // the release frame counts again
    ASSERT_EQ(rig.game.state, State::Session);
    EXPECT_EQ(rig.game.sessionTime, 40.0f + 2.0f / 64.0f);

    rig.world.Step(5340 - 2562);
    EXPECT_EQ(rig.game.sessionTime, 83.4375f);
    rig.world.device.scriptedFrameTimes.push_back(0.0185f);
    rig.world.Step();
    rig.KillTarget();
    ASSERT_EQ(rig.game.state, State::GameOver);
    EXPECT_FLOAT_EQ(rig.game.sessionTime, 83.456f);

    rig.world.StepSeconds(2.45f);
    EXPECT_FALSE(rig.gameOver->isActive);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.gameOver->isActive; }, 0.1f));
    EXPECT_EQ(rig.TimerText(), "83.46");
    const auto& report = rig.world.device.gameServices.calls.back();
    EXPECT_EQ(report.what, "reportScore");
    EXPECT_EQ(report.score, 8346);
    EXPECT_EQ(report.leaderboardId, build::kLeaderboardId);
    EXPECT_TRUE(rig.Logged(std::string("ReportScore ") + build::kLeaderboardId + ": Score 8346"));

    EXPECT_FALSE(rig.gameOver->scoresEnabled);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Logged("ReportScore Success"); }, 0.5f));
    EXPECT_TRUE(rig.gameOver->scoresEnabled);
    rig.Press(*rig.gameOver->scoresButton);
    EXPECT_EQ(rig.Calls("showLeaderboard"), 1);
    EXPECT_EQ(rig.gameOver->scoresButton->state, TouchUIButtonState::Idle);
}

TEST(GameManagerSessionTest, PauseAndUnPauseActOnlyInTheirOwnStates) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    GameManager& game = rig.game;
    TouchUIButton& pauseButton = *rig.pause->pauseButton;

    game.UnPause();
    EXPECT_EQ(game.state, State::Session);
    EXPECT_EQ(rig.SoundCount("pause"), 0);
    EXPECT_EQ(pauseButton.OnTouch.CountSubscriptions<&GameManager::PauseButton_OnTouch>(&game), 1);

    game.Pause();
    game.Pause();
    EXPECT_EQ(game.state, State::Pause);
    EXPECT_EQ(rig.SoundCount("pause"), 0);
    EXPECT_EQ(rig.pause->OnUnPause.CountSubscriptions<&GameManager::PauseManager_OnUnPause>(&game), 1);
    EXPECT_EQ(rig.pause->OnOptions.CountSubscriptions<&GameManager::PauseManager_OnOptions>(&game), 1);
    EXPECT_EQ(pauseButton.OnTouch.CountSubscriptions<&GameManager::PauseButton_OnTouch>(&game), 0);
    EXPECT_FALSE(pauseButton.isActive);

    // Steering stops while paused.
    rig.world.device.gravity = {-0.5f, -0.85f, 0.0f};
    rig.world.StepSeconds(1.0f);
    EXPECT_EQ(rig.player.gyro.eulerAngles.z, 0.0f);

    // The back button resumes; "pause" sounds twice in that frame (once from UnPause itself).
    const Vector3 at = rig.player.camera.ViewportToScreenPoint(rig.pause->backButton->bounds.center);
    rig.world.Touch(0, TouchPhase::Began, at.x, at.y);
    rig.world.Step();
    EXPECT_EQ(rig.SoundCount("pause"), 2);
    EXPECT_EQ(game.state, State::Session);
    EXPECT_EQ(rig.world.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(rig.pause->isActive);
    EXPECT_TRUE(rig.pause->pauseSprite->enabled);
    EXPECT_EQ(rig.TimerText(), "");
    EXPECT_EQ(rig.pause->OnUnPause.CountSubscriptions<&GameManager::PauseManager_OnUnPause>(&game), 0);
    EXPECT_EQ(pauseButton.OnTouch.CountSubscriptions<&GameManager::PauseButton_OnTouch>(&game), 1);
    EXPECT_TRUE(pauseButton.isActive);
    rig.world.StepSeconds(1.0f);
    EXPECT_GT(rig.player.gyro.eulerAngles.z, 40.0f);

    // The pause button pauses with one "pause".
    rig.Press(pauseButton);
    EXPECT_EQ(game.state, State::Pause);
    EXPECT_EQ(rig.SoundCount("pause"), 3);

    // A death while paused resumes first (one more "pause"), so time runs on the game-over screen.
    ASSERT_TRUE(rig.ReachGameOver());
    EXPECT_EQ(rig.world.engine.time.timeScale, 1.0f);
    EXPECT_EQ(rig.SoundCount("pause"), 4);
    game.UnPause();
    EXPECT_EQ(game.state, State::GameOver);
    EXPECT_EQ(rig.SoundCount("pause"), 4);
}

// Losing focus pauses a session, silently; anywhere else it changes nothing, and regaining focus
// never resumes.
TEST(GameManagerSessionTest, FocusLossPausesOnlyASessionAndSilently) {
    struct Case {
        const char* name;
        std::function<bool(GameSceneRig&)> reach;
        State before;
        State after;
    };
    const Case cases[] = {
        {"main menu", [](GameSceneRig& rig) { return rig.ReachMenu(); }, State::MainMenu, State::MainMenu},
        {"tutorial", [](GameSceneRig& rig) { return rig.ReachMenu() && rig.StartFromMenu(); },
         State::Tutorial, State::Tutorial},
        {"game over", [](GameSceneRig& rig) { return rig.ReachSession() && rig.ReachGameOver(); },
         State::GameOver, State::GameOver},
        {"session", [](GameSceneRig& rig) { return rig.ReachSession(); }, State::Session, State::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSceneRig rig;
        rig.Begin();
        ASSERT_TRUE(c.reach(rig));
        ASSERT_EQ(rig.game.state, c.before);
        const int sounds = static_cast<int>(rig.world.device.sounds.size());
        rig.world.device.QueueFocusChange(false);
        rig.world.Step();
        EXPECT_EQ(rig.game.state, c.after);
        EXPECT_EQ(rig.pause->isActive, c.after == State::Pause);
        rig.world.device.QueueFocusChange(true);
        rig.world.StepSeconds(0.5f);
        EXPECT_EQ(rig.game.state, c.after);
        EXPECT_EQ(static_cast<int>(rig.world.device.sounds.size()), sounds);
    }
}

// After retry the old screen is dead at once, the backdrop covers the change, and the new session
// starts from 0 s; the state stays GameOver until the spiral has uncovered it.
TEST(GameManagerSessionTest, RetryStartsExactlyOneFreshSession) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    rig.world.StepSeconds(3.0f);
    ASSERT_TRUE(rig.ReachGameOver());
    const int trocas = rig.SoundCount("troca");

    rig.Press(*rig.gameOver->retryButton);
    EXPECT_FALSE(rig.gameOver->isActive);
    EXPECT_EQ(rig.TimerText(), "");
    EXPECT_TRUE(rig.game.backUIScreen->gameObject().activeSelf());
    EXPECT_EQ(rig.game.state, State::GameOver);
    rig.Press(*rig.gameOver->retryButton);
    rig.Press(*rig.gameOver->optionsButton);
    EXPECT_FALSE(rig.options->isActive);

    ASSERT_TRUE(rig.StepUntil([&] { return !rig.game.backUIScreen->gameObject().activeSelf(); }, 2.0f));
    EXPECT_EQ(rig.game.sessionTime, 0.0f);
    EXPECT_EQ(rig.game.state, State::GameOver);
    EXPECT_FALSE(rig.gameOver->retryEnabled);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::Session; }, 2.0f));
    rig.world.StepSeconds(3.0f);
    EXPECT_EQ(rig.SoundCount("troca"), trocas + 1);
    EXPECT_EQ(rig.game.state, State::Session);
    EXPECT_NEAR(rig.game.sessionTime, 3.0f, 0.02f);
    EXPECT_EQ(rig.player.manager.OnGameOver.CountSubscriptions<&GameManager::EndSession>(&rig.game), 1);
    EXPECT_EQ(rig.tilt->OnShow.CountSubscriptions<&GameManager::TiltWarningManager_OnShow>(&rig.game), 1);

    // At the next game over one scores press opens the board once.
    ASSERT_TRUE(rig.ReachGameOver());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.gameOver->scoresEnabled; }, 1.0f));
    rig.Press(*rig.gameOver->scoresButton);
    EXPECT_EQ(rig.Calls("showLeaderboard"), 1);
}

// A device left lying flat through a game over and the retry gets the full count in the new session.
TEST(GameManagerSessionTest, RetryStartsTheTiltCountAfresh) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    rig.world.device.gravity = {0.0f, 0.0f, -1.0f};
    rig.world.device.acceleration = rig.world.device.gravity;
    rig.world.StepSeconds(3.0f);
    ASSERT_FALSE(rig.tilt->isActive);
    ASSERT_TRUE(rig.ReachGameOver());
    ASSERT_TRUE(rig.Retry());

    rig.world.StepSeconds(3.9f);
    EXPECT_FALSE(rig.tilt->isActive) << "warned " << rig.game.sessionTime << " s into the session";
    ASSERT_TRUE(rig.StepUntil([&] { return rig.tilt->isActive; }, 0.5f));
    EXPECT_NEAR(rig.game.sessionTime, 4.0f, 0.05f);
}

// The answer to a report arrives while the spiral leads into the next session (the state still
// reads GameOver then): it belongs to a screen that is gone and must change nothing.
TEST(GameManagerSessionTest, ReportAnswerAfterRetryIsIgnored) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    rig.world.device.gameServices.answerDelayFrames = 60;
    ASSERT_TRUE(rig.ReachGameOver());
    rig.Press(*rig.gameOver->retryButton);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::Session; }, 3.0f));

    EXPECT_FALSE(rig.Logged("ReportScore Success"));
    EXPECT_FALSE(rig.gameOver->scoresEnabled);
    EXPECT_EQ(rig.gameOver->OnScoresPressed.CountSubscriptions<&GameManager::ShowScore>(&rig.game), 0);

    // A failed report at the next game over leaves the scores button dead.
    rig.world.device.gameServices.reportAnswer = Answer::Failure;
    ASSERT_TRUE(rig.ReachGameOver());
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Logged("ReportScore Failure"); }, 2.0f));
    rig.Press(*rig.gameOver->scoresButton);
    EXPECT_EQ(rig.Calls("showLeaderboard"), 0);
    EXPECT_EQ(rig.Calls("reportScore"), 2);
}

// Retry and options live, scores never: not signed in (nothing is reported, unless the services
// keep a local board for such runs), or a failed report.
TEST(GameManagerSessionTest, ScoresStayOffWithoutASuccessfulReport) {
    struct Case {
        const char* name;
        Answer signIn;
        Answer report;
        bool keptSignedOut;
        int reports;
        const char* line;
    };
    for (const Case& c :
         {Case{"not signed in", Answer::Failure, Answer::Success, false, 0,
               "InitGameServiceLogin Authenticate False"},
          Case{"not signed in, kept locally", Answer::Failure, Answer::Failure, true, 1,
               "ReportScore Failure"},
          Case{"report failed", Answer::Success, Answer::Failure, false, 1, "ReportScore Failure"}}) {
        SCOPED_TRACE(c.name);
        GameSceneRig rig;
        rig.world.device.gameServices.signInAnswer = c.signIn;
        rig.world.device.gameServices.reportAnswer = c.report;
        rig.world.device.gameServices.keepsScoresSignedOut = c.keptSignedOut;
        rig.Begin();
        ASSERT_TRUE(rig.ReachMenu());
        const bool signedIn = c.signIn == Answer::Success;
        EXPECT_EQ(rig.menu->scoresButton->gameObject().activeSelf(), signedIn);
        rig.world.engine.settings.SetInt("tutorialDone", 1);
        ASSERT_TRUE(rig.StartFromMenu());
        ASSERT_TRUE(rig.ReachGameOver());
        rig.world.StepSeconds(0.5f);

        EXPECT_TRUE(rig.Logged(c.line));
        EXPECT_EQ(rig.Calls("reportScore"), c.reports);
        EXPECT_TRUE(rig.gameOver->retryEnabled);
        EXPECT_TRUE(rig.gameOver->optionsButton->isActive);
        EXPECT_FALSE(rig.gameOver->scoresEnabled);
        EXPECT_EQ(rig.gameOver->scoresButton->state, TouchUIButtonState::Off);
        rig.Press(*rig.gameOver->scoresButton);
        EXPECT_EQ(rig.Calls("showLeaderboard"), 0);
    }
}

}  // namespace
}  // namespace twintilt::testing
