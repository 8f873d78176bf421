#include <gtest/gtest.h>

#include "backends/gles2/WaveReach.h"

namespace twintilt {
namespace {

// One ring in slot 3 at the centre of a square screen, radius 0.5 and size 1 (half the view
// height units): its width is 0.15, so it reaches from 0.125 to 0.875 of them, 0.0625 to 0.4375
// of the screen from the centre.
WaveReach::Slots OneRing(float active = 1.0f, float radius = 0.5f) {
    WaveReach::Slots slots;
    slots.positions[12] = 0.5f;
    slots.positions[13] = 0.5f;
    slots.radius[3] = radius;
    slots.sizes[3] = 1.0f;
    slots.actives[3] = active;
    return slots;
}

TEST(WaveReach, TilesOnTheRingsBandAreReachedAndOthersAreNot) {
    const WaveReach reach(OneRing(), 1.0f);
    struct Case {
        const char* tile;
        float u0, v0, u1, v1;
        unsigned expected;
    };
    for (const Case& c : {Case{"on the ring", 0.74f, 0.49f, 0.76f, 0.51f, 1u << 3},
                          Case{"just inside the reach", 0.93f, 0.49f, 0.935f, 0.51f, 1u << 3},
                          Case{"past the reach", 0.94f, 0.49f, 1.0f, 0.51f, 0u},
                          Case{"inside the hole", 0.5f, 0.5f, 0.56f, 0.51f, 0u},
                          Case{"a corner, too far away", 0.9f, 0.9f, 1.0f, 1.0f, 0u},
                          Case{"the whole screen", 0.0f, 0.0f, 1.0f, 1.0f, 1u << 3}}) {
        EXPECT_EQ(reach.Reaching(c.u0, c.v0, c.u1, c.v1), c.expected) << c.tile;
    }
}

TEST(WaveReach, TheAspectStretchesTheRingAcross) {
    // On a screen twice as wide as high the ring spans half as much of the width.
    const WaveReach reach(OneRing(), 2.0f);
    EXPECT_EQ(reach.Reaching(0.74f, 0.49f, 0.76f, 0.51f), 0u);
    EXPECT_EQ(reach.Reaching(0.62f, 0.49f, 0.63f, 0.51f), 1u << 3);
}

TEST(WaveReach, InactiveAndSpentRingsReachNothing) {
    EXPECT_EQ(WaveReach(OneRing(0.0f), 1.0f).Reaching(0.0f, 0.0f, 1.0f, 1.0f), 0u);
    EXPECT_EQ(WaveReach(OneRing(1.0f, 1.0f), 1.0f).Reaching(0.0f, 0.0f, 1.0f, 1.0f), 0u);
}

TEST(WaveReach, HandsTheShaderEachLiveRingInItsOwnUnits) {
    const WaveReach reach(OneRing(), 2.0f);
    const WaveReach::ShaderRing ring = reach.ForShader(3);
    EXPECT_FLOAT_EQ(ring.x, 2.0f);  // 0.5 of the width, scaled by twice the aspect
    EXPECT_FLOAT_EQ(ring.y, 1.0f);
    EXPECT_FLOAT_EQ(ring.inverseWidth, 1.0f / 0.15f);
    EXPECT_FLOAT_EQ(ring.radiusInWidths, 0.5f / 0.15f);
    EXPECT_FLOAT_EQ(ring.fade, 0.5f);  // half way to its size
    EXPECT_EQ(reach.ForShader(2).fade, 0.0f) << "an empty slot adds nothing";
}

}  // namespace
}  // namespace twintilt
