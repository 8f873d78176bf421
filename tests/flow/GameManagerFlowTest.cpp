#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/GameManagerRig.h"

namespace twintilt::testing {
namespace {

using State = GameState_t;

TEST(GameManagerFlowTest, FirstFrameHidesTheScreensAndSignsIn) {
    GameSceneRig rig;
    rig.Begin();
    EXPECT_EQ(rig.player.manager.waves, &rig.player.waves);
    EXPECT_EQ(rig.enemyManager->waves, &rig.player.waves);
    EXPECT_EQ(rig.world.engine.time.vSyncCount, 1);
    EXPECT_TRUE(rig.content.actionLoop.loaded);
    EXPECT_TRUE(rig.game.splashScreen->enabled);
    EXPECT_FALSE(rig.game.companyLogo->enabled);
    EXPECT_FALSE(rig.gameScreen->activeSelf());
    EXPECT_FALSE(rig.game.backUIScreen->gameObject().activeSelf());
    for (const GameObject* screen : {&rig.options->gameObject(), &rig.gameOver->gameObject(),
                                     &rig.pause->gameObject(), &rig.tilt->gameObject()}) {
        EXPECT_FALSE(screen->activeSelf());
    }
    EXPECT_FALSE(rig.pause->pauseButton->isActive);
    EXPECT_FALSE(rig.pause->pauseSprite->enabled);
    EXPECT_EQ(rig.Calls("activate"), 1);
    EXPECT_EQ(rig.Calls("signIn"), 1);
    EXPECT_TRUE(rig.Logged("InitGameServiceLogin Activated"));
}

// The splash stays until the sign-in answers; from the answer the logo and the menu follow after
// the fixed waits (1 s black, logo 1.25 s, 0.5 s before the menu) and four 0.5 s black fades.
TEST(GameManagerFlowTest, SplashWaitsForTheSignInThenLogoAndMenuFollow) {
    GameSceneRig rig;
    rig.world.device.gameServices.answerDelayFrames = 180;
    rig.Begin();
    rig.world.StepSeconds(2.9f);
    EXPECT_EQ(rig.game.state, State::Splash);
    EXPECT_TRUE(rig.game.splashScreen->enabled);
    EXPECT_EQ(rig.music->singleMusic->clip, nullptr);

    ASSERT_TRUE(rig.StepUntil([&] { return rig.Logged("InitGameServiceLogin Authenticate True"); }, 1.0f));
    const long answered = rig.world.engine.time.frameCount();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.companyLogo->enabled; }, 1.0f));
    EXPECT_FALSE(rig.game.splashScreen->enabled);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.music->singleMusic->isPlaying(); }, 2.0f));
    EXPECT_EQ(rig.music->singleMusic->clip, &rig.content.mainmenuLoop);
    EXPECT_TRUE(rig.music->singleMusic->loop);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.75f);

    // The menu is shown before it responds: a touch during the last fade does nothing.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::MainMenu; }, 5.0f));
    EXPECT_FALSE(rig.game.companyLogo->enabled);
    rig.Press(*rig.menu->startButton);
    EXPECT_EQ(rig.SoundCount("cursor"), 0);

    ASSERT_TRUE(rig.ReachMenu());
    const float seconds =
        static_cast<float>(rig.world.engine.time.frameCount() - answered) * rig.world.device.frameTime;
    EXPECT_NEAR(seconds, 1.0f + 1.25f + 0.5f + 4 * 0.5f, 0.05f);
    ASSERT_TRUE(rig.StartFromMenu());
}

// An unreachable server must not hold the splash: a sign-in unanswered for 5 s of frames failed.
TEST(GameManagerFlowTest, ASignInThatNeverAnswersFailsAfterFiveSeconds) {
    GameSceneRig rig;
    rig.world.device.gameServices.signInAnswer = HeadlessGameServices::Answer::Never;
    rig.Begin();
    rig.world.StepSeconds(GameServices::kSignInPatience - 0.1f);
    EXPECT_EQ(rig.game.state, State::Splash);
    EXPECT_TRUE(rig.game.splashScreen->enabled);
    EXPECT_FALSE(rig.Logged("InitGameServiceLogin Authenticate False"));

    rig.world.StepSeconds(0.2f);
    EXPECT_TRUE(rig.Logged("InitGameServiceLogin Authenticate False"));
    ASSERT_TRUE(rig.ReachMenu());
    EXPECT_FALSE(rig.game.gameServiceLogin);
    EXPECT_FALSE(rig.menu->scoresButton->gameObject().activeSelf());
}

// Options are on with nothing stored or a stored 1, off for any other value.
TEST(GameManagerFlowTest, FirstFrameAppliesTheStoredOptions) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool on;
    };
    for (const Case& c : {Case{"nothing stored", std::nullopt, true}, Case{"1", 1, true},
                          Case{"-1", -1, false}, Case{"0", 0, false}, Case{"2", 2, false}}) {
        SCOPED_TRACE(c.name);
        GameSceneRig rig;
        if (c.stored) {
            for (const char* key : {"sfxPref", "musicPref", "wavefxPref", "shakePref", "vibrationPref"}) {
                rig.world.engine.settings.SetInt(key, *c.stored);
            }
        }
        rig.Begin();
        EXPECT_EQ(rig.world.engine.sfx.IsMuted(), !c.on);
        EXPECT_EQ(rig.music->singleMusic->mute, !c.on);
        EXPECT_EQ(rig.music->loopMusic->mute, !c.on);
        EXPECT_EQ(rig.player.waves.IsActive(), c.on);
        EXPECT_EQ(rig.player.camShake.IsActive(), c.on);
        EXPECT_EQ(Vibration::IsActive(), c.on);
    }
}

// The tutorial runs until "tutorialDone" holds exactly 1, and always when forced. The clock
// stands still through the transition, which keeps the menu state.
TEST(GameManagerFlowTest, StartRunsTheTutorialUntilItIsDone) {
    struct Case {
        const char* name;
        std::optional<int> tutorialDone;
        bool doTutorial;
        State expected;
    };
    for (const Case& c :
         {Case{"first run", std::nullopt, false, State::Tutorial},
          Case{"stored 0", 0, false, State::Tutorial}, Case{"stored 2", 2, false, State::Tutorial},
          Case{"done", 1, false, State::Session}, Case{"done but forced", 1, true, State::Tutorial}}) {
        SCOPED_TRACE(c.name);
        GameSceneRig rig;
        if (c.tutorialDone) rig.world.engine.settings.SetInt("tutorialDone", *c.tutorialDone);
        rig.game.doTutorial = c.doTutorial;
        rig.Begin();
        ASSERT_TRUE(rig.ReachMenu());
        rig.Press(*rig.menu->startButton);
        EXPECT_EQ(rig.SoundCount("cursor"), 1);
        rig.world.StepSeconds(1.5f);
        EXPECT_EQ(rig.game.state, State::MainMenu);
        EXPECT_EQ(rig.game.sessionTime, 0.0f);
        ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state != State::MainMenu; }, 2.0f));
        EXPECT_EQ(rig.game.state, c.expected);
        const bool tutorial = c.expected == State::Tutorial;
        EXPECT_EQ(rig.music->singleMusic->clip,
                  tutorial ? &rig.content.tutorialLoop : &rig.content.actionIntro);
        EXPECT_EQ(rig.SoundCount("troca"), tutorial ? 0 : 1);
        EXPECT_EQ(rig.player.manager.OnGameOver.CountSubscriptions<&GameManager::EndSession>(&rig.game),
                  tutorial ? 0 : 1);
        EXPECT_EQ(rig.tutorial->tutorialObject->activeSelf(), tutorial);
        EXPECT_FALSE(rig.menu->gameObject().activeSelf());
    }
}

TEST(GameManagerFlowTest, TutorialCannotBeLostAndItsEndStartsASession) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachMenu());
    ASSERT_TRUE(rig.StartFromMenu());
    ASSERT_EQ(rig.game.state, State::Tutorial);
    rig.KillTarget();
    EXPECT_EQ(rig.game.state, State::Tutorial);

    rig.world.device.RecordingSettings().ClearWrites();
    rig.tutorial->status = TutorialManager::TutorialStatus::Done;
    rig.world.Step();
    EXPECT_EQ(rig.game.state, State::TutorialDone);
    ASSERT_EQ(rig.world.device.settingsWrites().size(), 1u);
    EXPECT_EQ(rig.world.device.settingsWrites()[0].key, "tutorialDone");
    EXPECT_EQ(rig.world.device.settingsWrites()[0].value, 1);
    EXPECT_FALSE(rig.player.manager.IsActive());
    EXPECT_FALSE(rig.player.camShake.IsActive());

    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::Session; }, 3.0f));
    EXPECT_EQ(rig.game.sessionTime, 0.0f);
    EXPECT_FALSE(rig.tutorial->tutorialObject->activeSelf());
    EXPECT_TRUE(rig.player.camShake.IsActive());
    rig.world.StepSeconds(1.0f);
    EXPECT_TRUE(rig.ReachGameOver());
}

// A whole run through real touches and device tilt: splash, main menu (options and back), the
// tutorial played step by step, a session with enemies, a pause with options, the game over
// brought by the enemies, the score, and a retry into a second session.
TEST(GameManagerFlowTest, ScriptedRunFromSplashToASecondSession) {
    GameSceneRig rig;
    rig.Begin();
    EXPECT_EQ(rig.game.state, State::Splash);
    EXPECT_TRUE(rig.game.splashScreen->enabled);

    ASSERT_TRUE(rig.ReachMenu());
    EXPECT_EQ(rig.player.pivot.transform().position(), GameSceneRig::kMenuPosition);
    rig.Press(*rig.menu->optionsButton);
    ASSERT_TRUE(rig.options->isActive);
    rig.Press(*rig.options->backButton);
    ASSERT_FALSE(rig.options->isActive);

    // Tutorial: nothing stored yet.
    ASSERT_TRUE(rig.StartFromMenu());
    ASSERT_EQ(rig.game.state, State::Tutorial);
    EXPECT_EQ(rig.player.pivot.transform().position(), (Vector3{0.0f, 0.0f, -10.0f}));
    TutorialManager& tutorial = *rig.tutorial;
    ASSERT_TRUE(
        rig.StepUntil([&] { return tutorial.status == TutorialManager::TutorialStatus::FirstSpin; }, 3.0f));

    // Roll the first enemy (40 degrees) onto the right shooter's line and shoot it.
    ASSERT_TRUE(rig.Roll(40.0f));
    rig.Fire(false);
    ASSERT_TRUE(
        rig.StepUntil([&] { return tutorial.status == TutorialManager::TutorialStatus::SecondSpin; }, 4.0f));

    // The second (120 degrees) onto the left shooter's line.
    ASSERT_TRUE(rig.Roll(-60.0f));
    rig.Fire(true);
    ASSERT_TRUE(rig.StepUntil(
        [&] { return tutorial.status == TutorialManager::TutorialStatus::ShootProjectile; }, 4.0f));

    // The first enemy comes back at 320 degrees and fires: shoot its projectile down from the right.
    ASSERT_TRUE(rig.Roll(-40.0f));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.FlyingEnemyShot() != nullptr; }, 6.0f));
    rig.Fire(false);
    ASSERT_TRUE(rig.StepUntil(
        [&] { return tutorial.status == TutorialManager::TutorialStatus::BlockProjectile; }, 3.0f));

    // The second at 200 degrees: hold the left shooter in its line of fire to block.
    ASSERT_TRUE(rig.Roll(20.0f));
    ASSERT_TRUE(rig.StepUntil([&] { return tutorial.IsDone(); }, 12.0f));
    // The session plays on a seed of its own, one whose enemies soon get through.
    rig.world.engine.sessions.SetNextSeed(3);
    EXPECT_EQ(rig.player.target.CurrentHealth(), rig.player.target.MaxHealth());

    // The tutorial hands over to a session and is remembered.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::Session; }, 4.0f));
    EXPECT_EQ(rig.Stored("tutorialDone"), 1);
    EXPECT_FALSE(tutorial.tutorialObject->activeSelf());

    // A session with enemies, paused into the options to switch the music off.
    rig.enemyManager->spawnCap = Curve::Linear({{0.0f, 2.0f}});
    rig.Roll(0.0f);
    rig.world.StepSeconds(5.0f);
    rig.Press(*rig.pause->pauseButton);
    ASSERT_EQ(rig.game.state, State::Pause);
    const float pausedAt = rig.game.sessionTime;
    rig.Press(*rig.pause->optionsButton);
    ASSERT_TRUE(rig.options->isActive);
    rig.Press(*rig.options->musicButton);
    rig.Press(*rig.options->backButton);
    ASSERT_TRUE(rig.pause->isActive);
    EXPECT_EQ(rig.game.sessionTime, pausedAt);
    EXPECT_FALSE(rig.music->singleMusic->mute);
    rig.Press(*rig.pause->backButton);
    ASSERT_EQ(rig.game.state, State::Session);
    EXPECT_TRUE(rig.music->singleMusic->mute);

    // The enemies wear the target down; the game-over screen follows 2.5 s after its death.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::GameOver; }, 180.0f));
    const float survived = rig.game.sessionTime;
    EXPECT_GT(survived, 5.0f);
    // Everything stops; the enemies stay where they are but silent.
    EXPECT_FALSE(rig.enemyManager->IsSessionActive());
    EXPECT_GT(rig.enemyManager->GetTotalActiveEnemies(), 0);
    EXPECT_EQ(rig.FlyingEnemyShot(), nullptr);
    EXPECT_FALSE(rig.powerupManager->IsActive());
    EXPECT_FALSE(rig.player.shooting.IsActive());
    EXPECT_FALSE(rig.pause->pauseButton->isActive);
    EXPECT_FALSE(rig.pause->pauseSprite->enabled);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.gameOver->isActive; }, 3.0f));
    EXPECT_EQ(rig.music->singleMusic->clip, &rig.content.gameoverIntro);
    EXPECT_EQ(rig.music->loopMusic->clip, &rig.content.gameoverLoop);
    EXPECT_EQ(rig.TimerText(), rig.timer->GetFormattedSeconds(survived));
    ASSERT_TRUE(rig.StepUntil([&] { return rig.gameOver->scoresEnabled; }, 1.0f));
    const auto& report = rig.world.device.gameServices.calls.back();
    EXPECT_EQ(report.what, "reportScore");
    EXPECT_EQ(std::to_string(report.score), rig.timer->GetSecondsNoDecimal(survived));
    rig.Press(*rig.gameOver->scoresButton);
    EXPECT_EQ(rig.Calls("showLeaderboard"), 1);

    // Retry: a second session from 0 s with the target whole again.
    ASSERT_TRUE(rig.Retry());
    EXPECT_EQ(rig.enemyManager->GetTotalActiveEnemies(), 0);
    EXPECT_TRUE(rig.enemyManager->IsSessionActive());
    EXPECT_TRUE(rig.powerupManager->IsActive());
    EXPECT_TRUE(rig.pause->pauseButton->isActive);
    EXPECT_EQ(rig.music->singleMusic->clip, &rig.content.actionIntro);
    EXPECT_EQ(rig.music->loopMusic->clip, &rig.content.actionLoop);
    EXPECT_FLOAT_EQ(rig.music->crossDuration, 0.1f);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.75f);
    EXPECT_LT(rig.game.sessionTime, 0.05f);
    EXPECT_EQ(rig.player.target.CurrentHealth(), rig.player.target.MaxHealth());
    EXPECT_FALSE(rig.gameOver->isActive);
    rig.world.StepSeconds(1.0f);
    EXPECT_NEAR(rig.game.sessionTime, 1.0f, 0.02f);
}

}  // namespace
}  // namespace twintilt::testing
