/*
 * Checks the warning for a device held at a wrong tilt: it must ask to be shown after 4 s of
 * unbroken wrong tilt, stop counting while it is up, and offer a way back. A small driver
 * component feeds the manager frame time on every frame, gravity is set on the device, and
 * counters record the two events. The frame length is a power of two, so sums of it are exact and
 * the tests can name the very frame that completes the count.
 */
#include <gtest/gtest.h>

#include "combat/Gyro.h"
#include "flow/TiltWarningManager.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/TrackEntry.h"
#include "widgets/ButtonRig.h"

namespace twintilt::testing {
namespace {

constexpr float kFrame = 1.0f / 64.0f;  // 4 s is exactly 256 frames

// Stands in for the controller, which hands the session's frame time on every frame.
class TiltDriver : public Component {
public:
    TiltWarningManager* manager = nullptr;
    void Update() override { manager->UpdateTilt(engine().time.deltaTime()); }
};

class TiltWarningManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device.frameTime = kFrame;
        gyro = &world.Create("gyro").AddComponent<Gyro>();
        GameObject& screen = world.Create("tiltWarning");
        manager = &screen.AddComponent<TiltWarningManager>();
        backUI = &world.Create("backUI").AddComponent<Sprite>();
        manager->gyro = gyro;
        manager->mainCamera = rig.camera;
        manager->backUI = backUI;
        TouchUIButton& back = rig.AddButton("back", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f}, true, &screen);
        back.mainCamera = nullptr;  // handed over by the manager
        manager->backButton = &back;
        // The driver sits on an object of its own, so it keeps updating while the manager's object
        // is inactive. That is when the count has to run.
        world.Create("driver").AddComponent<TiltDriver>().manager = manager;
        manager->OnShow.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&shown);
        manager->OnBack.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&backs);
        world.Step();
        manager->Deactivate();
    }

    // Nearly all of gravity lies along z here, with only 0.2 left on y, against a full 1 when
    // upright.
    void Flat() { world.device.gravity = {0.0f, -0.2f, -0.98f}; }
    void Upright() { world.device.gravity = {0.0f, -1.0f, 0.0f}; }

    TestWorld world;
    ButtonRig rig{world};
    Gyro* gyro = nullptr;
    TiltWarningManager* manager = nullptr;
    Sprite* backUI = nullptr;
    RaiseCounter shown;
    RaiseCounter backs;
};

TEST_F(TiltWarningManagerTest, OneGoodFrameRestartsTheCount) {
    Flat();
    world.Step(249);  // 3.89 s
    Upright();
    world.Step();
    EXPECT_FLOAT_EQ(manager->currentCheckTime, 0.0f);
    Flat();
    // If the good frame had merely paused the count, 7 more frames would have completed it (249 +
    // 7 = 256). After a restart, 255 are still one short.
    world.Step(255);
    EXPECT_EQ(shown.count, 0);
    world.Step();
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.lastSender, manager);
}

TEST_F(TiltWarningManagerTest, CountRunsOnFrameTimeOnly) {
    Flat();
    world.Step(128);
    world.engine.time.timeScale = 0.0f;
    // 1000 frames are over 15 s of real time, yet the count stays at 128 / 64 = 2 s because scaled
    // frame time is zero.
    world.Step(1000);
    EXPECT_FLOAT_EQ(manager->currentCheckTime, 2.0f);
    world.engine.time.timeScale = 1.0f;
    // 128 + 127 = 255 frames, so the next one reaches 4 s.
    world.Step(127);
    EXPECT_EQ(shown.count, 0);
    world.Step();
    EXPECT_EQ(shown.count, 1);
}

TEST_F(TiltWarningManagerTest, ThresholdZeroCountsEveryFrameAsWrong) {
    manager->tiltCheck = 0.0f;
    Upright();
    world.Step(256);
    EXPECT_EQ(shown.count, 1);
}

TEST_F(TiltWarningManagerTest, ShownWarningStopsCountingAndOffersBack) {
    EXPECT_FALSE(manager->gameObject().activeSelf());
    EXPECT_FALSE(backUI->gameObject().activeSelf());
    Flat();
    // Builds up 100 / 64, about 1.56 s, so that the zero read after Activate shows a count that
    // was cleared.
    world.Step(100);
    manager->Activate();
    EXPECT_TRUE(manager->gameObject().activeSelf());
    EXPECT_TRUE(backUI->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(manager->currentCheckTime, 0.0f);
    // Longer than the 256 frames that would raise the event, with the driver still calling and the
    // device still flat.
    world.Step(300);
    EXPECT_EQ(shown.count, 0);
    EXPECT_FLOAT_EQ(manager->currentCheckTime, 0.0f);

    world.Tap(rig.Screen({0.0f, 0.0f, 0.0f}).x, rig.Screen({0.0f, 0.0f, 0.0f}).y);
    world.Step();
    EXPECT_EQ(backs.count, 1);

    // Back to watching: a fresh, full count is needed.
    manager->Deactivate();
    EXPECT_FALSE(manager->gameObject().activeSelf());
    // The screen is inactive, so this tap must not raise back again. It takes one frame of the new
    // count: 1 + 254 = 255, and the last Step makes 256.
    world.Tap(rig.Screen({0.0f, 0.0f, 0.0f}).x, rig.Screen({0.0f, 0.0f, 0.0f}).y);
    world.Step(254);
    EXPECT_EQ(backs.count, 1);
    EXPECT_EQ(shown.count, 0);
    world.Step();
    EXPECT_EQ(shown.count, 1);
}

TEST_F(TiltWarningManagerTest, BackButtonAnimatesWithRealTimeWhilePaused) {
    manager->Activate();
    world.engine.time.timeScale = 0.0f;
    world.Step(32);
    const TrackEntry* idle = manager->backButton->animation->state().GetCurrent(0);
    ASSERT_NE(idle, nullptr);
    // 32 / 64 = 0.5 s of real time, although the time scale is zero.
    EXPECT_NEAR(idle->TrackTime(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace twintilt::testing
