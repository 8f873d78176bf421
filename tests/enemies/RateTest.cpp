/*
 * Checks a rate that follows an opening curve once and then loops an end curve, with an optional
 * random spread around the value. Make() builds the component from the two curves and a range, and
 * the tests read it back through Evaluate() at chosen times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/Rate.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

class RateTest : public ::testing::Test {
protected:
    // The fields are set before the step, so the component has them when it first runs; a negative
    // range has become 0 by the time this returns.
    Rate& Make(Curve intro, Curve end, float randomRange) {
        Rate& rate = world.Create("rate").AddComponent<Rate>();
        rate.introCurve = std::move(intro);
        rate.endCurve = std::move(end);
        rate.randomRange = randomRange;
        world.Step();
        return rate;
    }

    testing::TestWorld world;
};

TEST_F(RateTest, EndCurveRepeatsAfterTheOpening) {
    // The end curve returns its own time, so a result shows the position in the loop: 75 - 60 = 15
    // wraps to 5, and 127.5 - 60 = 67.5 wraps to 7.5.
    Rate& rate = Make(Curve::Linear({{0, 100}, {60, 160}}), Curve::Linear({{0, 0}, {10, 10}}), 0.0f);
    EXPECT_FLOAT_EQ(rate.IntroTotalTime(), 60.0f);
    EXPECT_FLOAT_EQ(rate.EndTotalTime(), 10.0f);

    EXPECT_FLOAT_EQ(rate.Evaluate(30.0f), 130.0f);
    EXPECT_FLOAT_EQ(rate.Evaluate(60.0f), 160.0f) << "the opening includes its last key";
    EXPECT_NEAR(rate.Evaluate(75.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(rate.Evaluate(127.5f), 7.5f, 1e-4f);
    EXPECT_FLOAT_EQ(rate.GetCurrentEndTime(20.0f), 0.0f);
}

TEST_F(RateTest, SpreadStaysWithinTheRangeAndNeverBelowZero) {
    Rate& rate = Make(Curve::Linear({{0, 0.2f}, {10, 0.2f}}), Curve::Linear({{0, 2}, {10, 2}}), 0.3f);
    // Both start outside the expected extremes, so the first draw replaces them.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const float v = rate.Evaluate(5.0f);  // spread is min(0.3, 0.2)
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 0.4f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.35f);

    // Time 15 is 5 s into the end curve, whose value 2 exceeds the range, so the full 0.3 applies
    // on both sides.
    for (int i = 0; i < 200; ++i) {
        const float v = rate.Evaluate(15.0f);
        ASSERT_GE(v, 1.7f);
        ASSERT_LE(v, 2.3f);
    }
}

TEST_F(RateTest, NegativeRangeMeansNoSpreadAndEmptyCurvesHaveNoLength) {
    Rate& rate = Make(Curve(), Curve::Linear({{0, 3}}), -1.0f);
    EXPECT_FLOAT_EQ(rate.randomRange, 0.0f);
    EXPECT_FLOAT_EQ(rate.IntroTotalTime(), 0.0f);
    EXPECT_FLOAT_EQ(rate.Evaluate(0.0f), 0.0f) << "time 0 is still the (empty) opening";
    // An end curve of no length cannot repeat; it is read at its start instead of giving NaN.
    const float later = rate.Evaluate(42.0f);
    EXPECT_FALSE(std::isnan(later));
    EXPECT_FLOAT_EQ(later, 3.0f);
}

}  // namespace
}  // namespace twintilt
