/*
 * Checks the pause screen by tapping its buttons and counting the events it raises, and by reading
 * animation times while the game clock stands still. The fixture wires three buttons, a background
 * and an icon to the manager, runs one frame and then deactivates the screen. Tests therefore
 * begin with an inactive screen and a shown pause icon. What the screen subscribes and shows on
 * Activate has to be undone by Deactivate.
 */
#include <gtest/gtest.h>

#include "flow/PauseManager.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/TrackEntry.h"
#include "widgets/ButtonRig.h"

namespace twintilt::testing {
namespace {

class PauseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& screen = world.Create("pause");
        pause = &screen.AddComponent<PauseManager>();
        pause->mainCamera = rig.camera;
        pause->backUI = &world.Create("backUI").AddComponent<Sprite>();
        pause->pauseSprite = &world.Create("pauseIcon").AddComponent<Sprite>();
        pause->pauseButton = &rig.AddButton("pauseButton", {20.0f, 10.0f}, {2.0f, 2.0f});
        pause->backButton = &rig.AddButton("back", {-5.0f, 0.0f}, {2.0f, 2.0f}, true, &screen);
        pause->optionsButton = &rig.AddButton("options", {5.0f, 0.0f}, {2.0f, 2.0f}, true, &screen);
        for (TouchUIButton* button : {pause->pauseButton, pause->backButton, pause->optionsButton}) {
            button->mainCamera = nullptr;  // handed over by the screen
        }
        pause->OnUnPause.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&unpauses);
        pause->OnOptions.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&optionPresses);
        world.Step();
        pause->Deactivate();
        // Asked for after Deactivate, so that the icon found disabled in a later test was hidden
        // by Activate and not by this setup.
        pause->ShowPause(true);
    }

    void TapAt(Vector3 worldPoint) {
        const Vector2 at = rig.Screen(worldPoint);
        world.Tap(at.x, at.y);
        world.Step();
    }

    TestWorld world;
    ButtonRig rig{world};
    PauseManager* pause = nullptr;
    RaiseCounter unpauses;
    RaiseCounter optionPresses;
};

TEST_F(PauseManagerTest, InactiveScreenRaisesNothing) {
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_FALSE(pause->backUI->gameObject().activeSelf());
    // Even a button made live by hand does nothing while the screen is inactive.
    pause->backButton->Activate();
    // Subscribed by hand, since the inactive screen has no handler of its own on the button. The
    // handler is thus reached directly and has to hold back the event itself.
    pause->backButton->OnTouch.Subscribe<&PauseManager::BackButton_OnTouch>(pause);
    TapAt({-5.0f, 0.0f});
    EXPECT_EQ(unpauses.count, 0);
}

TEST_F(PauseManagerTest, ActiveScreenRaisesBackAndOptionsAndHidesThePauseIcon) {
    pause->Activate();
    EXPECT_TRUE(pause->gameObject().activeSelf());
    EXPECT_TRUE(pause->backUI->gameObject().activeSelf());
    EXPECT_FALSE(pause->pauseSprite->enabled);

    TapAt({-5.0f, 0.0f});
    EXPECT_EQ(unpauses.count, 1);
    EXPECT_EQ(unpauses.lastSender, pause);
    TapAt({5.0f, 0.0f});
    EXPECT_EQ(optionPresses.count, 1);
    // Still 1 from the first tap: the options button must not raise the back event as well.
    EXPECT_EQ(unpauses.count, 1);

    pause->Deactivate();
    EXPECT_FALSE(pause->backButton->isActive);
    EXPECT_EQ(pause->backButton->OnTouch.HandlerCount(), 0u);
    EXPECT_FALSE(pause->backUI->gameObject().activeSelf());
}

TEST_F(PauseManagerTest, ButtonsAnimateWithRealTimeWhileTheGameIsPaused) {
    // Activated apart from the screen, yet its animation is expected to run on real time too once
    // the screen is active.
    pause->pauseButton->Activate();
    world.engine.time.timeScale = 0.0f;
    pause->Activate();
    const Vector2 at = rig.Screen({-5.0f, 0.0f, 0.0f});
    world.Touch(1, TouchPhase::Began, at.x, at.y);
    world.Step();
    // With the frame that began the touch, this makes 10 frames in which the finger stays down.
    for (int i = 0; i < 9; ++i) {
        world.Touch(1, TouchPhase::Stationary, at.x, at.y);
        world.Step();
    }

    const TrackEntry* push = pause->backButton->animation->state().GetCurrent(0);
    ASSERT_EQ(push->Animation()->name, "push");
    // The push animation starts in the frame of the touch, so only the 9 later frames count, 9 /
    // 60 = 0.15 s. The two untouched buttons have played through all 10.
    EXPECT_NEAR(push->TrackTime(), 9.0f / 60.0f, 1e-4f);
    for (TouchUIButton* button : {pause->pauseButton, pause->optionsButton}) {
        EXPECT_NEAR(button->animation->state().GetCurrent(0)->TrackTime(), 10.0f / 60.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace twintilt::testing
