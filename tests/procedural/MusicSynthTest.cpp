#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "backends/procedural/MusicSynth.h"
#include "support/SoundData.h"

namespace twintilt::testing {
namespace {

constexpr double kWindow = 0.05;  // seconds

[[nodiscard]] bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

[[nodiscard]] float RmsBetween(const PcmClip& clip, double from, double to) {
    const std::size_t first = PcmClip::FramesFor(from);
    return clip.Rms(first, PcmClip::FramesFor(to) - first);
}

// The jump from the last frame round to the first against the steps between neighbouring frames
// within 10 ms either side of the seam; a loop cut short of its note tails jumps several times
// further than its neighbours.
void ExpectSeamless(const PcmClip& loop) {
    const std::size_t frames = loop.Frames();
    const std::size_t reach = PcmClip::FramesFor(0.01);
    ASSERT_GT(frames, 2 * reach);
    for (int channel = 0; channel < loop.Channels(); ++channel) {
        std::vector<float> steps;
        for (std::size_t i = frames - reach; i + 1 < frames; ++i) {
            steps.push_back(std::fabs(loop.Sample(i + 1, channel) - loop.Sample(i, channel)));
        }
        for (std::size_t i = 0; i < reach; ++i) {
            steps.push_back(std::fabs(loop.Sample(i + 1, channel) - loop.Sample(i, channel)));
        }
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
        const float typical = steps[steps.size() / 2];
        const float seam = std::fabs(loop.Sample(0, channel) - loop.Sample(frames - 1, channel));
        EXPECT_LE(seam, 1.5f * typical) << "channel " << channel;
    }
}

void ExpectAudibleAndUnclipped(const PcmClip& clip) {
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_LE(clip.Peak(), 0.99f);
    EXPECT_GE(clip.Peak(), 0.8f);
    EXPECT_GE(clip.Rms(), 0.05f);
    EXPECT_LT(std::fabs(clip.Mean()), 0.002f);
    // No silent stretch anywhere: every second has the music in it.
    for (double t = 0.0; t + 1.0 <= clip.Seconds(); t += 1.0)
        EXPECT_GE(RmsBetween(clip, t, t + 1.0), 0.02f) << t;
}

class MusicSynthTest : public ::testing::Test {
protected:
    // Rendered once: the six clips take a while in sanitiser builds.
    static void SetUpTestSuite() {
        for (const AudioClip& clip : SoundData().MusicClips())
            rendered.emplace(clip.name, MusicSynth::Render(clip.name, clip.length));
    }
    static void TearDownTestSuite() { rendered.clear(); }

    static const PcmClip& Rendered(const std::string& name) { return rendered.at(name); }
    static inline std::map<std::string, PcmClip> rendered;
};

TEST_F(MusicSynthTest, EveryClipOfTheContentIsAsLongAsItsDataToTheFrame) {
    ASSERT_EQ(SoundData().MusicClips().size(), 6u);
    for (const AudioClip& clip : SoundData().MusicClips()) {
        EXPECT_EQ(Rendered(clip.name).Frames(), static_cast<std::size_t>(std::lround(clip.length * 44100.0)))
            << clip.name;
    }
}

TEST_F(MusicSynthTest, EveryClipIsAudibleThroughoutWithoutClippingOrOffset) {
    for (const AudioClip& clip : SoundData().MusicClips()) {
        SCOPED_TRACE(clip.name);
        ExpectAudibleAndUnclipped(Rendered(clip.name));
    }
}

TEST_F(MusicSynthTest, EveryLoopJoinsItsEndToItsStartWithoutAClick) {
    int loops = 0;
    for (const AudioClip& clip : SoundData().MusicClips()) {
        if (!EndsWith(clip.name, "_loop")) continue;
        SCOPED_TRACE(clip.name);
        ExpectSeamless(Rendered(clip.name));
        ++loops;
    }
    EXPECT_EQ(loops, 4);
}

// The game starts the action loop 0.1 s before its intro ends and the game-over loop when its
// intro has ended; the intro's phrase must arrive at that moment and the loop take over on a beat.
TEST_F(MusicSynthTest, IntrosPlayUpToTheMomentTheirLoopStartsOnItsDownbeat) {
    struct Case {
        std::string intro;
        std::string loop;
        double overlap;
    };
    for (const Case& c :
         {Case{"action_intro", "action_loop", 0.1}, Case{"gameover_intro", "gameover_loop", 0.0}}) {
        SCOPED_TRACE(c.intro);
        const PcmClip& intro = Rendered(c.intro);
        const PcmClip& loop = Rendered(c.loop);
        const double downbeat = intro.Seconds() - c.overlap;
        EXPECT_NEAR(MusicSynth::IntroDownbeat(c.intro, intro.Seconds()), downbeat, 1e-6);

        EXPECT_GE(RmsBetween(intro, downbeat - 0.25, downbeat), 0.05f);  // the phrase runs up to the downbeat
        EXPECT_GE(RmsBetween(intro, intro.Seconds() - kWindow, intro.Seconds()),
                  0.01f);  // and rings to the end
        EXPECT_LT(std::fabs(intro.Sample(intro.Frames() - 1, 0)), 0.01f);
        EXPECT_GE(RmsBetween(loop, 0.0, kWindow), 0.5f * loop.Rms());  // the loop opens on a strong beat
    }
}

TEST_F(MusicSynthTest, ARenderIsTheSameEveryTime) {
    for (const char* name : {"action_intro", "gameover_loop"}) {
        const AudioClip* clip = nullptr;
        for (const AudioClip& candidate : SoundData().MusicClips()) {
            if (candidate.name == name) clip = &candidate;
        }
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(MusicSynth::Render(name, clip->length).Samples(), Rendered(name).Samples()) << name;
    }
}

// The browser renders music a few units a frame: slices of any size give the same samples, and a
// unit is small (a clip takes at least one unit per sixteenth-note step).
TEST_F(MusicSynthTest, ARenderInSlicesGivesTheSameSamplesAndTakesManySlices) {
    for (const char* name : {"action_intro", "gameover_loop"}) {
        const AudioClip* clip = nullptr;
        for (const AudioClip& candidate : SoundData().MusicClips()) {
            if (candidate.name == name) clip = &candidate;
        }
        ASSERT_NE(clip, nullptr) << name;
        const int sixteenths = static_cast<int>(clip->length * 8);  // at least 120 beats a minute
        for (const int units : {1, 7}) {
            MusicRender render(name, clip->length);
            int slices = 1;
            while (!render.Advance(units)) ++slices;
            EXPECT_GE(slices * units, sixteenths) << name << " in slices of " << units;
            EXPECT_EQ(render.Take().Samples(), Rendered(name).Samples()) << name << " in slices of " << units;
        }
    }
}

TEST(MusicSynthFallbackTest, AnUnknownPieceOfAnyLengthStillLoopsAndLeadsIn) {
    const PcmClip loop = MusicSynth::Render("boss_loop", 5.3);
    EXPECT_EQ(loop.Frames(), PcmClip::FramesFor(5.3));
    ExpectAudibleAndUnclipped(loop);
    ExpectSeamless(loop);

    const PcmClip intro = MusicSynth::Render("boss_intro", 2.5);
    EXPECT_EQ(intro.Frames(), PcmClip::FramesFor(2.5));
    ExpectAudibleAndUnclipped(intro);
}

}  // namespace
}  // namespace twintilt::testing
