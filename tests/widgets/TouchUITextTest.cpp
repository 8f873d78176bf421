/*
 * Checks a text label whose position is given as fractions of the safe UI viewport, and which
 * stays hidden until it is activated. The tests build a label in a world of their own, step the
 * world so that the component starts, then read back the text mesh or the transform. The expected
 * positions are derived from the viewport's extents, not from fixed numbers.
 */
#include <gtest/gtest.h>

#include "flow/RatioAdjust.h"
#include "platform/GameObject.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "support/TestWorld.h"
#include "widgets/ButtonRig.h"
#include "widgets/TouchUIText.h"

namespace twintilt::testing {
namespace {

class TouchUITextTest : public ::testing::Test {
protected:
    TouchUIText& AddText(Vector2 offset) {
        GameObject& object = world.Create("label");
        TextMesh& mesh = object.AddComponent<TextMesh>();
        TouchUIText& text = object.AddComponent<TouchUIText>();
        text.textMesh = &mesh;
        text.positionPercentageOffset = offset;
        return text;
    }

    // Declared before the rig, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    TestWorld world;
    ButtonRig rig{world};  // the safe UI viewport
};

TEST_F(TouchUITextTest, ShowsTextInUpperCase) {
    TouchUIText& text = AddText({0.5f, 0.5f});
    world.Step();
    text.SetText("Best time: 12.5s");
    EXPECT_EQ(text.textMesh->text, "BEST TIME: 12.5S");
}

TEST_F(TouchUITextTest, HiddenFromItsFirstFrameUntilActivated) {
    TouchUIText& text = AddText({0.5f, 0.5f});
    world.Step();
    EXPECT_FALSE(text.isActive);
    EXPECT_FALSE(text.textMesh->enabled);
    text.Activate();
    EXPECT_TRUE(text.textMesh->enabled);
    text.Deactivate();
    EXPECT_FALSE(text.textMesh->enabled);
}

TEST_F(TouchUITextTest, PlacedFromTheBottomLeftCornerAndClampedToTheSafeViewport) {
    const float ex = RatioAdjust::SafeUIViewport().extents.x;
    const float ey = RatioAdjust::SafeUIViewport().extents.y;
    struct Case {
        Vector2 offset;
        float x, y;
    };
    // On each axis a fraction f lands at -e + 2 * e * f, held within the viewport. So y = 0.25
    // gives -0.5 * ey, while 2.0 and -1.0 end on the top and bottom edges.
    const Case cases[] = {
        {{0.0f, 0.0f}, -ex, -ey}, {{1.0f, 1.0f}, ex, ey},   {{0.5f, 0.25f}, 0.0f, -0.5f * ey},
        {{-0.5f, 2.0f}, -ex, ey}, {{3.0f, -1.0f}, ex, -ey},
    };
    for (const Case& c : cases) {
        TouchUIText& text = AddText(c.offset);
        world.Step();
        const Vector3 at = text.transform().position();
        EXPECT_NEAR(at.x, c.x, 1e-4f) << c.offset.x << ", " << c.offset.y;
        EXPECT_NEAR(at.y, c.y, 1e-4f) << c.offset.x << ", " << c.offset.y;
    }
}

TEST_F(TouchUITextTest, ActivateRepositions) {
    TouchUIText& text = AddText({0.0f, 0.0f});
    world.Step();
    // The world is not stepped again after this change, so the new position can only come from
    // Activate itself.
    text.positionPercentageOffset = {1.0f, 0.0f};
    text.Activate();
    EXPECT_NEAR(text.transform().position().x, RatioAdjust::SafeUIViewport().extents.x, 1e-4f);
}

}  // namespace
}  // namespace twintilt::testing
