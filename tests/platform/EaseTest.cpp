/*
 * Compares Evaluate with hand-worked values at points inside the range, then checks the two ends
 * and the custom curve. The tables hold the fixed easings; Custom is tested apart because it takes
 * its shape from the curve passed in.
 */
#include <gtest/gtest.h>

#include "platform/Curve.h"
#include "platform/Ease.h"

namespace twintilt {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;  // worked out by hand from the standard formula
};

TEST(EaseTest, EachEasingFollowsItsStandardFormula) {
    // For example, InOutExpo at 0.25 is 2^(20 * 0.25 - 10) / 2 = 2^-5 / 2 = 0.015625, and at 0.75
    // it mirrors to 1 - 0.015625. InBounce is OutBounce turned round: at 0.2 it gives 1 -
    // OutBounce(0.8) = 1 - 0.94 = 0.06.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.25f, 0.578125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        // One point on each of the four bounce arcs.
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.05f, 0.01546875f},
        {Ease::InBounce, 0.2f, 0.06f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBounce, 0.8f, 0.6975f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryEasingRunsFromZeroToOne) {
    // The bare InOutExpo formula gives 2^-10 / 2, about 0.0005, at 0, far outside this tolerance,
    // so the ends need exact values.
    for (const Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InCubic, Ease::OutCubic,
                            Ease::InOutExpo, Ease::InBounce, Ease::OutBounce}) {
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f) << "ease " << static_cast<int>(ease);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f) << "ease " << static_cast<int>(ease);
    }
}

TEST(EaseTest, CustomReadsTheCurveAndIsLinearWithoutOne) {
    // Rises and falls back to 0, which shows that a custom curve need not end at 1.
    const Curve hump = Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    EXPECT_NEAR(Evaluate(Ease::Custom, 0.25f, &hump), 0.5f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::Custom, 0.5f, &hump), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::Custom, 0.75f, &hump), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Custom, 0.3f), 0.3f);
}

}  // namespace
}  // namespace twintilt
