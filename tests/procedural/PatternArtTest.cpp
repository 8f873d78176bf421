#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    // Outwards the disc grows steadily; round the centre the arms make the front swirl.
    EXPECT_LT(PatternArt::OrderAt(spiral, 40, 32), PatternArt::OrderAt(spiral, 50, 32));
    EXPECT_LT(PatternArt::OrderAt(spiral, 50, 32), PatternArt::OrderAt(spiral, 60, 32));
    float lowest = 1.0f, highest = 0.0f;
    for (int step = 0; step < 36; ++step) {
        const float a = static_cast<float>(step) * 0.1745f;
        const float order =
            PatternArt::OrderAt(spiral, 32 + static_cast<int>(std::lround(16.0f * std::cos(a))),
                                32 + static_cast<int>(std::lround(16.0f * std::sin(a))));
        lowest = std::min(lowest, order);
        highest = std::max(highest, order);
    }
    EXPECT_GT(highest - lowest, 0.1f);
}

TEST(PatternArt, TheSpiralsOrderHasNoSeam) {
    // A jump between neighbours shows on screen as a line where the front leaps ahead.
    const Image spiral = PatternArt::Spiral(256);
    float steepest = 0.0f;
    for (int y = 1; y < 256; ++y) {
        for (int x = 1; x < 256; ++x) {
            const float here = PatternArt::OrderAt(spiral, x, y);
            steepest = std::max({steepest, std::abs(here - PatternArt::OrderAt(spiral, x - 1, y)),
                                 std::abs(here - PatternArt::OrderAt(spiral, x, y - 1))});
        }
    }
    EXPECT_LT(steepest, 0.02f);
}

}  // namespace
}  // namespace twintilt
