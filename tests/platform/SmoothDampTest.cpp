/*
 * Checks single smoothing steps against hand-worked numbers, whole runs against their target, and
 * the cases where a time is zero. The velocity argument is updated in place, so a motion is a
 * chain of calls that share one velocity variable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/SmoothDamp.h"

namespace twintilt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SmoothDampTest, OneStepMatchesTheCriticallyDampedFormula) {
    float velocity = 0.0f;
    const float result = SmoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f);
    // omega 2, x 0.2: decay 1 / 1.22108; temp -0.2.
    EXPECT_NEAR(result, 1.0f - 1.2f / 1.22108f, 1e-5f);
    // The new velocity is (0 - omega * temp) * decay, where -2 * -0.2 gives the 0.4.
    EXPECT_NEAR(velocity, 0.4f / 1.22108f, 1e-5f);
}

TEST(SmoothDampTest, ApproachesTheTargetWithoutOvershootFromEitherSide) {
    struct Case {
        float from;
        float to;
        float smoothTime;
    };
    const Case cases[] = {{0, 10, 0.3f}, {10, -4, 0.3f}, {1, 1.5f, 0.05f}, {-2, 3, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " over " << c.smoothTime);
        float current = c.from;
        float velocity = 0.0f;
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        // 600 frames are 10 s, ten times the longest smooth time in the table.
        for (int i = 0; i < 600; ++i) {
            const float next = SmoothDamp(current, c.to, velocity, c.smoothTime, kFrame);
            // The factor turns a falling step positive (10 -> -4 has direction -1), so the same
            // two checks serve both sides.
            ASSERT_GE((next - current) * direction, 0.0f) << "step " << i;
            ASSERT_LE((next - c.to) * direction, 0.0f) << "step " << i;
            current = next;
        }
        EXPECT_NEAR(current, c.to, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(SmoothDampTest, CarriedVelocityKeepsTheMotionGoing) {
    float carried = 0.0f;
    float current = SmoothDamp(0.0f, 10.0f, carried, 0.5f, kFrame);
    float fresh = 0.0f;
    const float withVelocity = SmoothDamp(current, 10.0f, carried, 0.5f, kFrame);
    const float fromRest = SmoothDamp(current, 10.0f, fresh, 0.5f, kFrame);
    EXPECT_GT(withVelocity, fromRest);

    // A target reached while moving is held: no rebound, the motion stops there.
    float velocity = 5.0f;
    // The formula alone would land near 10.005, past the target, so this step needs the clamp.
    current = SmoothDamp(9.9f, 10.0f, velocity, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(current, 10.0f);
    EXPECT_FLOAT_EQ(velocity, 0.0f);
}

TEST(SmoothDampTest, DegenerateTimesStayFinite) {
    float velocity = 0.0f;
    // A zero smooth time is clamped to a tiny one: there almost at once.
    EXPECT_NEAR(SmoothDamp(0.0f, 1.0f, velocity, 0.0f, kFrame), 1.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(velocity));
    velocity = 2.0f;
    // Already at the target with no time passing: a velocity taken as distance over time would be
    // 0 / 0 here.
    EXPECT_FLOAT_EQ(SmoothDamp(3.0f, 3.0f, velocity, 0.2f, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(velocity));
    velocity = 2.0f;
    EXPECT_FLOAT_EQ(SmoothDamp(0.0f, 3.0f, velocity, 0.2f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(velocity, 2.0f);
}

}  // namespace
}  // namespace twintilt
