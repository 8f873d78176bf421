/*
 * Checks where the ratio component puts its upper and lower blocks on screens of different shapes,
 * and that the safe viewport comes out the same on each of them. One parameterised test runs over
 * a list of screen sizes, some that need blocks and some that must leave the sprites alone. The
 * screen size has to be set on the device and a frame stepped before DoAdjustment, and the target
 * resolution must be set by then as well.
 */
#include <gtest/gtest.h>

#include "flow/RatioAdjust.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

// When blocks is false, the last three values are not read, and the rows simply fill them with
// zeros.
struct Screen {
    int width;
    int height;
    bool blocks;
    float blockHeight;
    float upperY;
    float lowerY;
};

class RatioAdjustTest : public ::testing::TestWithParam<Screen> {};

TEST_P(RatioAdjustTest, PlacesBlocksForNarrowScreensAndKeepsTheSafeViewport) {
    const Screen screen = GetParam();
    TestWorld world;
    world.device.screenWidth = screen.width;
    world.device.screenHeight = screen.height;
    GameObject& object = world.Create("ratio");
    RatioAdjust& ratio = object.AddComponent<RatioAdjust>();
    Sprite& upper = world.Create("upper", &object).AddComponent<Sprite>();
    Sprite& lower = world.Create("lower", &object).AddComponent<Sprite>();
    // A spot the adjustment would not choose, so a block that was left alone can be told from one
    // that was placed.
    const Vector3 sceneSpot{5.0f, 5.0f, 0.0f};
    upper.transform().localPosition = sceneSpot;
    lower.transform().localPosition = sceneSpot;
    ratio.upperBlock = &upper;
    ratio.lowerBlock = &lower;
    world.Step();  // delivers the screen size

    // Set on the class and not on the component, so each test sets it before adjusting instead of
    // relying on what another test left.
    RatioAdjust::SetTargetResolution({1280.0f, 720.0f});
    ratio.DoAdjustment();

    if (screen.blocks) {
        EXPECT_NEAR(ratio.blockHeight, screen.blockHeight, 1e-3f);
        for (const Sprite* block : {&upper, &lower}) {
            EXPECT_NEAR(block->transform().localPosition.x, -24.8889f, 1e-4f);
            EXPECT_EQ(block->transform().localScale, (Vector3{1280.0f, ratio.blockHeight, 0.0f}));
        }
        EXPECT_NEAR(upper.transform().localPosition.y, screen.upperY, 1e-4f);
        EXPECT_NEAR(lower.transform().localPosition.y, screen.lowerY, 1e-4f);
    } else {
        EXPECT_EQ(upper.transform().localPosition, sceneSpot);
        EXPECT_EQ(lower.transform().localPosition, sceneSpot);
        EXPECT_EQ(upper.transform().localScale, Vector3::One());
    }

    const Box3& viewport = RatioAdjust::SafeUIViewport();
    EXPECT_EQ(viewport.center, Vector3::Zero());
    EXPECT_NEAR(viewport.extents.x, 23.74017f, 1e-4f);
    // The same for every row. 10.33846 is 0.9 times 11.4872, the distance of the lower block from
    // the centre, and x keeps the same margin of about 1.149 from 24.8889.
    EXPECT_NEAR(viewport.extents.y, 10.33846f, 1e-4f);
}

// The expected heights follow from 1280 / ratio less 1280 / (13/6), halved: 1920 x 1080 gives (720
// - 590.77) / 2 = 64.615. The upper y is 24.8889 / ratio, here 14, while the lower y stays at
// 24.8889 / (13/6) = 11.4872 below the centre.
INSTANTIATE_TEST_SUITE_P(Screens, RatioAdjustTest,
                         ::testing::Values(Screen{1920, 1080, true, 64.615f, 14.0f, -11.4872f},
                                           Screen{1280, 960, true, 184.615f, 18.6667f, -11.4872f},
                                           Screen{2160, 1080, true, 24.615f, 12.4444f, -11.4872f},
                                           Screen{2340, 1080, false, 0.0f, 0.0f, 0.0f},
                                           // 2.07 + 0.1 reaches 13/6: no blocks.
                                           Screen{2070, 1000, false, 0.0f, 0.0f, 0.0f},
                                           Screen{3000, 1000, false, 0.0f, 0.0f, 0.0f}));

TEST(RatioAdjustHeightDiff, SixteenByNineNeedsNoShift) {
    TestWorld world;
    RatioAdjust& ratio = world.Create("ratio").AddComponent<RatioAdjust>();
    world.Step();
    RatioAdjust::SetTargetResolution({1280.0f, 720.0f});
    ratio.DoAdjustment();  // no blocks: placing them is skipped
    EXPECT_NEAR(ratio.heightDiff, 0.0f, 1e-3f);
    EXPECT_NEAR(ratio.screenRatio, 1920.0f / 1080.0f, 1e-6f);
}

}  // namespace
}  // namespace twintilt::testing
