/*
 * Tests a music player that uses two audio sources, one for an intro or a single clip and one for
 * the loop that follows an intro. The tests start music, step a known number of frames and inspect
 * the sources directly. They cover the handover from intro to loop, with and without overlap, and
 * how pausing, stopping, fading and muting act on whichever sources are sounding. The exact frame
 * length is set before the first step, and the frame counts in the tests rely on it.
 */
#include <gtest/gtest.h>

#include "flow/MusicPlayer.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

// Frames of 1/64 s add up exactly, so "9.9 s have passed" falls between two known frames.
constexpr float kFrame = 1.0f / 64.0f;

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device.frameTime = kFrame;
        GameObject& object = world.Create("music");
        single = &object.AddComponent<AudioSource>();
        loopSource = &object.AddComponent<AudioSource>();
        player = &object.AddComponent<MusicPlayer>();
        player->singleMusic = single;
        player->loopMusic = loopSource;
        world.Step();
    }

    // The loop starts in the 634th frame: 633 / 64 s < 9.9 s <= 634 / 64 s.
    void PlayActionMusic() { player->PlayIntroAndLoop(&intro, &loop, 0.1f, 0.75f); }

    TestWorld world;
    AudioClip intro{"action_intro", 10.0f};
    AudioClip loop{"action_loop", 5.0f};
    AudioClip menu{"mainmenu_loop", 30.0f};
    AudioSource* single = nullptr;
    AudioSource* loopSource = nullptr;
    MusicPlayer* player = nullptr;
};

TEST_F(MusicPlayerTest, LoopStartsOverlapBeforeTheIntroEndsAndBothSoundTogether) {
    PlayActionMusic();
    EXPECT_EQ(single->clip, &intro);
    EXPECT_FALSE(single->loop);
    EXPECT_EQ(loopSource->clip, &loop);
    EXPECT_TRUE(loopSource->loop);
    // The loop source already holds its clip and loop flag but stays silent, so its clip being set
    // does not mean that the handover has happened.
    EXPECT_FALSE(loopSource->isPlaying());

    world.Step(633);
    EXPECT_FALSE(loopSource->isPlaying());
    EXPECT_TRUE(player->isPlayingIntroMusic);
    world.Step();
    EXPECT_TRUE(loopSource->isPlaying());
    EXPECT_TRUE(single->isPlaying());
    EXPECT_FALSE(player->isPlayingIntroMusic);
    EXPECT_EQ(player->state, MusicPlayerState::IntroAndLoop);
    EXPECT_FLOAT_EQ(single->volume, 0.75f);
    EXPECT_FLOAT_EQ(loopSource->volume, 0.75f);

    // At the handover about 0.1 s of the intro remains, so 0.2 s is enough for it to run out while
    // the loop carries on.
    world.StepSeconds(0.2f);
    EXPECT_FALSE(single->isPlaying());
    EXPECT_TRUE(loopSource->isPlaying());
}

TEST_F(MusicPlayerTest, WithoutOverlapTheLoopStartsWhenTheIntroHasEnded) {
    player->PlayIntroAndLoop(&intro, &loop, 0.0f, 0.75f);
    // 639 / 64 = 9.98 s is still short of the 10 s intro, and the next frame reaches 640 / 64 = 10
    // s exactly.
    world.Step(639);
    EXPECT_FALSE(loopSource->isPlaying());
    world.Step();
    EXPECT_TRUE(loopSource->isPlaying());
}

TEST_F(MusicPlayerTest, AnIntroThatStopsEarlyStartsTheLoopAtOnce) {
    PlayActionMusic();
    world.StepSeconds(3.0f);
    // Only 3 s of the 9.9 s have passed, so the loop must start because the intro source fell
    // silent and not because the timer ran out.
    single->Stop();
    world.Step();
    EXPECT_TRUE(loopSource->isPlaying());
}

TEST_F(MusicPlayerTest, PausingDuringTheIntroFreezesItsTimer) {
    PlayActionMusic();
    world.Step(320);  // 5 s
    player->Pause();
    EXPECT_FALSE(single->isPlaying());
    // These frames last 15.6 s, far more than the 4.9 s left on the timer, so a timer that ran on
    // during the pause would start the loop here.
    world.Step(1000);
    EXPECT_FALSE(loopSource->isPlaying());

    player->Resume();
    EXPECT_TRUE(single->isPlaying());
    EXPECT_FALSE(player->isPaused);
    // 320 + 313 = 633 frames of unpaused time, so the loop is due on the next one, just as in a
    // run without a pause.
    world.Step(313);  // 4.890625 s more
    EXPECT_FALSE(loopSource->isPlaying());
    world.Step();
    EXPECT_TRUE(loopSource->isPlaying());
}

TEST_F(MusicPlayerTest, ResumingAfterTheLoopStartedUnpausesOnlyTheLoop) {
    PlayActionMusic();
    world.Step(634);
    ASSERT_TRUE(single->isPlaying());
    player->Pause();
    EXPECT_FALSE(loopSource->isPlaying());
    player->Resume();
    EXPECT_TRUE(loopSource->isPlaying());
    // The intro still had six frames to play when it was paused, but once the loop has taken over
    // that tail is dropped on resume.
    EXPECT_FALSE(single->isPlaying());
}

TEST_F(MusicPlayerTest, SingleClipLeavesTheLoopSourceAlone) {
    PlayActionMusic();
    world.Step(634);
    player->Play(&menu, true, 0.6f);
    EXPECT_EQ(player->state, MusicPlayerState::Single);
    EXPECT_EQ(single->clip, &menu);
    EXPECT_TRUE(single->loop);
    EXPECT_TRUE(single->isPlaying());
    EXPECT_FLOAT_EQ(player->crossDuration, 0.0f);
    // The loop of the earlier intro is not touched.
    EXPECT_TRUE(loopSource->isPlaying());
}

TEST_F(MusicPlayerTest, StopAtOnceKeepsTheVolume) {
    player->Play(&menu, true, 0.6f);
    world.Step();
    player->Stop(0.0f);
    EXPECT_FALSE(single->isPlaying());
    EXPECT_EQ(player->state, MusicPlayerState::None);
    EXPECT_FLOAT_EQ(player->volume, 0.6f);
}

TEST_F(MusicPlayerTest, StopWithAFadeLowersTheVolumeThenStops) {
    PlayActionMusic();
    world.Step(634);
    // A fade of 0.25 s spans 16 frames. Eight frames in, the volume must lie strictly between its
    // start and zero; after 17 the fade is over and both sources must have stopped.
    player->Stop(0.25f);
    world.Step(8);
    EXPECT_GT(single->volume, 0.0f);
    EXPECT_LT(single->volume, 0.75f);
    EXPECT_FLOAT_EQ(loopSource->volume, single->volume);
    // The intro's own end, six frames into the fade, must not cut the loop short.
    EXPECT_TRUE(loopSource->isPlaying());
    world.Step(9);
    EXPECT_EQ(player->state, MusicPlayerState::None);
    EXPECT_FALSE(single->isPlaying());
    EXPECT_FALSE(loopSource->isPlaying());
    EXPECT_FALSE(player->isPlayingIntroMusic);
    // A fade leaves the player's volume at zero, whereas an immediate stop keeps the last value.
    EXPECT_FLOAT_EQ(player->volume, 0.0f);
}

TEST_F(MusicPlayerTest, MutingKeepsTheMusicRunning) {
    player->Play(&menu, true, 0.6f);
    world.Step(10);
    player->Mute(true);
    EXPECT_TRUE(single->mute);
    EXPECT_TRUE(loopSource->mute);
    const float before = single->time();
    world.Step(10);
    EXPECT_TRUE(single->isPlaying());
    player->Mute(false);
    EXPECT_FALSE(single->mute);
    // Ten frames move the position by about 0.16 s, nowhere near the end of the 30 s clip, so it
    // cannot have wrapped and a larger value proves that playback went on while muted.
    EXPECT_GT(single->time(), before);
}

}  // namespace
}  // namespace twintilt::testing
