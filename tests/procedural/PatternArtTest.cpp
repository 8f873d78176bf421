#include <gtest/gtest.h>

#include "backends/procedural/PatternArt.h"

namespace twintilt {
namespace {

TEST(PatternArt, GaugeFillsLeftToRightInsideItsBar) {
    const Image gauge = PatternArt::GaugeFill(128, 32);
    for (int x = 1; x < 128; ++x)
        EXPECT_GT(PatternArt::OrderAt(gauge, x, 16), PatternArt::OrderAt(gauge, x - 1, 16));
    EXPECT_LT(PatternArt::OrderAt(gauge, 127, 16), 1.0f);  // a cut-off of 1 shows the whole bar
    EXPECT_EQ(gauge.At(64, 16).a, 255);                    // inside the bar
    EXPECT_EQ(gauge.At(64, 0).a, 0);                       // above it
    EXPECT_EQ(gauge.At(0, 0).a, 0);                        // the rounded end leaves the corner out
}

TEST(PatternArt, SpiralStartsAtTheCentreAndEndsAtTheCorners) {
    const Image spiral = PatternArt::Spiral(64);
    EXPECT_LT(PatternArt::OrderAt(spiral, 32, 32), 0.35f);
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
        EXPECT_GT(PatternArt::OrderAt(spiral, x, y), 0.7f);
        EXPECT_LT(PatternArt::OrderAt(spiral, x, y), 1.0f);
    }
    // Along a ray the order rises steadily outwards, and around the centre it rises with the
    // angle: the front is a spiral.
    EXPECT_LT(PatternArt::OrderAt(spiral, 40, 32), PatternArt::OrderAt(spiral, 50, 32));
    EXPECT_LT(PatternArt::OrderAt(spiral, 50, 32), PatternArt::OrderAt(spiral, 60, 32));
    EXPECT_LT(PatternArt::OrderAt(spiral, 45, 36), PatternArt::OrderAt(spiral, 36, 45));
}

}  // namespace
}  // namespace twintilt
