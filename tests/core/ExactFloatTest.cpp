/*
 * Checks that UnlessZero and UnlessOne give zero exactly when the float equals 0 or 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ExactFloat.h"

namespace twintilt {
namespace {

TEST(ExactFloatTest, BitTestsAgreeWithEqualityIncludingSignedZeroAndNaN) {
    using Limits = std::numeric_limits<float>;
    // These are the values where bits and equality part: -0.0f equals 0.0f with different bits,
    // and NaN equals nothing. The two nextafter values are the closest floats on either side of 1.
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            Limits::denorm_min(),
                            -Limits::denorm_min(),
                            std::nextafter(1.0f, 2.0f),
                            std::nextafter(1.0f, 0.0f),
                            Limits::infinity(),
                            -Limits::infinity(),
                            Limits::quiet_NaN(),
                            -Limits::quiet_NaN(),
                            2.0f,
                            0.5f};
    for (const float value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(UnlessZero(value) == 0, value == 0.0f);
        EXPECT_EQ(UnlessOne(value) == 0, value == 1.0f);
    }
}

}  // namespace
}  // namespace twintilt
