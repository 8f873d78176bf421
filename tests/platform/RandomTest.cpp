/*
 * Checks the random generator's fixed sequences, the limits of its integer and float ranges, and
 * how evenly it draws. Fixed seeds make every run draw the same numbers, so even the statistical
 * checks give the same result each time. Integer ranges leave out their top value, while float
 * ranges may return both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/Random.h"

namespace twintilt {
namespace {

TEST(RandomTest, ASeedGivesTheSameSequenceOnEveryRun) {
    // Recorded runs replay only if these never change.
    Random random(1);
    // Values in a braced list are evaluated from left to right, so the draws land in the order
    // they were made.
    const std::vector<std::uint32_t> firstDraws = {random.NextUInt(), random.NextUInt(), random.NextUInt(),
                                                   random.NextUInt()};
    EXPECT_EQ(firstDraws, (std::vector<std::uint32_t>{1695105466u, 1423115009u, 634581793u, 1068227753u}));

    Random again(1);
    Random other(2);
    // Both generators were built from different seeds; after Seed(99) nothing of that may remain,
    // and they must agree on every draw.
    again.Seed(99);
    other.Seed(99);
    int differentFromSeed1 = 0;
    Random one(1);
    for (int i = 0; i < 100; ++i) {
        const int drawn = again.Range(0, 1000);
        EXPECT_EQ(drawn, other.Range(0, 1000));
        differentFromSeed1 += drawn != one.Range(0, 1000);
    }
    // Two unrelated streams over 1000 values agree by chance about once in 1000 draws, so 90 of
    // 100 leaves ample room.
    EXPECT_GT(differentFromSeed1, 90);
}

TEST(RandomTest, IntegerRangesExcludeTheTopAndReachEveryOtherValue) {
    struct Case {
        int min;
        int max;
    };
    // The cases include a range across zero, a wholly negative one, and {10, 11}, which can give
    // nothing but 10.
    const Case cases[] = {{0, 5}, {-3, 2}, {10, 11}, {-7, -4}};
    Random random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::vector<int> counts(static_cast<std::size_t>(c.max - c.min), 0);
        // With at most 5 values in a range, each is expected 1000 times or more, so a count of
        // zero means it cannot be reached.
        for (int i = 0; i < 5000; ++i) {
            const int drawn = random.Range(c.min, c.max);
            ASSERT_GE(drawn, c.min);
            ASSERT_LT(drawn, c.max);
            ++counts[static_cast<std::size_t>(drawn - c.min)];
        }
        for (int count : counts) EXPECT_GT(count, 0);
    }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesMin) {
    Random random(4);
    EXPECT_EQ(random.Range(6, 6), 6);
    EXPECT_EQ(random.Range(6, 2), 6);
    // The difference between these ends does not fit in an int, so reversed ends must be handled
    // without relying on it.
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, WideIntegerRangesHaveNoModuloBias) {
    // With 3 * 2^30 values a plain modulo would put half the draws into the lowest third.
    constexpr std::int64_t kSpan = 3ll << 30;
    const int min = INT_MIN;
    // The span of 3221225472 is too large for an int, so the sum is made in 64 bits. The result,
    // 2^30, fits again.
    const int max = static_cast<int>(INT_MIN + kSpan);
    Random random(5);
    int lowestThird = 0;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const int drawn = random.Range(min, max);
        ASSERT_LT(drawn, max);
        lowestThird += drawn < INT_MIN + (1 << 30);
    }
    // The spread expected by chance is about 0.003, so 0.02 leaves room for it, while the share of
    // one half that a plain modulo gives is far outside.
    EXPECT_NEAR(static_cast<double>(lowestThird) / kDraws, 1.0 / 3.0, 0.02);
    EXPECT_NE(random.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangesStayWithinBothEndsAndSpreadOut) {
    struct Case {
        float min;
        float max;
    };
    // Unlike the integer version, a reversed float range such as {5, 2} is drawn from as if its
    // ends were swapped. Equal ends give that one value.
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 0.75f}, {0.1f, 0.7f}, {5.0f, 2.0f}, {3.0f, 3.0f}};
    Random random(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        float lowest = hi;
        float highest = lo;
        for (int i = 0; i < 20000; ++i) {
            const float drawn = random.Range(c.min, c.max);
            ASSERT_GE(drawn, lo);
            ASSERT_LE(drawn, hi);
            lowest = std::min(lowest, drawn);
            highest = std::max(highest, drawn);
        }
        // 20000 draws should come within a thousandth of the range of either end. For equal ends
        // the margin is 0 and the check still holds.
        EXPECT_LE(lowest, lo + (hi - lo) * 0.001f);
        EXPECT_GE(highest, hi - (hi - lo) * 0.001f);
    }
}

TEST(RandomTest, ValueReachesExactlyZeroAndOne) {
    // Seeds found by search whose first draw lands on an end.
    Random zero(3054910);
    Random one(19333426);
    EXPECT_EQ(zero.value(), 0.0f);
    EXPECT_EQ(one.value(), 1.0f);
    Random ends(19333426);
    // This seed's first value is exactly 1, so the result must be the upper end itself. Computed
    // in float, -4 + (0.3 + 4) comes to about 0.3000002, which would lie outside the range.
    EXPECT_EQ(ends.Range(-4.0f, 0.3f), 0.3f);
}

}  // namespace
}  // namespace twintilt
