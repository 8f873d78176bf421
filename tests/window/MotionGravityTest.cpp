#include <gtest/gtest.h>

#include <string>

#include "backends/web/MotionGravity.h"

namespace twintilt {
namespace {

constexpr double kG = 9.81;
// The device rolled 30 degrees with the top of the screen to the right: sin and cos of it.
constexpr double kSin = 0.5;
constexpr double kCos = 0.8660254037844386;

struct Reading {
    double angle;  // the screen's orientation angle
    double x, y, z;
    Vector3 gravity;  // what the game must get
};

void ExpectGravity(const Reading& reading) {
    SCOPED_TRACE("at " + std::to_string(reading.angle) + " degrees, reading (" + std::to_string(reading.x) +
                 ", " + std::to_string(reading.y) + ", " + std::to_string(reading.z) + ")");
    const Vector3 g = GravityFromMotion(reading.x, reading.y, reading.z, reading.angle);
    EXPECT_NEAR(g.x, reading.gravity.x, 2e-3);
    EXPECT_NEAR(g.y, reading.gravity.y, 2e-3);
    EXPECT_NEAR(g.z, reading.gravity.z, 2e-3);
}

TEST(MotionGravity, HeldUprightTheGameGetsStraightDownAtEveryScreenAngle) {
    const Reading readings[] = {
        {0, 0, kG, 0, {0, -1, 0}},    {90, kG, 0, 0, {0, -1, 0}},   {180, 0, -kG, 0, {0, -1, 0}},
        {270, -kG, 0, 0, {0, -1, 0}}, {-90, -kG, 0, 0, {0, -1, 0}}, {360, 0, kG, 0, {0, -1, 0}},
        {89.6, kG, 0, 0, {0, -1, 0}},  // an angle a little off a quarter turn snaps to it
    };
    for (const Reading& reading : readings) ExpectGravity(reading);
}

TEST(MotionGravity, RollingTheTopOfTheScreenRightGivesPositiveXAtEveryScreenAngle) {
    // The accelerometer points up, so it leans left on the screen as the device rolls right.
    const Reading readings[] = {
        {0, -kSin * kG, kCos * kG, 0, {0.5f, -0.866f, 0}},
        {90, kCos * kG, kSin * kG, 0, {0.5f, -0.866f, 0}},
        {180, kSin * kG, -kCos * kG, 0, {0.5f, -0.866f, 0}},
        {270, -kCos * kG, -kSin * kG, 0, {0.5f, -0.866f, 0}},
    };
    for (const Reading& reading : readings) ExpectGravity(reading);
}

TEST(MotionGravity, LyingFaceUpGravityPointsIntoTheScreenInUnitsOfG) {
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        ExpectGravity({angle, 0, 0, kStandardGravity, {0, 0, -1}});
        ExpectGravity({angle, 0, 0, -2 * kStandardGravity, {0, 0, 2}});
    }
}

}  // namespace
}  // namespace twintilt
