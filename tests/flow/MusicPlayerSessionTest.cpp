#include <gtest/gtest.h>

#include <vector>

#include "flow/MusicPlayer.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "support/SoundData.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

// The session music as the game starts it, with the clip lengths of the content, at the headless
// Device's 60 frames per second: what the Device is told, and when.
TEST(MusicPlayerSessionTest, TheActionLoopStartsOneTenthOfASecondBeforeTheIntroEndsAndBothSoundUntilThen) {
    AssetLibrary library;
    library.LoadSounds(DataFile::Load(SoundDataDirectory(), "sounds.json").Root());
    AudioClip* intro = library.FindMusic("action_intro");
    AudioClip* loop = library.FindMusic("action_loop");
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(loop, nullptr);

    TestWorld world;
    GameObject& object = world.Create("music");
    AudioSource& single = object.AddComponent<AudioSource>();
    AudioSource& looping = object.AddComponent<AudioSource>();
    MusicPlayer& player = object.AddComponent<MusicPlayer>();
    player.singleMusic = &single;
    player.loopMusic = &looping;
    world.Step();

    struct Heard {
        HeadlessDevice::SourceEvent event;
        double time;
    };
    std::vector<Heard> heard;
    world.device.onSourceEvent = [&](const HeadlessDevice::SourceEvent& event) {
        heard.push_back({event, world.engine.time.realtimeSinceStartupPrecise()});
    };
    const double start = world.engine.time.realtimeSinceStartupPrecise();
    player.PlayIntroAndLoop(intro, loop, 0.1f, 0.75f);
    world.StepSeconds(intro->length + 0.5f);

    const auto find = [&](const AudioSource* source, Device::SourceChange change,
                          double after) -> const Heard* {
        for (const Heard& entry : heard) {
            if (entry.event.source == source && entry.event.change == change && entry.time > after)
                return &entry;
        }
        return nullptr;
    };
    // Within one frame; float frame times may put a crossing a hair past a frame boundary.
    const double frame = world.device.frameTime * 1.001;
    const Heard* introPlay = find(&single, Device::SourceChange::Play, start - 1.0);
    ASSERT_NE(introPlay, nullptr);
    EXPECT_EQ(introPlay->event.clip, "action_intro");
    EXPECT_DOUBLE_EQ(introPlay->time, start);

    // The loop is primed (played and stopped) at once; it is heard only when the intro nears its end.
    const Heard* loopPlay = find(&looping, Device::SourceChange::Play, start);
    ASSERT_NE(loopPlay, nullptr);
    EXPECT_EQ(loopPlay->event.clip, "action_loop");
    EXPECT_TRUE(loopPlay->event.loop);
    EXPECT_FLOAT_EQ(loopPlay->event.volume, 0.75f);
    EXPECT_NEAR(loopPlay->time - start, intro->length - 0.1, frame);

    // The intro plays out its last tenth over the loop and stops by itself; the loop keeps going.
    const Heard* introStop = find(&single, Device::SourceChange::Stop, start);
    ASSERT_NE(introStop, nullptr);
    EXPECT_NEAR(introStop->time - start, intro->length, frame);
    EXPECT_NEAR(introStop->time - loopPlay->time, 0.1, frame);
    EXPECT_EQ(find(&looping, Device::SourceChange::Stop, start), nullptr);
    EXPECT_TRUE(looping.isPlaying());
}

}  // namespace
}  // namespace twintilt::testing
