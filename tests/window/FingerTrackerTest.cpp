/*
 * Checks how finger events that arrive between frames become touches with one phase per frame.
 * Events carry the source's own ids, while the touches delivered get small ids that are used again
 * once free. Delivering also moves the tracker on by a frame, so the order of events and Frame
 * calls matters, and a call whose result is dropped still counts.
 */
#include <gtest/gtest.h>

#include "backends/input/FingerTracker.h"
#include "platform/Input.h"

namespace twintilt {
namespace {

// The touches one frame delivers.
std::vector<Touch> Frame(FingerTracker& fingers) {
    // The input is new each time, so whatever lasts from one frame to the next is held by the
    // tracker.
    Input input;
    input.BeginFrame();
    fingers.Deliver(input);
    return input.Touches();
}

TEST(FingerTracker, AFingerBeginsMovesStaysAndEndsOnePhasePerFrame) {
    FingerTracker fingers;
    fingers.Down(7, {10, 20});
    auto touches = Frame(fingers);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].position, (Vector2{10, 20}));

    fingers.Move(7, {15, 25});
    EXPECT_EQ(Frame(fingers)[0].phase, TouchPhase::Moved);
    // No event came since the last frame, so the finger is reported as staying where it is.
    EXPECT_EQ(Frame(fingers)[0].phase, TouchPhase::Stationary);
    fingers.Up(7, {16, 26});
    touches = Frame(fingers);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, (Vector2{16, 26}));
    EXPECT_TRUE(Frame(fingers).empty());
}

TEST(FingerTracker, ATapWithinOneFrameBeginsThenEndsInTheNext) {
    FingerTracker fingers;
    fingers.Down(1, {5, 5});
    // The finger is already up before any frame has seen it. The end is held back for one frame,
    // so the tap still shows a beginning.
    fingers.Up(1, {5, 5});
    EXPECT_EQ(Frame(fingers).at(0).phase, TouchPhase::Began);
    EXPECT_EQ(Frame(fingers).at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Frame(fingers).empty());
}

TEST(FingerTracker, SeveralFingersGetTheSmallestFreeIds) {
    FingerTracker fingers;
    fingers.Down(-1, {0, 0});   // the mouse
    fingers.Down(900, {1, 1});  // a touch-screen finger
    auto touches = Frame(fingers);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[1].fingerId, 1);
    // The end must be delivered in a frame before the next finger goes down, so that id 0 is free
    // by then.
    fingers.Up(-1, {0, 0});
    (void)Frame(fingers);  // the mouse ends
    fingers.Down(901, {2, 2});
    touches = Frame(fingers);
    ASSERT_EQ(touches.size(), 2u);
    // Touches are listed by arrival, not by id: finger 900 keeps id 1 and comes first, and the new
    // finger follows with id 0.
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[1].fingerId, 0);  // id 0 is free again
    EXPECT_EQ(touches[1].phase, TouchPhase::Began);
}

TEST(FingerTracker, CancelingEndsSeenFingersAndDropsUnseenOnes) {
    FingerTracker fingers;
    fingers.Down(1, {0, 0});
    (void)Frame(fingers);
    // No frame is delivered between this press and the cancel, so the finger never began for the
    // game and needs no canceled touch.
    fingers.Down(2, {3, 3});
    fingers.CancelAll();
    const auto touches = Frame(fingers);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(Frame(fingers).empty());
    EXPECT_FALSE(fingers.IsDown(1));
}

TEST(FingerTracker, CancelingOneFingerLeavesTheOthersDown) {
    FingerTracker fingers;
    fingers.Down(1, {0, 0});
    fingers.Down(2, {3, 3});
    (void)Frame(fingers);
    // The canceled finger is still reported once, as Canceled, and is gone from the following
    // frame, which holds only finger 1.
    fingers.Cancel(2);
    const auto touches = Frame(fingers);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(touches[1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(fingers.IsDown(1));
    EXPECT_FALSE(fingers.IsDown(2));
    EXPECT_EQ(Frame(fingers).size(), 1u);
}

}  // namespace
}  // namespace twintilt
