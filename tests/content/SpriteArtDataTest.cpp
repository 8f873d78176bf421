/*
 * Checks the link between art names and art kinds, both in the shipped data and in the lookup
 * itself. The first test parses sprites.json on its own and compares every frame with the one
 * ContentWorld loaded; the second needs no data and tries the name table directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/SpriteArtKind.h"
#include "support/ContentWorld.h"

namespace twintilt::testing {
namespace {

// Every frame of the real data names a kind the backend draws, and the loaded frame carries it.
TEST(SpriteArtData, EveryFrameOfTheRealDataNamesAKnownArt) {
    std::ifstream in(ContentWorld::DataDirectory() / "sprites.json");
    const nlohmann::json data = nlohmann::json::parse(in);
    ContentWorld content;
    std::size_t frames = 0;
    for (const auto& collection : data.at("collections")) {
        const SpriteCollection* loaded =
            content.assets.FindCollection(collection.at("name").get<std::string>());
        ASSERT_NE(loaded, nullptr);
        for (const auto& frame : collection.at("frames")) {
            const std::string name = frame.at("name").get<std::string>();
            // The art must be written out in the data: a frame that leaves it out fails here, even
            // if loading it would succeed.
            ASSERT_TRUE(frame.contains("art")) << name;
            const auto kind = SpriteArtKindNamed(frame.at("art").get<std::string>());
            ASSERT_TRUE(kind.has_value()) << name << " names art " << frame.at("art");
            const SpriteFrame* found = loaded->Find(name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(found->art, *kind) << name;
            ++frames;
        }
    }
    // With no collections or no frames the loops above would check nothing and still pass.
    EXPECT_GT(frames, 0u);
}

TEST(SpriteArtData, ArtNamesAreLookedUpExactly) {
    const std::vector<std::string_view>& names = SpriteArtKindNames();
    // Fallback is taken as the last kind, so its value plus one is the number of names. Names
    // stand in enum order, which lets the loop turn index i straight into a kind.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(SpriteArtKind::Fallback) + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(SpriteArtKindNamed(names[i]), static_cast<SpriteArtKind>(i)) << names[i];
    }
    EXPECT_EQ(SpriteArtKindNamed("gameLogo"), SpriteArtKind::GameLogo);
    for (const char* unknown : {"", "GameLogo", "gamelogo", "digit ", "button_start", "splashes"})
        EXPECT_FALSE(SpriteArtKindNamed(unknown).has_value()) << unknown;
}

}  // namespace
}  // namespace twintilt::testing
