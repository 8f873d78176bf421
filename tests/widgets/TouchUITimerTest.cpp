/*
 * Checks a timer that shows seconds as a row of sprites, right-aligned with two decimals. The
 * fixture fills a sprite collection with digits, a dot and an empty frame, connects the timer to
 * it and to a holder, and steps the world so that the pieces exist before a test starts. The
 * display tests call Display and read the pieces back, either as a string or as x positions.
 * Formatting and the upper bound are checked directly on the values returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flow/RatioAdjust.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/Transform.h"
#include "support/TestWorld.h"
#include "widgets/ButtonRig.h"
#include "widgets/TouchUITimer.h"

namespace twintilt::testing {
namespace {

class TouchUITimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        digits.name = "digits";
        for (const char* name : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
            digits.frames.push_back({name, {kDigitWidth, 1.5f}});
        }
        digits.frames.push_back({"dot", {0.4f, 1.5f}});
        // Neither the dot nor the empty frame is as wide as a digit, so a piece width measured
        // from the wrong frame would not equal kDigitWidth.
        digits.frames.push_back({"none", {2.0f, 2.0f}});

        holder = &world.Create("pieceHolder");
        GameObject& object = world.Create("timer");
        timer = &object.AddComponent<TouchUITimer>();
        timer->spriteCollectionData = &digits;
        timer->pieceHolder = &holder->transform();
        timer->spriteScale = 2.0f;
        // The holder is assigned only after the component is added, so the pieces can be created
        // under it only in this step. All the timer's fields must be set before it.
        world.Step();
    }

    // What each piece shows, leftmost first ("_" for a hidden piece).
    [[nodiscard]] std::string Shown() const {
        std::string shown;
        // Piece 0 is the rightmost one, so reading from left to right means counting down.
        for (int i = TouchUITimer::numberPieces - 1; i >= 0; --i) {
            const Sprite& piece = *timer->pieces[static_cast<std::size_t>(i)];
            if (!piece.enabled) {
                // Reading the row is also a check: a hidden piece must have gone back to the empty
                // frame, not merely been disabled with an old digit in it.
                EXPECT_EQ(piece.CurrentFrame(), "none") << "piece " << i;
                shown += '_';
            } else {
                shown += piece.CurrentFrame() == "dot" ? "." : piece.CurrentFrame();
            }
        }
        return shown;
    }

    [[nodiscard]] float PieceX(int i) const {
        return timer->pieces[static_cast<std::size_t>(i)]->transform().position().x;
    }

    static constexpr float kDigitWidth = 1.0f;
    TestWorld world;
    ButtonRig rig{world};  // the safe UI viewport
    SpriteCollection digits;
    GameObject* holder = nullptr;
    TouchUITimer* timer = nullptr;
};

TEST_F(TouchUITimerTest, CreatesElevenHiddenPiecesOnceUnderTheHolder) {
    EXPECT_EQ(holder->transform().ChildCount(), TouchUITimer::numberPieces);
    for (const Sprite* piece : timer->pieces) {
        ASSERT_NE(piece, nullptr);
        EXPECT_FALSE(piece->enabled);
        EXPECT_EQ(piece->sortingOrder, 1);
        EXPECT_EQ(piece->transform().Parent(), &holder->transform());
        EXPECT_EQ(world.scene.layers().LayerToName(piece->gameObject().layer()), "UI");
    }
    // The size is negative until the first Display measures a digit.
    EXPECT_LT(timer->pieceSize, 0.0f);

    // Activation shows all eleven pieces, even though no time has been displayed yet.
    timer->Activate();
    for (const Sprite* piece : timer->pieces) EXPECT_TRUE(piece->enabled);
    timer->Deactivate();
    for (const Sprite* piece : timer->pieces) EXPECT_FALSE(piece->enabled);

    // Later frames must not create a second set of pieces.
    world.Step(3);
    EXPECT_EQ(holder->transform().ChildCount(), TouchUITimer::numberPieces);
}

TEST_F(TouchUITimerTest, ShowsTheTimeRightAlignedWithTwoDecimals) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // "123.40" has six characters, so five of the eleven pieces stay hidden. Negative times show
    // as zero, and 83.456 is rounded, not cut, to 83.46.
    const Case cases[] = {
        {0.0f, "_______0.00"},
        {123.4f, "_____123.40"},
        {-5.0f, "_______0.00"},
        {83.456f, "______83.46"},
        // More integer digits than fit: the value is capped at the bound and only the rightmost
        // eleven characters of "1000000000.00" are shown.
        {1.0e12f, "00000000.00"},
    };
    // One timer serves all the cases, so going from "123.40" to "0.00" also checks that pieces no
    // longer needed are hidden again.
    for (const Case& c : cases) {
        timer->Display(c.seconds, 0.5f, {0.5f, 0.5f, 0.0f});
        EXPECT_EQ(Shown(), c.shown) << c.seconds << " s";
    }
}

TEST_F(TouchUITimerTest, FormatsAndDigitStringsForTheScore) {
    struct Case {
        float seconds;
        const char* formatted;
        const char* digitsOnly;
    };
    // The second string is the first without its dot, so 12.34 gives "1234" and zero keeps three
    // digits. NaN and negative values count as zero, and infinity is capped at the bound. Floats
    // just below 10^9 are 64 apart, so 999999999.99f is already 10^9 before the timer sees it.
    const Case cases[] = {
        {0.0f, "0.00", "000"},
        {123.4f, "123.40", "12340"},
        {12.34f, "12.34", "1234"},
        {83.456f, "83.46", "8346"},
        {0.125f, "0.13", "013"},  // an exact half rounds away from zero
        {-0.01f, "0.00", "000"},
        {std::numeric_limits<float>::quiet_NaN(), "0.00", "000"},
        {999999999.99f, "1000000000.00", "100000000000"},
        {std::numeric_limits<float>::infinity(), "1000000000.00", "100000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timer->GetFormattedSeconds(c.seconds), c.formatted) << c.seconds;
        EXPECT_EQ(timer->GetSecondsNoDecimal(c.seconds), c.digitsOnly) << c.seconds;
    }
}

TEST_F(TouchUITimerTest, BoundIsComputedInSinglePrecision) {
    // 10^9 - 0.01 is not representable in a float: the bound is 10^9 itself.
    EXPECT_EQ(TouchUITimer::GetMaxNumber(), 1.0e9f);
    EXPECT_GT(TouchUITimer::GetMaxNumber(), 1.0e8f);
}

TEST_F(TouchUITimerTest, SlotsSpanTheRequestedWidthCentredOnThePosition) {
    const float ex = RatioAdjust::SafeUIViewport().extents.x;
    const float ey = RatioAdjust::SafeUIViewport().extents.y;
    timer->Display(7.5f, 0.5f, {0.25f, 0.1f, 0.0f});

    // x from the left edge, y from the top edge of the safe viewport.
    const Vector3 at = timer->transform().position();
    // The fractions 0.25 and 0.1 give x = -0.5 * ex and y = 0.8 * ey. The timer measures y
    // downwards.
    EXPECT_NEAR(at.x, -ex + 0.25f * 2.0f * ex, 1e-4f);
    EXPECT_NEAR(at.y, ey - 0.1f * 2.0f * ey, 1e-4f);

    const float width = ex;  // half the safe viewport's width of 2 ex
    const float s = timer->pieceSize;
    // The width runs from outer edge to outer edge, so half a piece is added beyond the centre of
    // each end piece.
    EXPECT_NEAR(PieceX(0) + s / 2.0f - (PieceX(10) - s / 2.0f), width, 1e-4f);
    EXPECT_NEAR((PieceX(0) + PieceX(10)) / 2.0f, at.x, 1e-4f);
    for (int i = 1; i < TouchUITimer::numberPieces; ++i) {
        EXPECT_LT(PieceX(i), PieceX(i - 1));
        // Eleven pieces have ten steps between their centres, and the centres span the width less
        // one piece: each step is (width - s) / 10.
        EXPECT_NEAR(PieceX(i - 1) - PieceX(i), width / 10.0f - s / 10.0f, 1e-4f);
        EXPECT_FLOAT_EQ(timer->pieces[static_cast<std::size_t>(i)]->transform().position().y, at.y);
    }
}

// A size of 0.1 makes the row 0.2 * ex wide, which leaves steps of (0.2 * ex - 1) / 10 for digits
// 1 unit wide. The pieces overlap but keep their order as long as the row is wider than one piece.
TEST_F(TouchUITimerTest, TooSmallASizeMakesTheSlotsOverlap) {
    timer->Display(1.0f, 0.1f, {0.5f, 0.5f, 0.0f});
    const float spacing = PieceX(0) - PieceX(1);
    EXPECT_LT(spacing, timer->pieceSize);
    EXPECT_GT(spacing, 0.0f);
}

TEST_F(TouchUITimerTest, PieceWidthIsMeasuredOnceBeforeScaling) {
    timer->Display(1.0f, 0.5f, {0.5f, 0.5f, 0.0f});
    EXPECT_FLOAT_EQ(timer->pieceSize, kDigitWidth);
    // The scale of 2 goes to x and y, and z becomes 0. The size above is still the unscaled 1, so
    // the spacing does not take the scale into account.
    EXPECT_EQ(timer->pieces[0]->transform().localScale, (Vector3{2.0f, 2.0f, 0.0f}));

    // Later displays keep the first measurement although the pieces are now scaled.
    timer->Display(2.0f, 0.5f, {0.5f, 0.5f, 0.0f});
    EXPECT_FLOAT_EQ(timer->pieceSize, kDigitWidth);
}

}  // namespace
}  // namespace twintilt::testing
