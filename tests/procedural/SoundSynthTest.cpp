#include <gtest/gtest.h>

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
    if (clip.Frames() == 0) return;
    EXPECT_LT(std::fabs(clip.Sample(0, 0)), kEdge);
    EXPECT_LT(std::fabs(clip.Sample(clip.Frames() - 1, 0)), kEdge);
}

TEST(SoundSynthTest, EveryGroupOfTheContentHasItsOwnRecipe) {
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
            EXPECT_EQ(clips[i].Samples(), SoundSynth::Render(group.clips[i]).Samples());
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
    EXPECT_FALSE(SoundRecipes::Has("mystery"));
    EXPECT_NE(SoundSynth::Render("mystery_1").Samples(), SoundSynth::Render("mystery_2").Samples());
}

}  // namespace
}  // namespace twintilt::testing
