/*
 * Draws frames through SpriteArt::Draw and checks the pictures by pixel statistics instead of
 * stored reference images. A request is a collection, a kind, a frame name and a size in world
 * units; the tests vary one of these at a time to show what each decides. The table kFrames pairs
 * frame names with kinds and feeds both the check for detail and the check that PictureSize agrees
 * with Draw. DifferentShare and DistinctColors do the measuring.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/Palette.h"
#include "backends/procedural/SpriteArt.h"
#include "procedural/ImageMetrics.h"

namespace twintilt {
namespace {

using Kind = SpriteArt::Kind;

// Frames the game names, with the art their data gives them.
struct Named {
    const char* frame;
    Kind kind;
};
// Shared by the tests that run over many kinds, so a row added here is checked both for detail and
// for its predicted picture size. Several names under one kind cover the variants that the name
// selects within it.
constexpr Named kFrames[] = {
    {"0", Kind::Digit},
    {"7", Kind::Digit},
    {"dot", Kind::Digit},
    {"none", Kind::Empty},
    {"menu_options_on", Kind::Switch},
    {"menu_options_off", Kind::Switch},
    {"button_start", Kind::Button},
    {"title_gameover", Kind::Title},
    {"tutorial_title", Kind::Title},
    {"label_vibration", Kind::Label},
    {"splash", Kind::Splash},
    {"company_logo", Kind::Logo},
    {"menu_logo", Kind::GameLogo},
    {"tilt_warning", Kind::TiltIcon},
    {"pause_back", Kind::Backdrop},
    {"signal_back", Kind::WarningPointer},
    {"signal_front", Kind::WarningMark},
    {"aggressive_mark", Kind::AggressiveMark},
    {"hit_vignette", Kind::EdgeFade},
    {"block", Kind::Solid},
    {"backdrop", Kind::Solid},
    {"fullscreen", Kind::Solid},
    {"pause_icon", Kind::PauseIcon},
    {"heal_sign", Kind::Sign},
    {"weapon_sign", Kind::Sign},
    {"glow", Kind::Glow},
    {"teleport_glow", Kind::Glow},
    {"icon_rocket", Kind::Icon},
    {"icon_heart", Kind::Icon},
    {"shot_rocket", Kind::Projectile},
    {"shot_enemy", Kind::Projectile},
    {"pickup_health", Kind::Pickup},
    {"gauge", Kind::Gauge},
    {"blood_3", Kind::Blood},
    {"can", Kind::Can},
    {"can_crushed", Kind::CrushedCan},
    {"gib_helmet", Kind::Gib},
    {"arena_floor", Kind::ArenaFloor},
    {"arena_ring", Kind::ArenaRing},
    {"menu_floor", Kind::MenuFloor},
    {"floaterStar", Kind::Floater},
    {"zz_unheard_of", Kind::Fallback},
};

// Content names the art, so a frame's picture follows its kind whatever the frame is called.
TEST(SpriteArt, TheKindDecidesThePictureNotTheName) {
    // One size for all the draws here, so a difference between pictures cannot come from the
    // request's size.
    const Vector2 size{1.5f, 1.2f};
    EXPECT_EQ(SpriteArt::Draw("ui", Kind::Gauge, "renamed", size).image,
              SpriteArt::Draw("ui", Kind::Gauge, "gauge", size).image);
    // Named after a frame that would have a picture, yet it has to stay blank because the kind is
    // Empty.
    EXPECT_EQ(SpriteArt::Draw("ui", Kind::Empty, "gauge", size).image.CountVisible(), 0);
    const std::pair<Kind, Kind> differ[] = {{Kind::Can, Kind::CrushedCan},
                                            {Kind::Splash, Kind::Logo},
                                            {Kind::TiltIcon, Kind::PauseIcon},
                                            {Kind::ArenaRing, Kind::MenuFloor}};
    for (const auto& [a, b] : differ) {
        // DifferentShare answers 1.0 for pictures of unequal size, so kinds with different padding
        // pass at once; for equal sizes more than 2% of the pixels have to differ.
        EXPECT_GT(testing::DifferentShare(SpriteArt::Draw("ui", a, "thing", size).image,
                                          SpriteArt::Draw("ui", b, "thing", size).image),
                  0.02)
            << static_cast<int>(a) << " vs " << static_cast<int>(b);
    }
}

TEST(SpriteArt, EveryKindDrawsAPictureWithDetail) {
    for (const Named& named : kFrames) {
        if (named.kind == Kind::Empty || named.kind == Kind::Solid) continue;  // flat on purpose
        const Art art = SpriteArt::Draw("sprites", named.kind, named.frame, {1.5f, 1.2f});
        // Counts distinct RGBA values, so blended edges and gradients count as detail while a flat
        // shape with hard edges would fall short.
        EXPECT_GT(testing::DistinctColors(art.image), 20u) << named.frame;
        // At least a twentieth of the picture has to be visible: in one of 100 by 80 pixels, more
        // than 400 of them.
        EXPECT_GT(art.image.CountVisible(), art.image.Width() * art.image.Height() / 20) << named.frame;
        // The size may come out larger than requested, since a picture can have padding around it,
        // but not smaller.
        EXPECT_GE(art.size.x, 1.5f) << named.frame;
        EXPECT_GE(art.size.y, 1.2f) << named.frame;
    }
}

TEST(SpriteArt, NoneIsEmptyAndQuadsAreSolidWhiteForTheTint) {
    EXPECT_EQ(SpriteArt::Draw("ui", Kind::Empty, "none", {1, 1}).image.CountVisible(), 0);
    for (const char* frame : {"block", "backdrop", "fullscreen"}) {
        const Art quad = SpriteArt::Draw("ui", Kind::Solid, frame, {2, 1});
        EXPECT_EQ(testing::DistinctColors(quad.image), 1u) << frame;
        // White leaves a multiplied tint unchanged, so the quad shows the tint's own colour.
        EXPECT_EQ(quad.image.At(0, 0), (Image::Pixel{255, 255, 255, 255})) << frame;
        EXPECT_FLOAT_EQ(quad.size.x, 2.0f) << frame;  // no room for glow around a quad
    }
    // Here the name does matter: "black" gives opaque black under the same Solid kind.
    EXPECT_EQ(SpriteArt::Draw("ui", Kind::Solid, "black", {1, 1}).image.At(0, 0),
              (Image::Pixel{0, 0, 0, 255}));
}

TEST(SpriteArt, SameRequestGivesTheSamePixels) {
    // Includes kinds whose variants come from a hash of the name, where a random source would show
    // up as a difference between two draws.
    const Named frames[] = {{"blood_1", Kind::Blood},
                            {"gib_head", Kind::Gib},
                            {"zz_unheard_of", Kind::Fallback},
                            {"3", Kind::Digit}};
    for (const Named& named : frames) {
        EXPECT_EQ(SpriteArt::Draw("enemyGrunt", named.kind, named.frame, {1, 1}).image,
                  SpriteArt::Draw("enemyGrunt", named.kind, named.frame, {1, 1}).image);
    }
}

TEST(SpriteArt, DigitsAreDistinctFromEachOther) {
    std::vector<Image> digits;
    for (const char* frame : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "dot"}) {
        digits.push_back(SpriteArt::Draw("timer", Kind::Digit, frame, {1.0f, 1.4f}).image);
    }
    // Compares each pair of the eleven glyphs once, 55 in all. They share a kind and a size, which
    // is all PictureSize goes by, so the share measures the shapes themselves.
    for (std::size_t i = 0; i < digits.size(); ++i) {
        for (std::size_t j = i + 1; j < digits.size(); ++j) {
            EXPECT_GT(testing::DifferentShare(digits[i], digits[j]), 0.03) << i << " vs " << j;
        }
    }
}

TEST(SpriteArt, NamesChangeWhatIsDrawn) {
    // Labels come from the name; variants of blood, gibs and unknown names from its hash.
    struct Pair {
        // Both names are drawn with this one kind, so only the name can make the pictures differ.
        Kind kind;
        const char *a, *b;
    };
    const Pair pairs[] = {{Kind::Button, "button_start", "button_scores"},
                          {Kind::Switch, "menu_options_on", "menu_options_off"},
                          {Kind::Title, "title_paused", "title_options"},
                          {Kind::Label, "label_sfx", "label_music"},
                          {Kind::Blood, "blood_1", "blood_2"},
                          {Kind::Fallback, "zz_one", "zz_two"},
                          {Kind::Icon, "icon_rocket", "icon_rapid"}};
    for (const Pair& pair : pairs) {
        // The default tolerance of 24 is for the sum over the four channels: a change of 6 in each
        // is not counted, 7 in each is.
        EXPECT_GT(testing::DifferentShare(SpriteArt::Draw("c", pair.kind, pair.a, {4, 1.4f}).image,
                                          SpriteArt::Draw("c", pair.kind, pair.b, {4, 1.4f}).image),
                  0.02)
            << pair.a << " vs " << pair.b;
    }
    // Gibs take their colour from their character's collection.
    EXPECT_NE(SpriteArt::Draw("grunt", Kind::Gib, "gib_head", {1, 1}).image,
              SpriteArt::Draw("chameleon", Kind::Gib, "gib_head", {1, 1}).image);
}

// The tilt warning's words come from the content, worded for the device; the icon draws none.
TEST(SpriteArt, TheTiltIconLeavesTheWordsToTheScreen) {
    const Image icon = SpriteArt::Draw("ui", Kind::TiltIcon, "tilt_warning", {7.0f, 7.0f}).image;
    std::size_t lit = 0;
    // Looks at the bottom three tenths alone: for a picture 100 pixels high, rows 70 to 99.
    for (int y = icon.Height() * 7 / 10; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            const Image::Pixel p = icon.Pixels()[static_cast<std::size_t>(y * icon.Width() + x)];
            // Lit means fairly opaque and bright: opaque white sums to 765 and counts, while a
            // dark backing of 60 per channel sums to 180 and does not. The condition as a whole
            // selects the 1 or 0.
            lit += p.a > 100 && p.r + p.g + p.b > 300 ? 1 : 0;
        }
    }
    EXPECT_EQ(lit, 0u);
}

TEST(SpriteArt, HugeFramesAreDrawnWithinTheTextureLimit) {
    const Art art = SpriteArt::Draw("fx", Kind::ArenaFloor, "arena_floor", {200.0f, 100.0f});
    EXPECT_LE(art.image.Width(), SpriteArt::kMaxSide);
    EXPECT_LE(art.image.Height(), SpriteArt::kMaxSide);
    // The limit lowers the pixel count, not the size in world units, so the frame still covers the
    // same area on screen.
    EXPECT_FLOAT_EQ(art.size.x, 200.0f);
}

// The renderer keeps atlas room for pictures before drawing them, by the size it is told.
TEST(SpriteArt, PictureSizeIsTheSizeOfWhatIsDrawn) {
    // PictureSize gets no name or collection, so the size in pixels has to follow from kind and
    // size alone. Too small an answer would leave too little atlas room for the drawn picture.
    auto expectSame = [](const Named& named, Vector2 size) {
        const Art art = SpriteArt::Draw("fx", named.kind, named.frame, size);
        const SpriteArt::Pixels pixels = SpriteArt::PictureSize(named.kind, size);
        EXPECT_EQ(pixels.width, art.image.Width()) << named.frame << " at " << size.x << " x " << size.y;
        EXPECT_EQ(pixels.height, art.image.Height()) << named.frame << " at " << size.x << " x " << size.y;
    };
    for (const Named& named : kFrames) {
        // The sizes are uneven on purpose, to bring out rounding; 0.01 units is so narrow that the
        // width comes close to nothing.
        for (const Vector2 size : {Vector2{1.3f, 0.7f}, Vector2{0.01f, 3.0f}}) expectSame(named, size);
    }
    // Frames too large for their density are drawn at a lower one, padded or not.
    for (const Named named :
         {Named{"splash", Kind::Splash}, Named{"blood_3", Kind::Blood}, Named{"none", Kind::Empty}})
        expectSame(named, {120.0f, 30.0f});
}

// Solid frames are made without a canvas; they must be what painting their colour gives.
TEST(SpriteArt, SolidFramesAreTheirColourPaintedOverNothing) {
    for (const char* frame : {"block", "black", "fullscreen"}) {
        const Art art = SpriteArt::Draw("ui", Kind::Solid, frame, {2.0f, 1.0f});
        // Takes its size from the drawn art, so the comparison is about the pixels and not about
        // the dimensions.
        Canvas canvas(art.image.Width(), art.image.Height(), SpriteArt::kPixelsPerUnit);
        // Compares as string_view because == on two char pointers would compare addresses instead
        // of text.
        canvas.Background(std::string_view(frame) == "black" ? Color::Black() : Palette::kWhite);
        EXPECT_TRUE(art.image == canvas.ToImage()) << frame;
    }
}

}  // namespace
}  // namespace twintilt
