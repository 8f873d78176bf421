/*
 * These tests check which whole pixels a set of quads hides, and what part of the screen is left
 * open. Quads go in through AddQuad, or CoverAll takes everything, and then Covers answers for a
 * tile of pixels and OpenBand for a whole screen. What was added stays until Clear, so the table
 * tests build a fresh ScreenCover for each case.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "backends/gles2/ScreenCover.h"

namespace twintilt {
namespace {

std::array<Vector2, 4> Rect(float left, float bottom, float right, float top) {
    return {Vector2{left, bottom}, Vector2{right, bottom}, Vector2{right, top}, Vector2{left, top}};
}

TEST(ScreenCover, CoversThePixelsWhoseCentresLieInsideARectangleAlongTheAxes) {
    struct Case {
        const char* what;
        std::array<Vector2, 4> quad;
        // The tile is half-open: 10 to 20 means pixels 10 up to 19, so x1 and y1 are not part of
        // it.
        int x0, y0, x1, y1;
        bool covered;
    };
    // A pixel counts by its centre. A left edge at 10.4 still takes pixel 10, centre 10.5, while
    // 10.6 loses it and the cover starts at 11. The turned quad holds the tile from 14 to 16 well
    // inside it and still gives false, as its sides do not run along the axes.
    for (const Case& c : {
             Case{"whole pixels", Rect(10, 5, 20, 15), 10, 5, 20, 15, true},
             Case{"a pixel more to the left", Rect(10, 5, 20, 15), 9, 5, 20, 15, false},
             Case{"a pixel more at the top", Rect(10, 5, 20, 15), 10, 5, 20, 16, false},
             Case{"edges past the outer centres", Rect(10.4f, 5, 20.6f, 15), 10, 5, 21, 15, true},
             Case{"an edge short of a centre", Rect(10.6f, 5, 20, 15), 10, 5, 20, 15, false},
             Case{"but the pixels after it", Rect(10.6f, 5, 20, 15), 11, 5, 20, 15, true},
             Case{"corners in another order", {Vector2{20, 15}, {10, 15}, {10, 5}, {20, 5}}, 10, 5, 20, 15, true},
             Case{"a turned quad", {Vector2{15, 0}, {30, 15}, {15, 30}, {0, 15}}, 14, 14, 16, 16, false},
             Case{"thinner than a pixel", Rect(10.2f, 5, 10.4f, 15), 10, 5, 11, 15, false},
         }) {
        ScreenCover cover;
        cover.AddQuad(c.quad);
        EXPECT_EQ(cover.Covers(c.x0, c.y0, c.x1, c.y1), c.covered) << c.what;
    }
}

TEST(ScreenCover, ATileMustLieInOneQuadAndCoverAllTakesEverythingUntilCleared) {
    ScreenCover cover;
    cover.AddQuad(Rect(0, 0, 16, 16));
    cover.AddQuad(Rect(16, 0, 32, 16));
    EXPECT_TRUE(cover.Covers(16, 0, 32, 16));
    EXPECT_FALSE(cover.Covers(8, 0, 24, 16)) << "split between two quads counts as not covered";
    cover.CoverAll();
    EXPECT_TRUE(cover.Covers(-100, -100, 5000, 5000));
    cover.Clear();
    EXPECT_FALSE(cover.Covers(0, 0, 16, 16));
}

TEST(ScreenCover, TheOpenBandIsWhatEdgeToEdgeBarsLeave) {
    struct Case {
        const char* what;
        std::vector<std::array<Vector2, 4>> quads;
        bool all;
        ScreenCover::Rect band;
    };
    // Bars may reach past the 100 by 50 screen, as the one from -5 to 105 does. The stacked bars
    // show that order must not matter: the bar from 8 to 12 touches no edge until the one from 0
    // to 8 is there, yet the band starts at 12. An empty Rect stands for nothing left open.
    const std::vector<Case> cases{
        {"nothing covered", {}, false, {0, 0, 100, 50}},
        {"bars above and below", {Rect(0, 0, 100, 8), Rect(-5, 42, 105, 60)}, false, {0, 8, 100, 42}},
        {"bars at the sides", {Rect(0, 0, 10, 50), Rect(90, 0, 100, 50)}, false, {10, 0, 90, 50}},
        {"a bar short of an edge leaves all", {Rect(1, 0, 100, 8)}, false, {0, 0, 100, 50}},
        {"a block in the middle leaves all", {Rect(0, 20, 100, 30)}, false, {0, 0, 100, 50}},
        {"stacked bars, the outer one last", {Rect(0, 8, 100, 12), Rect(0, 0, 100, 8)}, false, {0, 12, 100, 50}},
        {"bars meeting", {Rect(0, 0, 100, 30), Rect(0, 30, 100, 50)}, false, {}},
        {"a camera clearing over it", {}, true, {}},
    };
    for (const Case& c : cases) {
        ScreenCover cover;
        for (const auto& quad : c.quads) cover.AddQuad(quad);
        if (c.all) cover.CoverAll();
        EXPECT_TRUE(cover.OpenBand(100, 50) == c.band) << c.what;
    }
}

}  // namespace
}  // namespace twintilt
