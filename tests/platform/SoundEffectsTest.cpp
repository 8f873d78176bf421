/*
 * Plays sound groups through the engine's service and reads what arrived at a headless device that
 * records sounds and log lines. The fixture registers one group with three clips and one with a
 * single clip, each with its own default volume.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/TestWorld.h"

namespace twintilt {
namespace {

class SoundEffectsTest : public ::testing::Test {
protected:
    SoundEffectsTest() {
        world.engine.sfx.SetGroups({{"hit", {"hit1", "hit2", "hit3"}, 0.6f}, {"cursor", {"cursor"}, 0.8f}});
    }
    // Must stay above the two references, which bind into it during construction.
    testing::TestWorld world;
    SoundEffects& sfx = world.engine.sfx;
    const std::vector<HeadlessDevice::SoundPlayed>& sounds = world.device.sounds;
};

TEST_F(SoundEffectsTest, PlaysAClipOfTheGroupAtItsDefaultOrTheAskedVolume) {
    sfx.Play("cursor");
    sfx.Play("cursor", 0.25f);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].group, "cursor");
    EXPECT_EQ(sounds[0].clip, "cursor");
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.8f);
    EXPECT_TRUE(sounds[0].defaultVolume);
    EXPECT_FLOAT_EQ(sounds[1].volume, 0.25f);
    EXPECT_FALSE(sounds[1].defaultVolume);
}

TEST_F(SoundEffectsTest, ClipsArePickedByTheEngineRandomAndEveryOneComesUp) {
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) sfx.Play("hit");
    for (const auto& sound : sounds) heard.insert(sound.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"hit1", "hit2", "hit3"}));

    // Reseeding before each call has to repeat the pick, which shows that the clip is drawn from
    // the engine's generator.
    world.engine.random.Seed(7);
    sfx.Play("hit");
    world.engine.random.Seed(7);
    sfx.Play("hit");
    EXPECT_EQ(sounds[sounds.size() - 1].clip, sounds[sounds.size() - 2].clip);
}

TEST_F(SoundEffectsTest, MutedServiceSendsNothingUntilUnmuted) {
    sfx.MuteAll(true);
    EXPECT_TRUE(sfx.IsMuted());
    sfx.Play("hit");
    sfx.Play("cursor", 1.0f);
    // Muting is tested before the group lookup, so even an unknown name leaves no warning.
    sfx.Play("missing");
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(world.device.logLines.empty());
    sfx.MuteAll(false);
    sfx.Play("cursor");
    // Plays made while muted are dropped, not queued: only the one after unmuting arrives.
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(SoundEffectsTest, UnknownGroupWarnsOncePerName) {
    sfx.Play("boom");
    sfx.Play("boom", 0.5f);
    sfx.Play("bang");
    EXPECT_TRUE(sounds.empty());
    // Three calls give two lines because the second "boom" is already on record.
    ASSERT_EQ(world.device.logLines.size(), 2u);
    for (const auto& line : world.device.logLines) EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(world.device.logLines[0].text.find("boom"), std::string::npos);
    EXPECT_NE(world.device.logLines[1].text.find("bang"), std::string::npos);
}

}  // namespace
}  // namespace twintilt
