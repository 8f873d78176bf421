/*
 * Renders the clip names listed in the sound data and judges the samples: level, quiet ends,
 * repeatability and how loud one group is against another. LoudestRms measures a clip by its
 * loudest stretch, and HeldSeconds takes that level as its reference. Group looks up clip lists by
 * name, so the comparisons follow the content's data rather than lists kept here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/procedural/SoundRecipes.h"
#include "backends/procedural/SoundSynth.h"
#include "support/SoundData.h"

namespace twintilt::testing {
namespace {

constexpr float kSilenceRms = 0.03f;  // about -30 dBFS
constexpr float kMaxPeak = 0.99f;
constexpr float kEdge = 0.01f;  // first and last samples this close to zero: no click on start or stop

void ExpectPlayable(const PcmClip& clip) {
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_GT(clip.Frames(), 0u);
    EXPECT_LE(clip.Seconds(), 2.0);
    EXPECT_LE(clip.Peak(), kMaxPeak);
    EXPECT_GE(clip.Peak(), 0.8f);  // normalised near -1 dBFS, not left quiet
    EXPECT_GE(clip.Rms(), kSilenceRms);
    EXPECT_LT(std::fabs(clip.Mean()), 0.005f);
    // The expectations above do not stop the function, and on an empty clip Frames() - 1 would
    // wrap round to a huge index.
    if (clip.Frames() == 0) return;
    EXPECT_LT(std::fabs(clip.Sample(0, 0)), kEdge);
    EXPECT_LT(std::fabs(clip.Sample(clip.Frames() - 1, 0)), kEdge);
}

// The level a listener takes from a short sound: RMS over its loudest 50 ms.
float LoudestRms(const PcmClip& clip) {
    // A twentieth of a second, 2205 frames at 44100 Hz.
    const std::size_t window = PcmClip::kSampleRate / 20;
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < clip.Frames(); ++i) {
        sum += static_cast<double>(clip.Sample(i, 0)) * clip.Sample(i, 0);
        // Dropping the square that leaves the window keeps the sum current without adding up the
        // whole window for each frame.
        if (i >= window) sum -= static_cast<double>(clip.Sample(i - window, 0)) * clip.Sample(i - window, 0);
        loudest = std::max(loudest, sum);
    }
    // The divisor stays the full window even for a shorter clip, so a very brief sound counts as
    // quieter, as if padded with silence.
    return static_cast<float>(std::sqrt(loudest / static_cast<double>(window)));
}

// Seconds from the start until the sound last stands within 12 dB of its loudest 50 ms.
double HeldSeconds(const PcmClip& clip) {
    const float loudest = LoudestRms(clip);
    const std::size_t window = PcmClip::kSampleRate / 20;
    double held = 0.0;
    // Windows lie end to end, so the answer is a multiple of 0.05 s, and a tail shorter than one
    // window is left out.
    for (std::size_t start = 0; start + window <= clip.Frames(); start += window) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(clip.Sample(i, 0)) * clip.Sample(i, 0);
        // A quarter of the amplitude is about 12 dB down: with a loudest level of 0.4, a window
        // counts from 0.1 up. A later window that qualifies overwrites the earlier time, so a dip
        // in between does not end the hold.
        if (std::sqrt(sum / static_cast<double>(window)) >= loudest / 4.0f)
            held = static_cast<double>(start + window) / PcmClip::kSampleRate;
    }
    return held;
}

const SoundGroup& Group(const std::string& name) {
    for (const SoundGroup& group : SoundData().SoundGroups()) {
        if (group.name == name) return group;
    }
    ADD_FAILURE() << "no sound group " << name;
    // ADD_FAILURE records the failure but lets the test run on, so a valid reference still has to
    // be returned.
    return SoundData().SoundGroups().front();
}

TEST(SoundSynthTest, AnEnemysKillAtHalfVolumeIsNoQuieterThanAHitAtFull) {
    // The kill plays at 0.5 while a hit plays at its group's level, at most 1.
    float loudestHit = 0.0f;
    // Takes the loudest of the hits, so that each kill, even the quietest, has to match it.
    for (const std::string& name : Group("enemyHit").clips)
        loudestHit = std::max(loudestHit, LoudestRms(SoundSynth::Render(name)));
    for (const std::string& name : Group("enemyKill").clips)
        EXPECT_GE(0.5f * LoudestRms(SoundSynth::Render(name)), loudestHit) << name;
}

TEST(SoundSynthTest, TheTargetsHitSoundsAnAlarmThatHolds) {
    // An alarm holds its level for a while, where the thumps of the other hits are gone at once.
    for (const std::string& name : Group("targetHit").clips)
        EXPECT_GE(HeldSeconds(SoundSynth::Render(name)), 0.3) << name;
    // The same 0.3 s limit from the other side: six windows or more make an alarm, five or fewer a
    // thump.
    for (const std::string& name : Group("enemyHit").clips)
        EXPECT_LT(HeldSeconds(SoundSynth::Render(name)), 0.3) << name;
}

TEST(SoundSynthTest, EveryGroupOfTheContentHasItsOwnRecipe) {
    // With no groups the loop below would pass without checking anything.
    ASSERT_FALSE(SoundData().SoundGroups().empty());
    for (const SoundGroup& group : SoundData().SoundGroups()) {
        EXPECT_TRUE(SoundRecipes::Has(group.name)) << group.name;
    }
}

TEST(SoundSynthTest, EveryClipOfTheContentIsAudibleUnclippedAndStartsAndEndsSilent) {
    for (const SoundGroup& group : SoundData().SoundGroups()) {
        for (const std::string& name : group.clips) {
            SCOPED_TRACE(name);
            ExpectPlayable(SoundSynth::Render(name));
        }
    }
}

TEST(SoundSynthTest, AClipRendersTheSameEveryTimeAndDiffersFromTheOtherClipsOfItsGroup) {
    for (const SoundGroup& group : SoundData().SoundGroups()) {
        std::vector<PcmClip> clips;
        for (const std::string& name : group.clips) clips.push_back(SoundSynth::Render(name));
        for (std::size_t i = 0; i < clips.size(); ++i) {
            SCOPED_TRACE(group.clips[i]);
            // Compares with a second, separate render, so any state carried over between renders
            // would show.
            EXPECT_EQ(clips[i].Samples(), SoundSynth::Render(group.clips[i]).Samples());
            // Stopping at j < i compares each pair of clips once and never a clip with itself.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(clips[i].Samples(), clips[j].Samples()) << group.clips[j];
        }
    }
}

TEST(SoundSynthTest, NamesWithoutARecipeStillGetAnAudibleSoundOfTheirOwn) {
    for (const char* name : {"mystery_1", "mystery_2", "mystery", "cursor_left"}) {
        SCOPED_TRACE(name);
        ExpectPlayable(SoundSynth::Render(name));
    }
    // Confirms that the names above really take the path without a recipe; the next line shows
    // that the number in the name still changes the sound.
    EXPECT_FALSE(SoundRecipes::Has("mystery"));
    EXPECT_NE(SoundSynth::Render("mystery_1").Samples(), SoundSynth::Render("mystery_2").Samples());
}

}  // namespace
}  // namespace twintilt::testing
