/*
 * Plays scripted touches to a ShootingManager and counts the shots it reports to the left and to
 * the right. A test queues touches with world.Touch, runs a frame with world.Step and then reads
 * the counters that the event handlers raise. The counters last for a whole test, so a check after
 * a second frame sees a running total unless the test has cleared them.
 */
#include <gtest/gtest.h>

#include "combat/ShootingManager.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

struct SideRecorder : Object {
    int left = 0;
    int right = 0;
    // The left event must come without arguments; a non-null pointer fails the test from here.
    void OnLeft(Object* /*sender*/, const ShootEventArgs* args) {
        EXPECT_EQ(args, nullptr);
        ++left;
    }
    void OnRight(Object* /*sender*/, const ShootEventArgs* /*args*/) { ++right; }
};

class ShootingManagerTest : public ::testing::Test {
protected:
    TestWorld world;
    ShootingManager& manager = world.Create("shooting").AddComponent<ShootingManager>();
    SideRecorder sides;

    void SetUp() override {
        // The 3-unit half band that the cases rely on equals 4 - 1 from these two distances.
        manager.touchDistance = 4.0f;
        manager.touchDistanceXExtra = 1.0f;
        manager.Setup();
        manager.Activate();
        manager.OnShotLeft.Subscribe<&SideRecorder::OnLeft>(&sides);
        manager.OnShotRight.Subscribe<&SideRecorder::OnRight>(&sides);
        world.Step();
    }
};

// 1920 x 1080 with a 3-unit half band: 3 x 1080 / 14 = 231.4 px each side of 960.
TEST_F(ShootingManagerTest, DeadBandAndTopFifthOnAFullHdScreen) {
    struct Case {
        float x;
        float y;
        int left;
        int right;
    };
    // The band ends at 960 - 231.4 = 728.6 and 960 + 231.4 = 1191.4, so 728 and 1192 fire while
    // 729 and 1191 do not. The top fifth starts at 0.8 x 1080 = 864, and 864 itself is already
    // blocked.
    const Case cases[] = {{100.0f, 500.0f, 1, 0},  {728.0f, 500.0f, 1, 0},  {729.0f, 500.0f, 0, 0},
                          {960.0f, 500.0f, 0, 0},  {1191.0f, 500.0f, 0, 0}, {1192.0f, 500.0f, 0, 1},
                          {1800.0f, 863.0f, 0, 1}, {1800.0f, 864.0f, 0, 0}, {100.0f, 1000.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        sides.left = 0;
        sides.right = 0;
        world.Touch(0, TouchPhase::Began, c.x, c.y);
        world.Step();
        EXPECT_EQ(sides.left, c.left);
        EXPECT_EQ(sides.right, c.right);
    }
}

TEST_F(ShootingManagerTest, OnlyTheFirstNewTouchOfAFrameDecides) {
    // Touch 0 comes first but is not new, so touch 1 decides and the left press of touch 2 is
    // dropped.
    world.Touch(0, TouchPhase::Stationary, 100.0f, 100.0f);
    world.Touch(1, TouchPhase::Began, 1800.0f, 100.0f);
    world.Touch(2, TouchPhase::Began, 100.0f, 100.0f);
    world.Step();
    EXPECT_EQ(sides.left, 0);
    EXPECT_EQ(sides.right, 1);

    // A touch in the top fifth is skipped, so the next new one decides.
    world.Touch(0, TouchPhase::Began, 1800.0f, 1000.0f);
    world.Touch(1, TouchPhase::Began, 100.0f, 100.0f);
    world.Step();
    EXPECT_EQ(sides.left, 1);
}

TEST_F(ShootingManagerTest, HeldFingersAndAnInactiveManagerFireNothing) {
    world.Touch(0, TouchPhase::Began, 100.0f, 100.0f);
    world.Step();
    for (TouchPhase phase : {TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended}) {
        world.Touch(0, phase, 100.0f, 100.0f);
        world.Step();
    }
    EXPECT_EQ(sides.left, 1);

    manager.DeActivate();
    world.Touch(0, TouchPhase::Began, 100.0f, 100.0f);
    world.Step();
    EXPECT_EQ(sides.left, 1);
}

TEST_F(ShootingManagerTest, BandScalesWithTheScreenHeight) {
    world.device.screenWidth = 1280;
    world.device.screenHeight = 720;
    // 3 x 720 / 14 = 154.3 px: 640 - 154.3 = 485.7.
    world.Touch(0, TouchPhase::Began, 485.0f, 100.0f);
    world.Step();
    world.Touch(0, TouchPhase::Began, 487.0f, 100.0f);
    world.Step();
    // The one shot comes from 485, left of 485.7. A band still 231.4 px wide would end at 408.6
    // and swallow both touches.
    EXPECT_EQ(sides.left, 1);
}

}  // namespace
}  // namespace twintilt::testing
