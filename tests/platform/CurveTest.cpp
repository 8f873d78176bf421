#include <gtest/gtest.h>

#include "platform/Curve.h"

namespace twintilt {
namespace {

struct Sample {
    float time;
    float value;
};

void ExpectSamples(const Curve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << "at " << s.time;
}

TEST(CurveTest, HermiteUsesOutTangentOfTheLeftKeyAndInTangentOfTheRightScaledBySegmentLength) {
    // Segment [0, 2]: tangents 2 and -2 in value per second make a hump of height 1 at t = 1.
    // Segment [2, 3]: flat ends, so the smooth step from 0 to 3.
    const Curve curve({{0, 0, 5, 2}, {2, 0, -2, 0}, {3, 3, 0, 9}});
    ExpectSamples(
        curve,
        {{0, 0}, {0.5f, 0.75f}, {1, 1}, {1.5f, 0.75f}, {2, 0}, {2.25f, 3 * 0.15625f}, {2.5f, 1.5f}, {3, 3}});
    // Slope at the start follows the out tangent, not the in tangent of 5.
    EXPECT_NEAR(curve.Evaluate(0.001f) / 0.001f, 2.0f, 0.01f);
}

TEST(CurveTest, OutsideTheKeysTheEndValuesHold) {
    const Curve curve({{1, 4, 0, 3}, {2, 6, 3, 0}});
    ExpectSamples(curve, {{-100, 4}, {0.99f, 4}, {2.01f, 6}, {1e6f, 6}});
}

TEST(CurveTest, KeyCountAndLastKeyTimeIncludingSingleAndEmptyCurves) {
    struct Case {
        const char* name;
        Curve curve;
        int length;
        float lastKeyTime;
        float anyValue;
    };
    const Case cases[] = {
        {"empty", Curve(), 0, 0.0f, 0.0f},
        {"single key", Curve({{0.5f, 7, 1, 1}}), 1, 0.5f, 7.0f},
        {"three keys", Curve({{0, 1, 0, 0}, {1, 1, 0, 0}, {2.5f, 1, 0, 0}}), 3, 2.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve.length(), c.length);
        EXPECT_FLOAT_EQ(c.curve.LastKeyTime(), c.lastKeyTime);
        for (float t : {-1.0f, 0.0f, 0.5f, 1.7f, 9.0f}) EXPECT_FLOAT_EQ(c.curve.Evaluate(t), c.anyValue);
    }
}

TEST(CurveTest, LinearCurveIsStraightBetweenItsPoints) {
    const Curve curve = Curve::Linear({{0, 0}, {1, 2}, {3, 2}, {4, -2}});
    ExpectSamples(curve, {{0.25f, 0.5f}, {0.5f, 1}, {1, 2}, {2, 2}, {3.5f, 0}, {3.75f, -1}, {5, -2}});
    // End keys carry their segment's slope on both sides, for content that reads the tangents.
    EXPECT_FLOAT_EQ(curve.Keys().front().inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.Keys().back().outTangent, -4.0f);
    EXPECT_FLOAT_EQ(Curve::Linear({{1, 3}}).Evaluate(0), 3.0f);
}

}  // namespace
}  // namespace twintilt

namespace twintilt {
namespace {

// Caps are compared unrounded, so a flat stretch must give its value exactly, not a hair above.
TEST(CurveTest, FlatSegmentIsExact) {
    const Curve flat = Curve::Linear({{0.0f, 3.0f}, {30.0f, 3.0f}, {60.0f, 4.7f}});
    for (float t = 0.0f; t <= 30.0f; t += 0.37f) EXPECT_EQ(flat.Evaluate(t), 3.0f) << t;
}

}  // namespace
}  // namespace twintilt
