/*
 * Steps one AudioSource through a TestWorld frame by frame and checks its state, its clock and the
 * changes the device records. Each frame lasts 1/64 s, so the half-second clip plays for exactly
 * 32 frames, and the tests stop one frame before and after that edge. A driver component lets a
 * test act from inside a frame, ahead of the source's own update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

// A power of two is exact in binary, so adding up frames gives no rounding drift at the clip's
// end.
constexpr float kFrame = 1.0f / 64.0f;
using Change = Device::SourceChange;

// Runs a hook in its per-frame call, created before the source so it updates first.
struct Driver : Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        world.device.frameTime = kFrame;
        intro.name = "action_intro";
        intro.length = 0.5f;
        source.clip = &intro;
    }
    // Lists the kinds of change in the order the device got them, and checks on the way that each
    // came from this source.
    [[nodiscard]] std::vector<Change> Changes() const {
        std::vector<Change> changes;
        for (const auto& event : world.device.sourceEvents) {
            EXPECT_EQ(event.source, &source);
            changes.push_back(event.change);
        }
        return changes;
    }

    // Declared before world, and so destroyed after it: the source keeps a plain pointer to this
    // clip.
    AudioClip intro;
    testing::TestWorld world;
    Driver& driver = world.Create("driver").AddComponent<Driver>();
    AudioSource& source = world.Create("music").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEndOnRealTimeWhilePaused) {
    world.engine.time.timeScale = 0.0f;  // the game's pause does not stop music
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // After 31 of 32 frames the clip still plays; the next step reaches its end, which also sets
    // the time back to 0.
    world.Step(31);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 31.0f * kFrame);
    world.Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(Changes(), (std::vector<Change>{Change::Play, Change::Stop}));
    ASSERT_EQ(world.device.sourceEvents.size(), 2u);
    EXPECT_EQ(world.device.sourceEvents.front().clip, "action_intro");
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
    source.loop = true;
    source.Play();
    world.Step(40);
    EXPECT_TRUE(source.isPlaying());
    // 40 frames less one full pass of 32 leave 8, and the wrap sends the device no second Play.
    EXPECT_FLOAT_EQ(source.time(), 8.0f * kFrame);
    EXPECT_EQ(Changes(), std::vector<Change>{Change::Play});
}

TEST_F(AudioSourceTest, PauseFreezesTimeAndUnPauseContinuesFromThere) {
    source.Play();
    world.Step(10);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    world.Step(100);
    EXPECT_FLOAT_EQ(source.time(), 10.0f * kFrame);
    source.UnPause();
    // 10 frames before the pause and 21 after make 31, so one frame is left; the 100 paused frames
    // count for nothing.
    world.Step(21);
    EXPECT_TRUE(source.isPlaying());
    world.Step();
    EXPECT_FALSE(source.isPlaying()) << "ended after 32 playing frames in all";
    EXPECT_EQ(Changes(), (std::vector<Change>{Change::Play, Change::Pause, Change::UnPause, Change::Stop}));
}

TEST_F(AudioSourceTest, RedundantCallsTellTheDeviceNothing) {
    source.Stop();
    source.Pause();
    source.UnPause();
    // Play without a clip must not start the source either.
    source.clip = nullptr;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    world.Step(3);
    EXPECT_TRUE(Changes().empty());
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesAreSentOnceEachWhileTheSourcePlays) {
    source.loop = true;
    source.volume = 0.75f;
    source.Play();
    world.Step(3);
    source.volume = 0.5f;
    world.Step(3);
    source.mute = true;
    world.Step(3);
    EXPECT_TRUE(source.isPlaying()) << "muted playback goes on";
    // A mute is sent as a Volume change with its flag set, so two Volume entries cover both edits.
    EXPECT_EQ(Changes(), (std::vector<Change>{Change::Play, Change::Volume, Change::Volume}));
    const auto& events = world.device.sourceEvents;
    EXPECT_FLOAT_EQ(events[0].volume, 0.75f);
    EXPECT_FLOAT_EQ(events[1].volume, 0.5f);
    EXPECT_TRUE(events[2].mute);
}

TEST_F(AudioSourceTest, TheFrameOfPlayDoesNotCountWhicheverComponentUpdatesFirst) {
    // Started from a component that updates before the source, in the middle of frame 1.
    driver.onUpdate = [&] {
        source.Play();
        driver.onUpdate = nullptr;
    };
    // Play falls inside frame 1, which is not counted, so 32 steps give 31 frames of playback.
    world.Step(32);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 31.0f * kFrame);
    world.Step();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace twintilt
