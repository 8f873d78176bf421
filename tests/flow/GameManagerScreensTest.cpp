/*
 * Plays the whole game scene headless through simulated presses to check how the options, pause,
 * game-over and tilt-warning screens hand over to one another. A rig is begun, walked to the
 * screen under test and then pressed, and the outcome is read from screen flags, sounds, stored
 * settings, timer text and event subscriptions. Sound and call counts add up over a rig's life, so
 * a check uses either the total since the start or a baseline taken just before the press. Stored
 * settings that should shape the first frame must be set before Begin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "support/GameManagerRig.h"

namespace twintilt::testing {
namespace {

using State = GameState_t;

// While the options are open over the menu its buttons still run but nothing listens; after back
// they work again, and one start press starts exactly one game.
TEST(GameManagerScreensTest, OptionsOverTheMainMenuLeaveTheMenuWorking) {
    GameSceneRig rig;
    // With the tutorial marked as done, the start press further down leads straight to a session,
    // the state the test ends on.
    rig.world.engine.settings.SetInt("tutorialDone", 1);
    rig.Begin();
    ASSERT_TRUE(rig.ReachMenu());
    rig.Press(*rig.menu->optionsButton);
    ASSERT_TRUE(rig.options->isActive);
    EXPECT_FALSE(rig.options->isPaused);
    EXPECT_EQ(rig.SoundCount("cursor"), 1);
    // Nothing is stored for these five options, and a missing value counts as on.
    for (const Sprite* optionSwitch :
         {rig.options->vibrationSwitch, rig.options->shakeSwitch, rig.options->musicSwitch,
          rig.options->sfxSwitch, rig.options->waveSwitch}) {
        EXPECT_EQ(optionSwitch->CurrentFrame(), "menu_options_on");
    }

    // The count of 1 comes from the press that opened the options, so an unchanged count shows
    // that none of these three presses was heard.
    rig.Press(*rig.menu->startButton);
    rig.Press(*rig.menu->optionsButton);
    rig.Press(*rig.menu->scoresButton);
    EXPECT_EQ(rig.SoundCount("cursor"), 1);
    EXPECT_EQ(rig.Calls("showLeaderboard"), 0);
    EXPECT_FALSE(rig.player.manager.IsActive());

    rig.Press(*rig.options->backButton);
    EXPECT_FALSE(rig.options->isActive);
    EXPECT_EQ(rig.SoundCount("cursorOff"), 1);
    rig.Press(*rig.menu->scoresButton);
    EXPECT_EQ(rig.Calls("showLeaderboard"), 1);
    ASSERT_TRUE(rig.StartFromMenu());
    rig.world.StepSeconds(1.0f);
    // "troca" sounds once when a session is set up. The extra second gives a start left over from
    // the press under the options time to show up as a second one.
    EXPECT_EQ(rig.SoundCount("troca"), 1);
    EXPECT_EQ(rig.game.state, State::Session);
}

// Over the pause screen the options animate on real time; a music switch changes the stored value
// and the switch at once but the paused music only when play resumes.
TEST(GameManagerScreensTest, OptionsOverThePauseScreenAndMusicAppliedOnResume) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    rig.world.StepSeconds(2.0f);
    rig.Press(*rig.pause->pauseButton);
    // Kept to check that closing the options brings back the same text, since opening them blanks
    // the timer.
    const std::string time = rig.TimerText();
    EXPECT_EQ(time, rig.timer->GetFormattedSeconds(rig.game.sessionTime));

    rig.Press(*rig.pause->optionsButton);
    EXPECT_FALSE(rig.pause->isActive);
    EXPECT_EQ(rig.TimerText(), "");
    ASSERT_TRUE(rig.options->isActive);
    EXPECT_TRUE(rig.options->isPaused);
    // On a visible pause screen this press would resume play; with the options on top the state
    // must stay Pause.
    rig.Press(*rig.pause->backButton);
    EXPECT_EQ(rig.game.state, State::Pause);

    // The two sounds are summed because the music switch must be silent here whichever way it
    // turns.
    const int cursors = rig.SoundCount("cursor") + rig.SoundCount("cursorOff");
    rig.Press(*rig.options->musicButton);
    EXPECT_EQ(rig.Stored("musicPref"), -1);
    EXPECT_EQ(rig.options->musicSwitch->CurrentFrame(), "menu_options_off");
    EXPECT_FALSE(rig.music->singleMusic->mute);
    EXPECT_EQ(rig.SoundCount("cursor") + rig.SoundCount("cursorOff"), cursors);

    rig.Press(*rig.options->backButton);
    EXPECT_FALSE(rig.options->isActive);
    // This one is from the back button alone; the music switch has still added nothing.
    EXPECT_EQ(rig.SoundCount("cursorOff"), 1);
    EXPECT_TRUE(rig.pause->isActive);
    EXPECT_EQ(rig.TimerText(), time);
    EXPECT_EQ(rig.game.state, State::Pause);

    // Resuming is the step that brings the music in line with the stored -1, on both music
    // sources.
    rig.Press(*rig.pause->backButton);
    EXPECT_EQ(rig.game.state, State::Session);
    EXPECT_TRUE(rig.music->singleMusic->mute);
    EXPECT_TRUE(rig.music->loopMusic->mute);
}

// From the game-over screen: options and back leave retry live, and one press starts one session.
TEST(GameManagerScreensTest, OptionsOverTheGameOverScreenLeaveRetryWorking) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    rig.world.StepSeconds(1.5f);
    ASSERT_TRUE(rig.ReachGameOver());
    const std::string time = rig.TimerText();
    rig.Press(*rig.gameOver->optionsButton);
    ASSERT_TRUE(rig.options->isActive);
    EXPECT_FALSE(rig.options->isPaused);
    EXPECT_FALSE(rig.gameOver->isActive);
    EXPECT_EQ(rig.TimerText(), "");
    // An accepted retry shows the backdrop in the same press, so a hidden backdrop proves this one
    // was ignored.
    rig.Press(*rig.gameOver->retryButton);
    EXPECT_FALSE(rig.game.backUIScreen->gameObject().activeSelf());

    rig.Press(*rig.options->backButton);
    EXPECT_TRUE(rig.gameOver->isActive);
    EXPECT_TRUE(rig.gameOver->retryButton->isActive);
    EXPECT_EQ(rig.TimerText(), time);
    // The first session has already sounded "troca", so only the increase counts.
    const int trocas = rig.SoundCount("troca");
    ASSERT_TRUE(rig.Retry());
    rig.world.StepSeconds(2.0f);
    EXPECT_EQ(rig.SoundCount("troca"), trocas + 1);
    // A subscription left over from the first session would make this 2.
    EXPECT_EQ(rig.player.manager.OnGameOver.CountSubscriptions<&GameManager::EndSession>(&rig.game), 1);
}

// Each switch turns its option over from what is stored (anything but 1 reads as off), applies it,
// shows it, stores 1 or -1 and confirms with "cursor" (on) or "cursorOff" (off).
TEST(GameManagerScreensTest, OptionSwitchesApplyShowAndStore) {
    // The member pointers let one table name a button and its switch before a rig exists, as every
    // case builds its own. The applied function reads the live effect, not the stored value.
    struct Case {
        const char* name;
        const char* key;
        std::optional<int> stored;
        TouchUIButton* OptionsManager::*button;
        Sprite* OptionsManager::*optionSwitch;
        std::function<bool(GameSceneRig&)> applied;
    };
    const Case cases[] = {
        {"sfx", "sfxPref", std::nullopt, &OptionsManager::sfxButton, &OptionsManager::sfxSwitch,
         [](GameSceneRig& rig) { return !rig.world.engine.sfx.IsMuted(); }},
        {"music", "musicPref", 0, &OptionsManager::musicButton, &OptionsManager::musicSwitch,
         [](GameSceneRig& rig) { return !rig.music->singleMusic->mute && !rig.music->loopMusic->mute; }},
        {"wave", "wavefxPref", 1, &OptionsManager::waveButton, &OptionsManager::waveSwitch,
         [](GameSceneRig& rig) { return rig.player.waves.IsActive(); }},
        {"shake", "shakePref", 2, &OptionsManager::shakeButton, &OptionsManager::shakeSwitch,
         [](GameSceneRig& rig) { return rig.player.camShake.IsActive(); }},
        {"vibration", "vibrationPref", -1, &OptionsManager::vibrationButton, &OptionsManager::vibrationSwitch,
         [](GameSceneRig& /*rig*/) { return Vibration::IsActive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSceneRig rig;
        if (c.stored) rig.world.engine.settings.SetInt(c.key, *c.stored);
        rig.Begin();
        ASSERT_TRUE(rig.ReachMenu());
        rig.Press(*rig.menu->optionsButton);
        // Shake, stored as 2, starts off, so its presses store 1 and then -1; wave, stored as 1,
        // starts on and stores -1 and then 1.
        bool on = !c.stored || *c.stored == 1;
        EXPECT_EQ(c.applied(rig), on);
        EXPECT_EQ((rig.options->*c.optionSwitch)->CurrentFrame(),
                  on ? "menu_options_on" : "menu_options_off");
        // Two presses take an option through both directions, whichever way it starts.
        for (int press = 0; press < 2; ++press) {
            const int cursorOn = rig.SoundCount("cursor");
            const int cursorOff = rig.SoundCount("cursorOff");
            const std::size_t vibrations = rig.world.device.vibrations.size();
            rig.Press(*(rig.options->*c.button));
            on = !on;
            EXPECT_EQ(c.applied(rig), on);
            EXPECT_EQ(rig.Stored(c.key), on ? 1 : -1);
            EXPECT_EQ((rig.options->*c.optionSwitch)->CurrentFrame(),
                      on ? "menu_options_on" : "menu_options_off");
            // Turning sound effects off has no confirmation: the service is muted by then.
            EXPECT_EQ(rig.SoundCount("cursor"), cursorOn + (on ? 1 : 0));
            // The std::string makes this compare text; two plain char pointers would compare
            // addresses.
            EXPECT_EQ(rig.SoundCount("cursorOff"), cursorOff + (on || std::string(c.name) == "sfx" ? 0 : 1));
            const bool buzzed = on && std::string(c.name) == "vibration";
            // This must stop the test on failure, because back() below needs a non-empty list.
            ASSERT_EQ(rig.world.device.vibrations.size(), vibrations + (buzzed ? 1u : 0u));
            if (buzzed) {
                EXPECT_EQ(rig.world.device.vibrations.back(), 100);
            }
        }
    }
}

// Unlike the music, waves and shake must react while the game is still paused.
TEST(GameManagerScreensTest, WaveAndShakeSwitchesClearWhatIsRunning) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    rig.player.waves.SetWave(1.0f, 5.0f, {0.0f, 0.0f});
    rig.player.camShake.Shake(10, 1.0f, 0.5f, 1);
    // Without a shake under way here, the later check that it stopped would prove nothing.
    ASSERT_TRUE(rig.player.camShake.currentShake.IsBouncing());
    rig.Press(*rig.pause->pauseButton);
    rig.Press(*rig.pause->optionsButton);
    rig.Press(*rig.options->waveButton);
    rig.Press(*rig.options->shakeButton);
    for (const Wave& wave : rig.player.waves.waves) EXPECT_FALSE(wave.IsActive());
    EXPECT_FALSE(rig.player.camShake.currentShake.IsBouncing());
    // Switching shake on again only permits new shakes; the one that was cut off must not come
    // back.
    rig.Press(*rig.options->shakeButton);
    EXPECT_TRUE(rig.player.camShake.IsActive());
    EXPECT_FALSE(rig.player.camShake.currentShake.IsBouncing());
}

// Lying flat for 4 s of play pauses with the warning over a hidden pause screen; back leads to
// the pause screen, and after resuming the count starts again from 0.
TEST(GameManagerScreensTest, TiltWarningPausesAndLeadsToThePauseScreen) {
    GameSceneRig rig;
    rig.Begin();
    ASSERT_TRUE(rig.ReachSession());
    const float z = -0.95f;
    // The y part keeps the vector at length 1: 1 - 0.9025 = 0.0975, whose root is about 0.31, so
    // the device lies nearly flat.
    rig.world.device.gravity = {0.0f, -std::sqrt(1.0f - z * z), z};
    // The second round proves the count restarts, since any time carried over would bring the
    // warning before its 3.9 s are up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int pauses = rig.SoundCount("pause");
        rig.world.StepSeconds(3.9f);
        EXPECT_EQ(rig.game.state, State::Session);
        // 3.9 s plus at most 0.15 s brackets the 4 s limit from both sides.
        ASSERT_TRUE(rig.StepUntil([&] { return rig.game.state == State::Pause; }, 0.15f));
        EXPECT_TRUE(rig.tilt->isActive);
        EXPECT_FALSE(rig.pause->isActive);
        EXPECT_FALSE(rig.pause->pauseSprite->enabled);
        EXPECT_EQ(rig.TimerText(), rig.timer->GetFormattedSeconds(rig.game.sessionTime));
        EXPECT_EQ(rig.SoundCount("pause"), pauses + 1);
        EXPECT_EQ(rig.world.engine.time.timeScale, 0.0f);

        // The device stays flat for longer than the limit while paused, and none of that time may
        // count towards the next round.
        rig.world.StepSeconds(5.0f);
        rig.Press(*rig.tilt->backButton);
        EXPECT_FALSE(rig.tilt->isActive);
        EXPECT_TRUE(rig.pause->isActive);
        EXPECT_EQ(rig.game.state, State::Pause);
        // Only the warning's back button adds to this sound; the pause screen's back button does
        // not, so the total is 1 and then 2.
        EXPECT_EQ(rig.SoundCount("cursorOff"), round + 1);
        // The warning must stay subscribed for the next round, while the back handler is dropped
        // once used, so neither piles up.
        EXPECT_EQ(rig.tilt->OnShow.CountSubscriptions<&GameManager::TiltWarningManager_OnShow>(&rig.game), 1);
        EXPECT_EQ(rig.tilt->OnBack.CountSubscriptions<&GameManager::TiltWarningManager_OnBack>(&rig.game), 0);
        rig.Press(*rig.pause->backButton);
        ASSERT_EQ(rig.game.state, State::Session);
    }
}

}  // namespace
}  // namespace twintilt::testing
