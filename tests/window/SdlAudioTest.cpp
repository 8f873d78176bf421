#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/SdlAudio.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/SoundEffects.h"

namespace twintilt {
namespace {

// SDL's dummy driver: a real mixer that plays into nothing, on any machine.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!audio.Open()) GTEST_SKIP() << "no dummy audio driver";
    }

    SdlAudio audio{[](std::string_view) {}};
};

TEST_F(SdlAudioTest, SoundsAreSynthesisedOneClipASliceAndOnePlayedEarlyCostsNoSlice) {
    audio.Load({{"hit", {"hit_1", "hit_2", "hit_3", "hit_1"}, 1.0f}, {"blip", {"blip_1"}, 1.0f}}, {});
    EXPECT_EQ(audio.QueuedSounds(), 4u);  // each clip once

    // Asked for before its turn: synthesised now, so it plays, and its turn is passed over.
    audio.PlaySound("hit", "hit_3", 1.0f, true);
    EXPECT_GE(Mix_Playing(-1), 1);

    int slices = 1;
    while (audio.RenderSlice()) ++slices;
    EXPECT_EQ(slices, 3);
    EXPECT_EQ(audio.QueuedSounds(), 0u);
    EXPECT_FALSE(audio.RenderSlice());
}

TEST_F(SdlAudioTest, MusicPlayedBeforeOrWhileItRendersStillPlays) {
    AudioSource source;  // one source, so one mixer channel: 0
    for (const bool sliced : {false, true}) {
        SCOPED_TRACE(sliced ? "rendering in the background" : "before the first slice");
        AudioClip clip{sliced ? "mainmenu_loop" : "tutorial_loop", 0.5f};
        audio.Load({}, {clip});
        if (sliced) audio.RenderSlice();
        source.clip = &clip;
        source.loop = true;
        audio.SourceChanged(source, Device::SourceChange::Play);
        EXPECT_EQ(Mix_Playing(0), 1);
        audio.SourceChanged(source, Device::SourceChange::Stop);
        EXPECT_EQ(Mix_Playing(0), 0);
    }
}

TEST_F(SdlAudioTest, ClosingWhileMusicRendersDropsTheQueues) {
    audio.Load({{"hit", {"hit_1", "hit_2"}, 1.0f}}, {{"action_loop", 16.0f}});
    EXPECT_TRUE(audio.RenderSlice());
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(audio.QueuedSounds(), 0u);
    EXPECT_FALSE(audio.RenderSlice());
}

}  // namespace
}  // namespace twintilt
