/*
 * Listens to the OpenAL audio backend by having it mix into memory and comparing the samples with
 * what the synthesisers render directly. The fixture opens the backend on a loopback device, whose
 * time moves only when Render() is called, so playback positions can be counted to the exact
 * frame. Tests load clips, tell the backend about changes to a source or play effects, then render
 * and measure. Music is synthesised in slices, which the tests run by hand. The last test uses no
 * device at all.
 */
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/openal/OpenAlAudio.h"
#include "backends/procedural/MusicSynth.h"
#include "backends/procedural/SoundSynth.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "support/SoundData.h"

namespace twintilt::testing {
namespace {

// OpenAL mixing into memory: a loopback device renders the mix when asked, so the test hears
// exactly what a speaker would, without one.
class Loopback {
public:
    Loopback() {
        // These functions belong to an OpenAL extension and are looked up by name while running.
        // Where the extension is missing the device stays null, which SetUp() reports.
        const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open != nullptr) device = open(nullptr);
    }
    ~Loopback() {
        if (device != nullptr) alcCloseDevice(device);
    }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    [[nodiscard]] ALCdevice* Device() const { return device; }
    // Pairs of key and value, ended by 0. Asking for stereo floats at the clips' own sample rate
    // means nothing has to be resampled, so the mix can be compared sample by sample.
    [[nodiscard]] static const ALCint* Attributes() {
        static const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                            ALC_STEREO_SOFT,
                                            ALC_FORMAT_TYPE_SOFT,
                                            ALC_FLOAT_SOFT,
                                            ALC_FREQUENCY,
                                            PcmClip::kSampleRate,
                                            0};
        return attributes;
    }
    // The next `frames` frames of the mix, interleaved stereo.
    std::vector<float> Render(std::size_t frames) {
        std::vector<float> mix(frames * 2);
        render(device, mix.data(), static_cast<ALCsizei>(frames));
        return mix;
    }

private:
    ALCdevice* device = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

// Exact silence gives exactly 0, which the tests rely on when they compare with 0.0f.
float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The largest difference between the mix and frames [first, first + frames) of `clip`, as the
// 16-bit samples the device was given.
float Difference(const std::vector<float>& mix, const PcmClip& clip, std::size_t first) {
    const std::vector<std::int16_t> pcm = clip.Int16();
    float worst = 0.0f;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // Samples are interleaved, so frame 1000 starts at index 2000. Dividing by 32768 brings 16
        // bits to the mix's scale: 16384 becomes 0.5.
        const float expected = static_cast<float>(pcm[first * 2 + i]) / 32768.0f;
        worst = std::max(worst, std::fabs(mix[i] - expected));
    }
    return worst;
}

class OpenAlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(loopback.Device(), nullptr) << "OpenAL without its loopback device";
        ASSERT_TRUE(audio.OpenOn(loopback.Device(), Loopback::Attributes()));
    }
    // Closes the backend while the device is still open; the loopback closes the device itself
    // later, in its destructor.
    void TearDown() override { audio.Close(); }

    [[nodiscard]] static const AudioClip& Music(const std::string& name) {
        for (const AudioClip& clip : SoundData().MusicClips()) {
            if (clip.name == name) return clip;
        }
        throw std::runtime_error("no music clip " + name);
    }

    Loopback loopback;
    std::vector<std::string> warnings;
    // Declared after the warnings its callback writes to, so they are there before it and outlive
    // it.
    OpenAlAudio audio{[this](std::string_view text) { warnings.emplace_back(text); }};
};

TEST_F(OpenAlAudioTest, MusicIsRenderedASliceAtATimeAndPlaysAsSynthesised) {
    const std::vector<AudioClip> music(SoundData().MusicClips().begin(), SoundData().MusicClips().end());
    audio.Load({}, music);
    EXPECT_EQ(audio.QueuedMusic(), music.size()) << "loading renders no music yet";
    // Starts at 1 to count the call that returns false and ends the loop.
    int slices = 1;
    while (audio.RenderMusicSlice()) ++slices;
    EXPECT_EQ(audio.QueuedMusic(), 0u);
    // Many slices to a clip: no slice renders a whole clip.
    EXPECT_GT(slices, 4 * static_cast<int>(music.size()));

    AudioClip clip = Music("gameover_loop");
    AudioSource source;
    source.clip = &clip;
    source.loop = true;
    audio.SourceChanged(source, Device::SourceChange::Play);
    const PcmClip expected = MusicSynth::Render(clip.name, clip.length);
    // One 16-bit step is 1/32768, about 0.00003, so the limit allows for some three steps of
    // rounding.
    EXPECT_LT(Difference(loopback.Render(4096), expected, 0), 1e-4f);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(OpenAlAudioTest, AClipPlayedBeforeItsSlicesAreDoneIsFinishedAtOnce) {
    AudioClip intro = Music("action_intro");
    AudioClip loop = Music("action_loop");
    audio.Load({}, {intro, loop});
    ASSERT_TRUE(audio.RenderMusicSlice());  // the intro is part done

    AudioSource source;
    source.clip = &loop;
    // Playing the second clip in the queue finishes that one alone, so the count goes from 2 to 1;
    // playing the half-done intro below brings it to 0.
    audio.SourceChanged(source, Device::SourceChange::Play);
    EXPECT_EQ(audio.QueuedMusic(), 1u) << "the intro still waits for its slices";
    EXPECT_LT(Difference(loopback.Render(2048), MusicSynth::Render(loop.name, loop.length), 0), 1e-4f);

    source.clip = &intro;
    audio.SourceChanged(source, Device::SourceChange::Play);
    EXPECT_EQ(audio.QueuedMusic(), 0u);
    EXPECT_LT(Difference(loopback.Render(2048), MusicSynth::Render(intro.name, intro.length), 0), 1e-4f);
}

TEST_F(OpenAlAudioTest, PauseResumesWhereItStoppedAndMuteStopAndVolumeAreHeard) {
    AudioClip clip = Music("tutorial_loop");
    const PcmClip expected = MusicSynth::Render(clip.name, clip.length);
    AudioSource source;
    source.clip = &clip;
    source.loop = true;
    audio.SourceChanged(source, Device::SourceChange::Play);
    (void)loopback.Render(1000);

    audio.SourceChanged(source, Device::SourceChange::Pause);
    // The frames rendered during the pause do not move the music on: after 1000 heard frames it
    // resumes at frame 1000, not 2000.
    EXPECT_EQ(Rms(loopback.Render(1000)), 0.0f);
    audio.SourceChanged(source, Device::SourceChange::UnPause);
    EXPECT_LT(Difference(loopback.Render(1000), expected, 1000), 1e-4f);
    // Resuming a source that is not paused does not restart it.
    audio.SourceChanged(source, Device::SourceChange::UnPause);
    EXPECT_LT(Difference(loopback.Render(1000), expected, 2000), 1e-4f);

    // OpenAL eases gain changes over a few frames: the level is judged after them.
    constexpr std::size_t kEase = 256;
    source.mute = true;
    audio.SourceChanged(source, Device::SourceChange::Volume);
    (void)loopback.Render(kEase);
    EXPECT_EQ(Rms(loopback.Render(1000)), 0.0f);
    source.mute = false;
    source.volume = 0.5f;
    audio.SourceChanged(source, Device::SourceChange::Volume);
    (void)loopback.Render(kEase);
    const std::vector<float> half = loopback.Render(2048);
    // Muted, the music went on: it is heard from where it has got to.
    const std::size_t at = 3000 + kEase + 1000 + kEase;
    const std::vector<std::int16_t> pcm = expected.Int16();
    std::vector<float> full;
    for (std::size_t i = 2 * at; i < 2 * (at + 2048); ++i)
        full.push_back(static_cast<float>(pcm[i]) / 32768.0f);
    std::vector<float> halved = full;
    for (float& sample : halved) sample *= 0.5f;
    float worst = 0.0f;
    for (std::size_t i = 0; i < half.size(); ++i) worst = std::max(worst, std::fabs(half[i] - halved[i]));
    EXPECT_LT(worst, 1e-4f);

    audio.SourceChanged(source, Device::SourceChange::Stop);
    EXPECT_EQ(Rms(loopback.Render(1000)), 0.0f);
    // A stopped source stays stopped when told to resume.
    audio.SourceChanged(source, Device::SourceChange::UnPause);
    EXPECT_EQ(Rms(loopback.Render(1000)), 0.0f);
}

TEST_F(OpenAlAudioTest, SoundEffectsPlayAtTheirVolumeAndMoreThanTheSourcesCutTheOldest) {
    const std::vector<SoundGroup>& groups = SoundData().SoundGroups();
    ASSERT_FALSE(groups.empty());
    audio.Load(groups, {});
    const std::string clip = groups.front().clips.front();
    const std::size_t length = SoundSynth::Render(clip).Frames();

    audio.PlaySound(groups.front().name, clip, 1.0f, true);
    // Rendering exactly the effect's length takes in the whole of it, so anything heard after this
    // would be a repeat.
    const float loud = Rms(loopback.Render(length));
    EXPECT_GT(loud, 0.01f);
    EXPECT_EQ(Rms(loopback.Render(1000)), 0.0f) << "an effect plays once";
    audio.PlaySound(groups.front().name, clip, 0.25f, false);
    // The level grows in step with the gain, so a quarter of the volume must give a quarter of the
    // RMS.
    EXPECT_NEAR(Rms(loopback.Render(length)) / loud, 0.25f, 0.01f);

    // A long effect, then one short effect more than there are sources left: the long one, the
    // oldest, is cut for the last, and once the short ones are over nothing is heard.
    std::string longest = clip;
    std::string shortest = clip;
    for (const SoundGroup& group : groups) {
        for (const std::string& name : group.clips) {
            const std::size_t frames = SoundSynth::Render(name).Frames();
            if (frames > SoundSynth::Render(longest).Frames()) longest = name;
            if (frames < SoundSynth::Render(shortest).Frames()) shortest = name;
        }
    }
    const std::size_t shortLength = SoundSynth::Render(shortest).Frames();
    // The silence is looked for between one and two short lengths. A long effect that ended before
    // then would be silent there anyway, and the check would prove nothing.
    ASSERT_GT(SoundSynth::Render(longest).Frames(), 2 * shortLength);
    audio.PlaySound("", longest, 1.0f, true);
    // With the long effect this makes kEffectSources + 1 sounds, one more than can play at once.
    for (int i = 0; i < OpenAlAudio::kEffectSources; ++i) audio.PlaySound("", shortest, 1.0f, true);
    (void)loopback.Render(shortLength);
    EXPECT_EQ(Rms(loopback.Render(shortLength)), 0.0f);
}

TEST(OpenAlAudioClosedTest, WithoutADeviceItWarnsOnceAndStaysSilent) {
    std::vector<std::string> warnings;
    OpenAlAudio audio([&](std::string_view text) { warnings.emplace_back(text); });
    EXPECT_FALSE(audio.OpenOn(nullptr, nullptr));
    // The second failure must not add a warning: the count below stays at 1.
    EXPECT_FALSE(audio.OpenOn(nullptr, nullptr));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("runs silently"), std::string::npos) << warnings[0];
    AudioClip clip{"mainmenu_loop", 16.0f};
    AudioSource source;
    source.clip = &clip;
    // From here on each call must do nothing and do no harm; with no device there is not even a
    // slice to render.
    audio.Load({}, {clip});
    EXPECT_FALSE(audio.RenderMusicSlice());
    audio.SourceChanged(source, Device::SourceChange::Play);
    audio.PlaySound("cursor", "cursor_1", 1.0f, true);
    EXPECT_FALSE(audio.IsOpen());
}

}  // namespace
}  // namespace twintilt::testing
