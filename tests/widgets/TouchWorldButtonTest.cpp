/*
 * Checks which touches press a button that has a place in the world instead of on the UI. The
 * fixture subscribes a counter to the button's touch event, and taps are world points that the rig
 * turns into screen positions; they take effect when the world is stepped. The button must be both
 * active and shown to raise the event. Its touch area is larger than its collider box and not
 * centred on it, so most cases probe just inside and just outside the edges.
 */
#include <gtest/gtest.h>

#include "platform/BoxCollider2D.h"
#include "platform/Sprite.h"
#include "platform/TextMesh.h"
#include "widgets/ButtonRig.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt::testing {
namespace {

class TouchWorldButtonTest : public ::testing::Test {
protected:
    TouchWorldButton& AddWorldButton(Vector2 offset) {
        GameObject& object = world.Create("worldButton");
        object.transform().SetPosition({kAt.x, kAt.y, 0.0f});
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.size = kBox;
        box.offset = offset;
        TouchWorldButton& button = object.AddComponent<TouchWorldButton>();
        button.mainCamera = rig.camera;
        button.box = &box;
        button.OnTouch.Subscribe<&RaiseCounter::Count<TouchEventArgs>>(&presses);
        return button;
    }

    // Taps a point given in boxes from the button's position; true when it pressed the button.
    bool TapAt(float boxesX, float boxesY) {
        const int before = presses.count;
        // A tap here is a single began touch; no ended touch follows it.
        rig.Touch(1, TouchPhase::Began, rig.Screen({kAt.x + boxesX * kBox.x, kAt.y + boxesY * kBox.y, 0.0f}));
        world.Step();
        // Exactly one more press is required, so a tap that raised the event twice would also
        // count as a failure.
        return presses.count == before + 1;
    }

    // The position is away from the origin and the box is not square, so an area that ignored the
    // position or swapped the axes would fail the cases.
    static constexpr Vector2 kAt{6.0f, -2.0f};
    static constexpr Vector2 kBox{4.0f, 3.0f};
    TestWorld world;
    ButtonRig rig{world};
    RaiseCounter presses;
};

TEST_F(TouchWorldButtonTest, ZeroOffsetAreaReachesOneBoxLeftAndOneBoxAbove) {
    TouchWorldButton& button = AddWorldButton({0.0f, 0.0f});
    world.Step();
    button.Activate();
    struct Case {
        float x, y;  // boxes from the button's position
        bool hits;
    };
    // In boxes, the area spans -1.5 to 0.5 in x and -0.5 to 1.5 in y, and the cases stay 0.05 away
    // from the edges. In world units that is x from 0 to 8 and y from -3.5 to 2.5: twice the box
    // each way.
    const Case cases[] = {
        {0.0f, 0.0f, true},    {0.45f, 0.45f, true},  {-0.45f, -0.45f, true}, {-1.45f, 0.0f, true},
        {0.0f, 1.45f, true},   {-1.45f, 1.45f, true}, {0.55f, 0.0f, false},   {0.0f, -0.55f, false},
        {-1.55f, 0.0f, false}, {0.0f, 1.55f, false},  {0.55f, 1.0f, false},   {-1.0f, -0.55f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TapAt(c.x, c.y), c.hits) << "at " << c.x << ", " << c.y << " boxes";
}

TEST_F(TouchWorldButtonTest, OffsetShiftsTheAreaByHalfItself) {
    // Offset (2, -3) moves the area 1 unit left and 1.5 units down.
    TouchWorldButton& button = AddWorldButton({2.0f, -3.0f});
    world.Step();
    button.Activate();
    EXPECT_FLOAT_EQ(button.bounds.center.x, kAt.x - 1.0f - kBox.x / 2.0f);
    EXPECT_FLOAT_EQ(button.bounds.center.y, kAt.y - 1.5f + kBox.y / 2.0f);
    // The area now spans x from -1 to 7 and y from -5 to 1. The taps land at (6, -4.7) and (7.8,
    // -2); with no offset, the first would miss and the second would hit.
    EXPECT_TRUE(TapAt(0.0f, -0.9f));
    EXPECT_FALSE(TapAt(0.45f, 0.0f));
}

TEST_F(TouchWorldButtonTest, OnlyActiveShownButtonsRaiseAndOnlyOncePerFrame) {
    TouchWorldButton& button = AddWorldButton({0.0f, 0.0f});
    world.Step();
    // The button has had its first frame but is not active yet, so a tap at its position does
    // nothing.
    EXPECT_FALSE(TapAt(0.0f, 0.0f));

    button.Activate();
    // Two fingers land on the button in the same frame, and together they raise one event.
    rig.Touch(1, TouchPhase::Began, rig.Screen({kAt.x, kAt.y, 0.0f}));
    rig.Touch(2, TouchPhase::Began, rig.Screen({kAt.x, kAt.y, 0.0f}));
    world.Step();
    EXPECT_EQ(presses.count, 1);

    // Only the began phase counts.
    rig.Touch(1, TouchPhase::Moved, rig.Screen({kAt.x, kAt.y, 0.0f}));
    world.Step();
    EXPECT_EQ(presses.count, 1);

    button.Hide();
    EXPECT_FALSE(TapAt(0.0f, 0.0f));
    // Hiding leaves the button active, so Show alone is enough to make it respond again.
    button.Show();
    EXPECT_TRUE(TapAt(0.0f, 0.0f));
    button.Deactivate();
    EXPECT_FALSE(TapAt(0.0f, 0.0f));
}

TEST_F(TouchWorldButtonTest, DebugAidsShowTheAreaAndTheTouch) {
    TouchWorldButton& button = AddWorldButton({0.0f, 0.0f});
    GameObject& textObject = world.Create("debugText");
    TextMesh& text = textObject.AddComponent<TextMesh>();
    GameObject& spriteObject = world.Create("debugSprite");
    Sprite& sprite = spriteObject.AddComponent<Sprite>();
    button.debugText = &text;
    button.debugSprite = &sprite;
    world.Step();

    button.Activate();
    // Activate writes the area's centre at once, before the next step: (6 - 2, -2 + 1.5).
    EXPECT_EQ(text.text, "(4.0, -0.5, 0.0)");
    world.Step();
    // The sprite is checked after a further step. Its scale is the full size of the area, 8 by 6,
    // times 14.
    EXPECT_EQ(sprite.transform().localScale, (Vector3{8.0f * 14.0f, 6.0f * 14.0f, 0.0f}));
    EXPECT_EQ(sprite.transform().position(), (Vector3{4.0f, -0.5f, 0.0f}));

    // This point lies outside the area, so the text reports touches that do not press the button
    // too.
    rig.Touch(1, TouchPhase::Began, rig.Screen({10.0f, 5.0f, 0.0f}));
    world.Step();
    EXPECT_EQ(text.text, "(10.0, 5.0)");
}

}  // namespace
}  // namespace twintilt::testing
