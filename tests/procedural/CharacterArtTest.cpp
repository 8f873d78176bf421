/*
 * Checks the figures drawn for an art name, a clip and a time by comparing freshly drawn pictures
 * with each other, so no reference images are needed. Poses that should look different must differ
 * in a minimum share of the picture, and poses that should match are compared pixel by pixel. The
 * remaining tests cover how names map to kinds, how the target's clips map to health levels, and
 * how the requested size relates to the picture's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "backends/procedural/CharacterArt.h"
#include "backends/procedural/TargetFigure.h"
#include "procedural/ImageMetrics.h"

namespace twintilt {
namespace {

using Kind = CharacterArt::Kind;

// Leaves the pose's size empty and drops the size that comes back, for tests in which only the
// pixels matter.
Image Draw(std::string_view art, std::string_view clip, float time, float duration) {
    return CharacterArt::Draw({art, clip, time, duration, {}}).image;
}

TEST(CharacterArt, TheArtNameAloneChoosesTheFigure) {
    struct Case {
        const char* art;
        std::optional<Kind> kind;
    };
    // Names are matched exactly, including case: "grunt" is an enemy while "Grunt" has no kind.
    const Case cases[] = {
        {"button", Kind::Button},
        {"sign", Kind::Sign},
        {"menuPlayerCyan", Kind::MenuPlayer},
        {"target", Kind::Target},
        {"shooterMagenta", Kind::Shooter},
        {"grunt", Kind::Enemy},
        {"spinner", Kind::Enemy},
        {"tutorialEnemy1", std::nullopt},
        {"Grunt", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterArt::KindOf(c.art), c.kind) << c.art;
    for (const std::string_view art : CharacterArt::Names()) EXPECT_TRUE(CharacterArt::KindOf(art)) << art;
    // Each known art has a look of its own.
    for (const std::string_view a : CharacterArt::Names()) {
        for (const std::string_view b : CharacterArt::Names()) {
            // Takes each pair once and never compares an art with itself: of (a, b) and (b, a)
            // only the one in alphabetical order is drawn.
            if (a >= b) continue;
            // Both arts are asked for the same size, so the difference comes from the figures and
            // not from the poses' dimensions.
            const Art first = CharacterArt::Draw({a, "idle", 0.0f, 1.0f, {2.4f, 2.8f}});
            const Art second = CharacterArt::Draw({b, "idle", 0.0f, 1.0f, {2.4f, 2.8f}});
            EXPECT_GT(testing::DifferentShare(first.image, second.image), 0.02) << a << " vs " << b;
        }
    }
    // An art the game lacks shows a placeholder that names it.
    EXPECT_GT(testing::DifferentShare(Draw("lostArt", "idle", 0, 1), Draw("otherArt", "idle", 0, 1)), 0.02);
}

TEST(CharacterArt, ClipsAndTimeMoveTheFigure) {
    struct Pair {
        const char* art;
        const char* clipA;
        float timeA;
        const char* clipB;
        float timeB;
    };
    const Pair pairs[] = {
        {"shooterCyan", "idle", 0.0f, "idle", 0.3f},       // breathing
        {"shooterCyan", "idle", 0.0f, "shot", 0.0f},       // recoil and flash
        {"shooterMagenta", "idle", 0.0f, "block", 0.22f},  // shield up
        {"menuPlayerCyan", "idle", 0.0f, "drink", 1.0f},   // can raised
        {"grunt", "idle", 0.0f, "shot", 0.02f},
        {"spinner", "idle", 0.0f, "idle", 0.2f},  // the spinner turns
        {"button", "idle", 0.0f, "push", 0.1f},
        {"button", "idle", 0.0f, "off", 0.0f},
        {"sign", "gyroUp", 0.6f, "tiltRight", 0.6f},
        {"sign", "shotBullet", 0.3f, "welldone", 0.3f},
    };
    for (const Pair& p : pairs) {
        // With a duration of 1.2 s, the signs' time of 0.6 s is halfway through the clip.
        const Image a = Draw(p.art, p.clipA, p.timeA, 1.2f);
        const Image b = Draw(p.art, p.clipB, p.timeB, 1.2f);
        // The bar is 0.4 %, a fifth of the 2 % asked between different arts, because here the same
        // figure only changes its pose.
        EXPECT_GT(testing::DifferentShare(a, b), 0.004) << p.art << " " << p.clipA << " vs " << p.clipB;
        // Two pictures could also differ if one of them were blank; more than 20 colours rules
        // that out for the first.
        EXPECT_GT(testing::DistinctColors(a), 20u) << p.art;
    }
}

TEST(CharacterArt, TheTargetShowsItsHealthLevel) {
    // The digit at the end of the clip name carries the health level, 3 being full.
    const Image full = Draw("target", "idle3", 0.0f, 1.2f);
    const Image two = Draw("target", "idle2", 0.0f, 1.2f);
    const Image one = Draw("target", "idle1", 0.0f, 1.2f);
    EXPECT_GT(testing::DifferentShare(full, two), 0.02);
    EXPECT_GT(testing::DifferentShare(two, one), 0.02);
    // A hit drops a level halfway through, a heal raises one.
    EXPECT_EQ(TargetFigure::LevelShown("hit3", 0.25f), 3);
    // Three quarters through, the change has happened: hit3 shows 3 - 1 = 2 and heal2 shows 2 + 1
    // = 3.
    EXPECT_EQ(TargetFigure::LevelShown("hit3", 0.75f), 2);
    EXPECT_EQ(TargetFigure::LevelShown("heal2", 0.75f), 3);
    // A clip name without a digit counts as full health.
    EXPECT_EQ(TargetFigure::LevelShown("idle", 0.5f), TargetFigure::kFullHealth);
}

// The sign's words come from the content, worded for the device, and lie over the sign's right
// half; the picture must leave that half the same for every lesson, or two captions would show.
TEST(CharacterArt, PicturedSignsLeaveTheirRightHalfToTheCaption) {
    const Image roll = Draw("sign", "gyroUp", 0.6f, 1.2f);
    for (const char* clip : {"tiltRight", "shotBullet", "block"}) {
        const Image other = Draw("sign", clip, 0.6f, 1.2f);
        // The loop below uses one index for both pictures, so a different size would pair the
        // wrong pixels or read past the end. ASSERT stops the test before that.
        ASSERT_EQ(other.Width(), roll.Width());
        ASSERT_EQ(other.Height(), roll.Height());
        std::size_t different = 0;
        for (int y = 0; y < roll.Height(); ++y) {
            // Pixels lie row by row, so a picture 200 wide is compared from x = 100 on, and the
            // pixel at (100, 2) has index 2 * 200 + 100 = 500.
            for (int x = roll.Width() / 2; x < roll.Width(); ++x) {
                const auto i = static_cast<std::size_t>(y * roll.Width() + x);
                const Image::Pixel p = roll.Pixels()[i], q = other.Pixels()[i];
                // The differences of the three colour channels are summed and tolerated up to 24:
                // 8 + 8 + 8 passes, 8 + 8 + 9 counts as different. Alpha is not compared.
                different += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
            }
        }
        EXPECT_EQ(different, 0u) << clip;
    }
}

TEST(CharacterArt, FiguresFillTheSizeThePoseAsksFor) {
    const Art small = CharacterArt::Draw({"grunt", "idle", 0.0f, 1.0f, {2.0f, 2.4f}});
    const Art large = CharacterArt::Draw({"brute", "idle", 0.0f, 1.0f, {2.6f, 3.0f}});
    EXPECT_GT(small.size.x, 2.0f);  // room for glow around the frame
    EXPECT_LT(small.size.x, 3.2f);
    // The requested heights differ by 3.0 - 2.4 = 0.6; the bar of 0.55 leaves a little slack for
    // the room around each figure.
    EXPECT_GT(large.size.y - small.size.y, 0.55f);
    for (const Art* art : {&small, &large}) {
        // Pictures have whole pixels while sizes are fractions of units, hence the tolerance of
        // one pixel.
        EXPECT_NEAR(art->image.Height(), art->size.y * CharacterArt::kPixelsPerUnit, 1.0);
        EXPECT_NEAR(art->image.Width(), art->size.x * CharacterArt::kPixelsPerUnit, 1.0);
    }
}

TEST(CharacterArt, SamePoseGivesTheSamePixels) {
    // Equality here is exact, so nothing random and nothing remembered from an earlier draw may
    // influence a picture.
    EXPECT_EQ(Draw("chameleon", "idle", 0.4f, 1.2f), Draw("chameleon", "idle", 0.4f, 1.2f));
    // Without a known duration the clip loops each second.
    EXPECT_EQ(Draw("shooterCyan", "idle", 0.25f, 0.0f), Draw("shooterCyan", "idle", 1.25f, 0.0f));
}

}  // namespace
}  // namespace twintilt
