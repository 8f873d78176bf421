#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/procedural/CharacterArt.h"
#include "backends/procedural/TargetFigure.h"
#include "procedural/ImageMetrics.h"

namespace twintilt {
namespace {

using Kind = CharacterArt::Kind;

Image Draw(std::string_view skeleton, std::string_view label, std::string_view clip, float time,
           float duration) {
    return CharacterArt::Draw({skeleton, label, clip, time, duration, {}}).image;
}

TEST(CharacterArt, ReadsTheFigureFromModelObjectAndClip) {
    struct Case {
        const char* skeleton;
        const char* label;
        const char* clip;
        Kind kind;
    };
    const Case cases[] = {
        {"button", "startButton", "idle", Kind::Button},
        {"uiButtons", "", "push", Kind::Button},
        {"tutorialSigns", "firstSpinSign", "gyroUp", Kind::Sign},
        {"signs", "", "block", Kind::Sign},
        {"menuPlayer", "", "idle", Kind::MenuPlayer},
        {"player", "p", "drink", Kind::MenuPlayer},
        {"target", "", "idle3", Kind::Target},
        {"core", "", "hit2", Kind::Target},
        {"enemyTeleport", "", "idle", Kind::Enemy},
        {"brute", "", "shot", Kind::Enemy},
        {"shooter", "playerOne", "block", Kind::Shooter},
        {"model", "", "welldone", Kind::Sign},
        {"model", "", "block", Kind::Generic},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterArt::Classify(c.skeleton, c.label, c.clip), c.kind)
            << c.skeleton << "/" << c.label << "/" << c.clip;
    }
}

TEST(CharacterArt, ClipsAndTimeMoveTheFigure) {
    struct Pair {
        const char* skeleton;
        const char* clipA;
        float timeA;
        const char* clipB;
        float timeB;
    };
    const Pair pairs[] = {
        {"shooter", "idle", 0.0f, "idle", 0.3f},      // breathing
        {"shooter", "idle", 0.0f, "shot", 0.0f},      // recoil and flash
        {"shooter", "idle", 0.0f, "block", 0.22f},    // shield up
        {"menuPlayer", "idle", 0.0f, "drink", 1.0f},  // can raised
        {"enemyGrunt", "idle", 0.0f, "shot", 0.02f},
        {"enemySpin", "idle", 0.0f, "idle", 0.2f},  // the spinner turns
        {"button", "idle", 0.0f, "push", 0.1f},
        {"button", "idle", 0.0f, "off", 0.0f},
        {"tutorialSign", "gyroUp", 0.6f, "tiltRight", 0.6f},
        {"tutorialSign", "shotBullet", 0.3f, "welldone", 0.3f},
    };
    for (const Pair& p : pairs) {
        const Image a = Draw(p.skeleton, "", p.clipA, p.timeA, 1.2f);
        const Image b = Draw(p.skeleton, "", p.clipB, p.timeB, 1.2f);
        EXPECT_GT(testing::DifferentShare(a, b), 0.004) << p.skeleton << " " << p.clipA << " vs " << p.clipB;
        EXPECT_GT(testing::DistinctColors(a), 20u) << p.skeleton;
    }
}

TEST(CharacterArt, TheTargetShowsItsHealthLevel) {
    const Image full = Draw("target", "", "idle3", 0.0f, 1.2f);
    const Image two = Draw("target", "", "idle2", 0.0f, 1.2f);
    const Image one = Draw("target", "", "idle1", 0.0f, 1.2f);
    EXPECT_GT(testing::DifferentShare(full, two), 0.02);
    EXPECT_GT(testing::DifferentShare(two, one), 0.02);
    // A hit drops a level halfway through, a heal raises one.
    EXPECT_EQ(TargetFigure::LevelShown("hit3", 0.25f), 3);
    EXPECT_EQ(TargetFigure::LevelShown("hit3", 0.75f), 2);
    EXPECT_EQ(TargetFigure::LevelShown("heal2", 0.75f), 3);
    EXPECT_EQ(TargetFigure::LevelShown("idle", 0.5f), TargetFigure::kFullHealth);
}

TEST(CharacterArt, ButtonModelsNamedForTheirButtonCarryTheLabel) {
    EXPECT_GT(
        testing::DifferentShare(Draw("startButton", "", "idle", 0, 1), Draw("retryButton", "", "idle", 0, 1)),
        0.02);
    // A shared plate model shows no label, whatever its object is called (a label sprite sits on it).
    EXPECT_EQ(Draw("button", "back", "idle", 0, 1), Draw("button", "options", "idle", 0, 1));
    EXPECT_LT(CharacterArt::Size(Kind::Button, "pauseButton").x,
              CharacterArt::Size(Kind::Button, "button").x);
    // Signs without a picture for their clip show their object's name.
    EXPECT_GT(testing::DifferentShare(Draw("sign", "tutorialSign", "unknown", 0, 1),
                                      Draw("sign", "otherSign", "unknown", 0, 1)),
              0.02);
}

// The sign's words come from the content, worded for the device, and lie over the sign's right
// half; the picture must leave that half the same for every lesson, or two captions would show.
TEST(CharacterArt, PicturedSignsLeaveTheirRightHalfToTheCaption) {
    const Image roll = Draw("tutorialSign", "", "gyroUp", 0.6f, 1.2f);
    for (const char* clip : {"tiltRight", "shotBullet", "block"}) {
        const Image other = Draw("tutorialSign", "", clip, 0.6f, 1.2f);
        ASSERT_EQ(other.Width(), roll.Width());
        ASSERT_EQ(other.Height(), roll.Height());
        std::size_t different = 0;
        for (int y = 0; y < roll.Height(); ++y) {
            for (int x = roll.Width() / 2; x < roll.Width(); ++x) {
                const auto i = static_cast<std::size_t>(y * roll.Width() + x);
                const Image::Pixel p = roll.Pixels()[i], q = other.Pixels()[i];
                different += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
            }
        }
        EXPECT_EQ(different, 0u) << clip;
    }
}

TEST(CharacterArt, FiguresFillTheSizeThePoseAsksFor) {
    const Art small = CharacterArt::Draw({"grunt", "", "idle", 0.0f, 1.0f, {2.0f, 2.4f}});
    const Art large = CharacterArt::Draw({"brute", "", "idle", 0.0f, 1.0f, {2.6f, 3.0f}});
    EXPECT_GT(small.size.x, 2.0f);  // room for glow around the frame
    EXPECT_LT(small.size.x, 3.2f);
    EXPECT_GT(large.size.y - small.size.y, 0.55f);
    for (const Art* art : {&small, &large}) {
        EXPECT_NEAR(art->image.Height(), art->size.y * CharacterArt::kPixelsPerUnit, 1.0);
        EXPECT_NEAR(art->image.Width(), art->size.x * CharacterArt::kPixelsPerUnit, 1.0);
    }
}

TEST(CharacterArt, SamePoseGivesTheSamePixels) {
    EXPECT_EQ(Draw("enemyCamouflage", "e", "idle", 0.4f, 1.2f),
              Draw("enemyCamouflage", "e", "idle", 0.4f, 1.2f));
    // Without a known duration the clip loops each second.
    EXPECT_EQ(Draw("shooter", "", "idle", 0.25f, 0.0f), Draw("shooter", "", "idle", 1.25f, 0.0f));
}

}  // namespace
}  // namespace twintilt
