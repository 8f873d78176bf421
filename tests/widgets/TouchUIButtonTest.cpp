/*
 * Feeds touches and keys to a TouchUIButton through TestWorld and checks the event, state, clip
 * and tracked finger that follow. A test queues input with the rig, then steps the world so that
 * the button handles it; the results are read only after that step. Touch positions are mostly
 * given as multiples of the touch area's half-size, so 1 is the edge on either axis. The last two
 * tests build their own world, one for a button without animation and one for a button that was
 * never activated.
 */
#include <gtest/gtest.h>

#include "flow/RatioAdjust.h"
#include "platform/TrackEntry.h"
#include "widgets/ButtonRig.h"
#include "widgets/TouchUIButton.h"

namespace twintilt::testing {
namespace {

// One animated button at the centre of the screen, active and idle when a test starts, with a
// counter subscribed to its event.
class TouchUIButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the debug key off unless a test turns development mode on.
        world.engine.SetDevelopmentBuild(false);
        button.OnTouch.Subscribe<&RaiseCounter::Count<TouchEventArgs>>(&presses);
        // A new button is still inactive after its first frame, so Activate follows that step to
        // make it respond.
        world.Step();
        button.Activate();
    }

    // Viewport position at a multiple of the touch area's half-size from the button's centre
    // (the centre of the screen).
    [[nodiscard]] Vector2 AtArea(float fx, float fy) const {
        // The half-size in viewport units is the full box size over the full safe viewport size,
        // and extents are half of the latter, hence the factor of 2. The viewport's centre is 0.5
        // on both axes.
        const Vector3 half = RatioAdjust::SafeUIViewport().extents;
        const float halfX = kBox.x / (2.0f * half.x);
        const float halfY = kBox.y / (2.0f * half.y);
        return rig.ScreenOfViewport(0.5f + fx * halfX, 0.5f + fy * halfY);
    }

    static constexpr Vector2 kBox{4.0f, 2.0f};
    // The order of these members matters: the rig needs the world, and the button needs the camera
    // and viewport the rig sets up.
    TestWorld world;
    ButtonRig rig{world};
    TouchUIButton& button = rig.AddButton("button", {0.0f, 0.0f, 0.0f}, kBox);
    RaiseCounter presses;
};

// The event belongs to the touch going down; lifting only returns the button to idle and forgets
// the finger.
TEST_F(TouchUIButtonTest, TouchDownInsidePressesAndRaisesOnceLiftingRaisesNothing) {
    rig.Touch(3, TouchPhase::Began, AtArea(0.2f, 0.2f));
    world.Step();
    EXPECT_EQ(presses.count, 1);
    EXPECT_EQ(presses.lastSender, &button);
    EXPECT_EQ(button.state, TouchUIButtonState::Pressed);
    EXPECT_EQ(ButtonRig::Clip(button), "push");
    EXPECT_EQ(button.touchID, 3);

    rig.Touch(3, TouchPhase::Ended, AtArea(0.2f, 0.2f));
    world.Step();
    EXPECT_EQ(presses.count, 1);
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    EXPECT_EQ(ButtonRig::Clip(button), "idle");
    EXPECT_FALSE(button.touchID.has_value());
}

TEST_F(TouchUIButtonTest, AreaIsTwiceTheBoxMeasuredAgainstTheSafeViewport) {
    struct Case {
        float fx, fy;
        bool hits;
    };
    // Points at 0.97 and 1.03 sit just either side of each edge. The hit at (0.97, 0.97) shows
    // that the area is a rectangle with full corners.
    const Case cases[] = {{0.0f, 0.0f, true},   {0.97f, 0.0f, true},   {-0.97f, 0.0f, true},
                          {0.0f, 0.97f, true},  {0.0f, -0.97f, true},  {0.97f, 0.97f, true},
                          {1.03f, 0.0f, false}, {-1.03f, 0.0f, false}, {0.0f, 1.03f, false},
                          {0.0f, -1.03f, false}};
    for (const Case& c : cases) {
        presses.count = 0;
        rig.Touch(1, TouchPhase::Began, AtArea(c.fx, c.fy));
        world.Step();
        // The finger is lifted after each case, since a button still pressed would ignore the next
        // touch.
        rig.Touch(1, TouchPhase::Ended, AtArea(c.fx, c.fy));
        world.Step();
        EXPECT_EQ(presses.count, c.hits ? 1 : 0) << "at " << c.fx << ", " << c.fy;
    }
    // The box is 4 x 2 world units; its half-extent in viewport units is its full size over the
    // safe viewport's size, so the area spans about twice the box on screen.
    const float boxPixels = rig.Screen({kBox.x, 0.0f, 0.0f}).x - rig.Screen({0.0f, 0.0f, 0.0f}).x;
    // This is half the area's width, while boxPixels is the whole width of the box. The camera
    // shows 14 * 1280 / 720 = 24.8889 units of half-width against the safe viewport's 23.74017, so
    // the ratio is about 1.048 and the screen width cancels out.
    const float areaHalfPixels = AtArea(1.0f, 0.0f).x - AtArea(0.0f, 0.0f).x;
    EXPECT_NEAR(areaHalfPixels / boxPixels, 24.8889f / 23.74017f, 1e-3f);
}

// Only a touch that begins inside can press; moving, resting or lifting inside does not.
TEST_F(TouchUIButtonTest, TouchThatBeginsOutsideAndSlidesInNeverPresses) {
    rig.Touch(1, TouchPhase::Began, AtArea(2.0f, 0.0f));
    world.Step();
    rig.Touch(1, TouchPhase::Moved, AtArea(0.0f, 0.0f));
    world.Step();
    rig.Touch(1, TouchPhase::Stationary, AtArea(0.0f, 0.0f));
    world.Step();
    rig.Touch(1, TouchPhase::Ended, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(presses.count, 0);
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
}

TEST_F(TouchUIButtonTest, TwoTouchesBeganInsideInOneFrameRaiseOnceAndTrackTheFirst) {
    // Both points are inside the area, so the order of the touches alone decides that finger 4 is
    // tracked.
    rig.Touch(4, TouchPhase::Began, AtArea(-0.5f, 0.0f));
    rig.Touch(7, TouchPhase::Began, AtArea(0.5f, 0.0f));
    world.Step();
    EXPECT_EQ(presses.count, 1);
    EXPECT_EQ(button.touchID, 4);
    // Lifting the other finger does not release the button.
    rig.Touch(7, TouchPhase::Ended, AtArea(0.5f, 0.0f));
    // Finger 4 is reported as resting in the same frame, so the lift of finger 7 is the only
    // change.
    rig.Touch(4, TouchPhase::Stationary, AtArea(-0.5f, 0.0f));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Pressed);
}

TEST_F(TouchUIButtonTest, PressedButtonIgnoresNewTouchesUntilItsFingerLeaves) {
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    rig.Touch(1, TouchPhase::Stationary, AtArea(0.0f, 0.0f));
    rig.Touch(2, TouchPhase::Began, AtArea(0.3f, 0.3f));
    world.Step();
    EXPECT_EQ(presses.count, 1);
    EXPECT_EQ(button.state, TouchUIButtonState::Pressed);

    // Moving inside keeps it pressed; sliding out releases it, and sliding back in does not press.
    rig.Touch(1, TouchPhase::Moved, AtArea(0.8f, 0.0f));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Pressed);
    // 1.5 is beyond the edge at 1, so the button lets go although the finger is still down.
    rig.Touch(1, TouchPhase::Moved, AtArea(1.5f, 0.0f));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    rig.Touch(1, TouchPhase::Moved, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    EXPECT_EQ(presses.count, 1);
}

TEST_F(TouchUIButtonTest, CancelledFingerReleasesTheButton) {
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    // The position is still inside the area, so the release comes from the phase and not from
    // where the finger is.
    rig.Touch(1, TouchPhase::Canceled, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
}

TEST_F(TouchUIButtonTest, TurnedOffOrInactiveButtonIgnoresTouchesUntilMadeIdle) {
    button.Deactivate();
    button.TurnOff();
    EXPECT_EQ(button.state, TouchUIButtonState::Off);
    EXPECT_EQ(ButtonRig::Clip(button), "off");
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(presses.count, 0);

    // Live but still off: touches are ignored.
    button.isActive = true;
    // The flag is set directly because Activate would also bring the button back to idle, and this
    // step needs it active and off at once.
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(presses.count, 0);

    button.Activate();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(presses.count, 1);

    // Deactivating a pressed button forgets its finger and stops it responding.
    button.Deactivate();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    EXPECT_FALSE(button.touchID.has_value());
    rig.Touch(2, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(presses.count, 1);
}

// A press depends on someone listening: with no subscriber the button neither changes state nor
// takes hold of the finger.
TEST_F(TouchUIButtonTest, WithoutSubscribersTheTouchIsSwallowedAndTheStateKept) {
    // Takes the same method and object as the subscription in SetUp.
    button.OnTouch.Unsubscribe<&RaiseCounter::Count<TouchEventArgs>>(&presses);
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    EXPECT_EQ(ButtonRig::Clip(button), "idle");
    EXPECT_FALSE(button.touchID.has_value());
}

TEST_F(TouchUIButtonTest, UpdateAnimationStepsTheClipWithTheGivenTime) {
    // With time stopped the world's steps leave the clip at 0, while the touch is still handled.
    // Only the explicit call below moves it on, by the 0.1 it is given, well within the 0.25 of
    // the push clip.
    world.engine.time.timeScale = 0.0f;
    rig.Touch(1, TouchPhase::Began, AtArea(0.0f, 0.0f));
    world.Step(5);
    const TrackEntry* push = button.animation->state().GetCurrent(0);
    ASSERT_NE(push, nullptr);
    EXPECT_FLOAT_EQ(push->TrackTime(), 0.0f);
    button.UpdateAnimation(0.1f);
    EXPECT_FLOAT_EQ(push->TrackTime(), 0.1f);
}

TEST_F(TouchUIButtonTest, DebugKeyPressesOnlyInDevelopmentBuilds) {
    button.debugKeycode = KeyCode::P;
    world.Key(KeyCode::P, true);
    world.Step();
    EXPECT_EQ(presses.count, 0);
    // The key is released before the mode changes, so the second press is a new one and not a key
    // still held.
    world.Key(KeyCode::P, false);
    world.Step();

    world.engine.SetDevelopmentBuild(true);
    world.Key(KeyCode::P, true);
    world.Step();
    EXPECT_EQ(presses.count, 1);
}

// A button without a skeleton has no pressed state to block further touches. Its animation pointer
// is null, so ButtonRig::Clip must not be called on it.
TEST(TouchUIButtonStatic, StaticButtonRaisesOnEveryBeganTouchAndIgnoresStateCalls) {
    TestWorld world;
    ButtonRig rig{world};
    TouchUIButton& button = rig.AddButton("plain", {5.0f, -3.0f, 0.0f}, {2.0f, 2.0f}, false);
    RaiseCounter presses;
    button.OnTouch.Subscribe<&RaiseCounter::Count<TouchEventArgs>>(&presses);
    world.Step();
    EXPECT_TRUE(button.IsStaticButton());
    // None of these calls may move the button out of its static state.
    button.Activate();
    button.TurnOff();
    button.SetIdle();
    EXPECT_TRUE(button.IsStaticButton());

    const Vector2 at = rig.Screen({5.0f, -3.0f, 0.0f});
    rig.Touch(1, TouchPhase::Began, at);
    world.Step();
    // Finger 1 is still down when finger 2 begins, and the event is raised again; an animated
    // button would ignore the second touch.
    rig.Touch(2, TouchPhase::Began, at);
    rig.Touch(1, TouchPhase::Stationary, at);
    world.Step();
    EXPECT_EQ(presses.count, 2);
    EXPECT_TRUE(button.IsStaticButton());
    EXPECT_FALSE(button.touchID.has_value());
}

// Activate is left out on purpose: a touch at the very centre in the first frame must raise
// nothing, though the idle clip is already playing.
TEST(TouchUIButtonCreation, AnimatedButtonStartsIdleAndInactive) {
    TestWorld world;
    ButtonRig rig{world};
    TouchUIButton& button = rig.AddButton("button", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
    RaiseCounter presses;
    button.OnTouch.Subscribe<&RaiseCounter::Count<TouchEventArgs>>(&presses);
    rig.Touch(1, TouchPhase::Began, rig.Screen({0.0f, 0.0f, 0.0f}));
    world.Step();
    EXPECT_EQ(button.state, TouchUIButtonState::Idle);
    EXPECT_EQ(ButtonRig::Clip(button), "idle");
    EXPECT_FALSE(button.isActive);
    EXPECT_EQ(presses.count, 0);
}

}  // namespace
}  // namespace twintilt::testing
