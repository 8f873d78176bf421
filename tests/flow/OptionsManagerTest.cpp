/*
 * Exercises the options screen through simulated taps: which events its buttons raise, when it
 * listens to them, which frames its switches show and which clock drives the button animations.
 * The fixture builds the screen, a tap is aimed at a button's own position, and RaiseCounters
 * subscribed to the screen's events record what comes out. Buttons and counters share one index
 * order, so a tap on buttons[i] has to show up in counters[i]. Tests start from a deactivated
 * screen and call Activate themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "flow/OptionsManager.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TrackEntry.h"
#include "widgets/ButtonRig.h"

namespace twintilt::testing {
namespace {

class OptionsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        switchFrames.name = "options";
        switchFrames.frames = {{"menu_options_on", {1.0f, 1.0f}}, {"menu_options_off", {1.0f, 1.0f}}};

        GameObject& screen = world.Create("options");
        options = &screen.AddComponent<OptionsManager>();
        options->mainCamera = rig.camera;
        options->optionsSpriteCollectionData = &switchFrames;
        options->backUI = &world.Create("backUI").AddComponent<Sprite>();

        // This order must match the counter subscriptions below, because the tests compare
        // buttons[i] with counters[i]; index 4, for example, is the back button in both.
        TouchUIButton** slots[] = {&options->vibrationButton, &options->shakeButton, &options->musicButton,
                                   &options->sfxButton,       &options->backButton,  &options->waveButton};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // The centres run from x = -15 to 15 in steps of 6, so i = 2 sits at -3 and a tap on
            // one centre stays clear of the neighbours.
            buttons[i] =
                &rig.AddButton("button" + std::to_string(i), {-15.0f + 6.0f * static_cast<float>(i), 0.0f},
                               {2.0f, 2.0f}, true, &screen);
            buttons[i]->mainCamera = nullptr;  // handed over by the screen
            *slots[i] = buttons[i];
        }
        Sprite** switches[] = {&options->vibrationSwitch, &options->shakeSwitch, &options->musicSwitch,
                               &options->sfxSwitch, &options->waveSwitch};
        for (Sprite** slot : switches) *slot = &world.Create("switch", &screen).AddComponent<Sprite>();

        options->OnVibrationPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&counters[0]);
        options->OnShakePressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&counters[1]);
        options->OnMusicPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&counters[2]);
        options->OnSFXPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&counters[3]);
        options->OnBackPressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&counters[4]);
        options->OnWavePressed.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&counters[5]);
        // One frame runs while the screen is still active; only then is it switched off, which is
        // the state the tests expect to begin in.
        world.Step();
        options->Deactivate();
    }

    void TapButton(std::size_t i) {
        const Vector2 at = rig.Screen(buttons[i]->transform().position());
        world.Tap(at.x, at.y);
        world.Step();
    }

    TestWorld world;
    ButtonRig rig{world};
    SpriteCollection switchFrames;
    OptionsManager* options = nullptr;
    std::array<TouchUIButton*, 6> buttons{};  // vibration, shake, music, sfx, back, wave
    std::array<RaiseCounter, 6> counters{};
};

TEST_F(OptionsManagerTest, EachButtonRaisesItsOwnEventOnlyWhileActive) {
    for (std::size_t i = 0; i < buttons.size(); ++i) TapButton(i);
    for (const RaiseCounter& c : counters) EXPECT_EQ(c.count, 0);

    options->Activate();
    EXPECT_TRUE(options->gameObject().activeSelf());
    EXPECT_TRUE(options->backUI->gameObject().activeSelf());
    EXPECT_TRUE(options->waveSwitch->enabled);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        TapButton(i);
        // After the tap on button i, counters 0 to i hold 1 and the later ones 0. With i = 2 that
        // is 1, 1, 1, 0, 0, 0, so a doubled event or one raised by the wrong button fails at once.
        for (std::size_t j = 0; j < counters.size(); ++j) EXPECT_EQ(counters[j].count, j <= i ? 1 : 0);
        EXPECT_EQ(counters[i].lastSender, options);
    }

    options->Deactivate();
    EXPECT_FALSE(options->gameObject().activeSelf());
    EXPECT_FALSE(options->backUI->gameObject().activeSelf());
    EXPECT_FALSE(options->vibrationSwitch->enabled);
    for (TouchUIButton* button : buttons) {
        EXPECT_FALSE(button->isActive);
        // A handler left behind here would add to the one from the next Activate and raise the
        // event twice.
        EXPECT_EQ(button->OnTouch.HandlerCount(), 0u);
    }
}

TEST_F(OptionsManagerTest, ActivatingTwiceStillRaisesOncePerTouch) {
    options->Activate();
    // There is no Deactivate in between, so a second subscription to the same buttons would make
    // the count below 2.
    options->Activate();
    TapButton(4);
    EXPECT_EQ(counters[4].count, 1);
}

TEST_F(OptionsManagerTest, SwitchSpritesShowOnOrOff) {
    options->SetSwitchText(options->musicSwitch, false);
    EXPECT_EQ(options->musicSwitch->CurrentFrame(), "menu_options_off");
    options->SetSwitchText(options->musicSwitch, true);
    EXPECT_EQ(options->musicSwitch->CurrentFrame(), "menu_options_on");
}

TEST_F(OptionsManagerTest, ButtonsAnimateWithRealTimeOnlyWhenPausedBehind) {
    // With the time scale at zero, scaled time stands still, and an animation can only move on if
    // it is fed real time.
    world.engine.time.timeScale = 0.0f;
    options->Activate();
    world.Step(30);
    const TrackEntry* idle = buttons[0]->animation->state().GetCurrent(0);
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.0f);

    options->Pause();
    world.Step(30);
    for (TouchUIButton* button : buttons) {
        // The 30 frames since Pause make 30 / 60 = 0.5 s of real time; the 30 frames before it
        // added nothing.
        EXPECT_NEAR(button->animation->state().GetCurrent(0)->TrackTime(), 0.5f, 1e-4f);
    }
    options->Deactivate();
    EXPECT_FALSE(options->isPaused);
}

}  // namespace
}  // namespace twintilt::testing
