/*
 * These tests check how rectangles are placed in rows on square pages of a fixed side. One test
 * follows a short sequence spot by spot, and the other places many random sizes and compares each
 * with all before it. Each Place depends on the ones before, so the order of the calls is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "backends/gles2/ShelfPacker.h"

namespace twintilt {
namespace {

TEST(ShelfPacker, FillsRowsLeftToRightThenDownThenOpensAPage) {
    ShelfPacker packer(10);
    struct Case {
        int width, height;
        int page, x, y;
    };
    // The first two take 8 of 10 columns, so a third of width 4 opens a row at y 3. The 6 wide one
    // then fills that row exactly, 4 + 6 = 10.
    for (const Case& c : {Case{4, 3, 0, 0, 0}, Case{4, 2, 0, 4, 0},
                          Case{4, 5, 0, 0, 3},  // no room left in the first row, which is 3 high
                          Case{6, 5, 0, 4, 3}, Case{1, 3, 1, 0, 0},  // 8 + 3 rows do not fit a page of 10
                          Case{10, 10, 2, 0, 0}}) {
        const auto spot = packer.Place(c.width, c.height);
        ASSERT_TRUE(spot) << c.width << "x" << c.height;
        EXPECT_EQ(spot->page, c.page) << c.width << "x" << c.height;
        EXPECT_EQ(spot->x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(spot->y, c.y) << c.width << "x" << c.height;
    }
    EXPECT_EQ(packer.Pages(), 3);
    // A side longer than the page or a zero width gets no spot.
    EXPECT_FALSE(packer.Place(11, 1));
    EXPECT_FALSE(packer.Place(1, 11));
    EXPECT_FALSE(packer.Place(0, 4));
}

TEST(ShelfPacker, PlacedRectanglesStayOnTheirPageAndNeverOverlap) {
    struct Placed {
        ShelfPacker::Spot spot;
        int width, height;
    };
    ShelfPacker packer(64);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 40);
    std::vector<Placed> placed;
    for (int i = 0; i < 300; ++i) {
        const int w = side(random), h = side(random);
        const auto spot = packer.Place(w, h);
        // Sides go up to 40 and a page is 64, so each rectangle must find a spot, if need be on a
        // new page.
        ASSERT_TRUE(spot);
        EXPECT_LE(spot->x + w, 64);
        EXPECT_LE(spot->y + h, 64);
        for (const Placed& other : placed) {
            // Touching is allowed: one may start at the very column or row where the other ends.
            const bool apart = other.spot.page != spot->page || other.spot.x + other.width <= spot->x ||
                               spot->x + w <= other.spot.x || other.spot.y + other.height <= spot->y ||
                               spot->y + h <= other.spot.y;
            ASSERT_TRUE(apart) << "rectangle " << i << " overlaps an earlier one";
        }
        placed.push_back({*spot, w, h});
    }
}

}  // namespace
}  // namespace twintilt
