/*
 * Exercises a sprite that looks up frames by name in a collection, takes its size from the frame
 * found and derives world bounds from it. The sprite lives on an object in a test world, whose
 * device log shows how many warnings failed lookups caused. The two collections belong to the
 * fixture, and the sprite holds only a pointer to the one in use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        digits.name = "digits";
        digits.frames = {{"0", {0.5f, 1.0f}}, {"dot", {0.25f, 0.25f}}, {"none", {0.0f, 0.0f}}};
        icons.name = "icons";
        icons.frames = {{"rocket", {2.0f, 1.0f}}};
        sprite.collection = &digits;
    }
    [[nodiscard]] long Warnings() const {
        long count = 0;
        for (const auto& line : world.device.logLines) count += line.level == LogLevel::Warning ? 1 : 0;
        return count;
    }

    // Declared before the world so that they are destroyed after it: the sprite in the world keeps
    // a pointer to one of them.
    SpriteCollection digits;
    SpriteCollection icons;
    testing::TestWorld world;
    Sprite& sprite = world.Create("piece").AddComponent<Sprite>();
};

TEST_F(SpriteTest, KnownFramesAreShownWithTheirSizeAcrossCollections) {
    EXPECT_EQ(sprite.FrameSize(), (Vector2{0.0f, 0.0f})) << "no frame yet";
    EXPECT_TRUE(sprite.SetSprite("dot"));
    EXPECT_EQ(sprite.CurrentFrame(), "dot");
    EXPECT_EQ(sprite.FrameSize(), (Vector2{0.25f, 0.25f}));
    // The two-argument form also switches the sprite's collection, but only if the frame is found
    // there.
    EXPECT_TRUE(sprite.SetSprite(icons, "rocket"));
    EXPECT_EQ(sprite.collection, &icons);
    EXPECT_EQ(sprite.FrameSize(), (Vector2{2.0f, 1.0f}));
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SpriteTest, UnknownFrameWarnsOncePerNameAndCollectionAndLeavesTheSpriteAsItWas) {
    ASSERT_TRUE(sprite.SetSprite("0"));
    EXPECT_FALSE(sprite.SetSprite("7"));
    EXPECT_FALSE(sprite.SetSprite("7"));
    EXPECT_EQ(Warnings(), 1);
    EXPECT_NE(world.device.logLines.back().text.find("\"7\""), std::string::npos);
    EXPECT_FALSE(sprite.SetSprite("8"));
    EXPECT_EQ(Warnings(), 2);

    // Another collection keeps its own record, and a failed switch keeps the current collection.
    EXPECT_FALSE(sprite.SetSprite(icons, "7"));
    EXPECT_FALSE(sprite.SetSprite(icons, "7"));
    EXPECT_EQ(Warnings(), 3);
    EXPECT_EQ(sprite.collection, &digits);
    EXPECT_EQ(sprite.CurrentFrame(), "0");
    EXPECT_EQ(sprite.FrameSize(), (Vector2{0.5f, 1.0f}));
}

// Two different names still give one warning, since the missing collection is what gets reported,
// not the frame.
TEST_F(SpriteTest, WithoutACollectionNothingIsShownAndOneWarningIsLogged) {
    Sprite& bare = world.Create("bare").AddComponent<Sprite>();
    EXPECT_FALSE(bare.SetSprite("0"));
    EXPECT_FALSE(bare.SetSprite("1"));
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(bare.CurrentFrame(), "");
}

// An extent is half the frame size times the absolute world and sprite scales. For "parent and own
// scale" that is 0.25 * 2 * 1 = 0.5 across and 0.5 * 2 * 3 = 3 up. A quarter turn swaps the two.
TEST_F(SpriteTest, BoundsFollowFrameSizeWorldScaleSpriteScaleRotationAndPosition) {
    struct Case {
        const char* what;
        Vector3 parentScale;
        Vector3 ownScale;
        Vector2 spriteScale;
        float rollDegrees;
        Vector2 extents;
    };
    // Frame "0" is 0.5 x 1; the object sits at (3, -2) under a parent at (1, 1).
    const Case cases[] = {
        {"plain", {1, 1, 1}, {1, 1, 1}, {1, 1}, 0.0f, {0.25f, 0.5f}},
        {"parent and own scale", {2, 2, 1}, {1, 3, 1}, {1, 1}, 0.0f, {0.5f, 3.0f}},
        {"sprite scale", {1, 1, 1}, {1, 1, 1}, {4, 0.5f}, 0.0f, {1.0f, 0.25f}},
        {"mirrored", {1, 1, 1}, {-1, 1, 1}, {1, 1}, 0.0f, {0.25f, 0.5f}},
        {"quarter turn", {1, 1, 1}, {1, 1, 1}, {1, 1}, 90.0f, {0.5f, 0.25f}},
    };
    GameObject& parent = world.Create("holder");
    parent.transform().localPosition = {1.0f, 1.0f, 0.0f};
    sprite.gameObject().transform().SetParent(&parent.transform());
    ASSERT_TRUE(sprite.SetSprite("0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.transform().localScale = c.parentScale;
        Transform& t = sprite.transform();
        t.localScale = c.ownScale;
        t.SetLocalEulerAngles({0.0f, 0.0f, c.rollDegrees});
        // Set after the scales and again for each case, because the local position that yields
        // this world point depends on the parent: at scale 2 it is ((3 - 1) / 2, (-2 - 1) / 2) =
        // (1, -1.5).
        t.SetPosition({3.0f, -2.0f, 0.0f});
        sprite.scale = c.spriteScale;
        const Box2 bounds = sprite.GetBounds();
        EXPECT_NEAR(bounds.center.x, 3.0f, 1e-5f);
        EXPECT_NEAR(bounds.center.y, -2.0f, 1e-5f);
        EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-5f);
        EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-5f);
    }
}

}  // namespace
}  // namespace twintilt
