/*
 * Checks the vector, quaternion and box types against values worked out by hand, with tolerances
 * where rounding enters and exact equality where a zero vector is due.
 */
#include <gtest/gtest.h>

#include "core/Box.h"
#include "core/Quaternion.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(VectorTest, NormaliseUsesTheSmallLengthThreshold) {
    // These two lengths bracket the threshold: 0.000009 must collapse to the zero vector, while
    // 0.00002 must still scale up to length 1.
    EXPECT_EQ(Vector2(0.000009f, 0.0f).Normalized(), Vector2());
    EXPECT_NEAR(Vector2(0.00002f, 0.0f).Normalized().x, 1.0f, 1e-6f);
    // The length counts, not the single components: 0.000005 times the square root of 2 is about
    // 0.000007, still too short.
    EXPECT_EQ(Vector3(0.0f, 0.000005f, 0.000005f).Normalized(), Vector3());
    ExpectNear(Vector3(3.0f, 0.0f, 4.0f).Normalized(), {0.6f, 0.0f, 0.8f});
}

TEST(VectorTest, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
    struct Case {
        Vector2 from, to;
        float degrees;
    };
    // Turning to either side gives the same 90, and a zero vector gives 0 rather than a NaN from
    // dividing by its length.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90.0f}, {{1, 0}, {0, -1}, 90.0f}, {{1, 0}, {-1, 0}, 180.0f},
        {{1, 1}, {1, 0}, 45.0f}, {{0, 0}, {1, 0}, 0.0f},   {{2, 0}, {5, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.degrees, 1e-3f);
    EXPECT_NEAR(Vector3::Angle({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-3f);
}

TEST(QuaternionTest, ZAloneIsAPlainCounterClockwiseRoll) {
    const Quaternion roll = Quaternion::Euler(0, 0, 90);
    ExpectNear(roll * Vector3{1, 0, 0}, {0, 1, 0});
    ExpectNear(roll * Vector3{0, 0, 1}, {0, 0, 1});
    // A negative roll comes back as its positive equivalent, -60 + 360 = 300.
    ExpectNear(Quaternion::Euler(0, 0, -60).EulerAngles(), {0, 0, 300});
}

TEST(QuaternionTest, EulerAnglesRoundTripInTheDocumentedOrder) {
    const Vector3 angles[] = {{10, 20, 30}, {0, 0, 359}, {45, 0, 0}, {0, 170, 0}, {300, 40, 200}};
    for (const Vector3& a : angles) {
        const Quaternion q = Quaternion::Euler(a);
        // Compares rotations rather than angles, since different triples of angles can describe
        // the same rotation.
        EXPECT_TRUE(Quaternion::Euler(q.EulerAngles()).ApproximatelyEquals(q))
            << a.x << " " << a.y << " " << a.z;
        // z is applied first, then x, then y.
        const Quaternion composed =
            Quaternion::Euler(0, a.y, 0) * Quaternion::Euler(a.x, 0, 0) * Quaternion::Euler(0, 0, a.z);
        EXPECT_TRUE(composed.ApproximatelyEquals(q));
    }
}

TEST(BoxTest, ContainmentIncludesEdges) {
    // The second pair is half the size: centre (1, 1) with (2, 1) spans x from -1 to 3 and y from
    // 0 to 2, so the first two points are opposite corners.
    const Box2 box{{1, 1}, {2, 1}};
    EXPECT_TRUE(box.Contains({3, 2}));
    EXPECT_TRUE(box.Contains({-1, 0}));
    EXPECT_FALSE(box.Contains({3.01f, 1}));
    EXPECT_FALSE(box.Contains({1, -0.01f}));
    const Box3 cube{{0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(cube.Contains({1, -1, 0.5f}));
    EXPECT_FALSE(cube.Contains({0, 0, 1.5f}));
}

}  // namespace
}  // namespace twintilt
