/*
 * Checks a warning signal made of a pulsing front sprite and a separately turned back plate, taken
 * from a pool. Activation shows it at its normal scales and starts the pulse; release flattens it
 * over 0.35 s, during which it still counts as in use, and then hides it and frees it for the
 * pool. The fixture holds a single signal, so GetSprite() returns either that one or null. Frames
 * last 0.05 s, which makes 0.35 s seven frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/PoolOfSprites.h"
#include "core/Quaternion.h"
#include "enemies/WarningSignal.h"
#include "platform/Sprite.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

constexpr float kFrontScale = 0.5f;
// The two axes differ, so a restore that mixed them up or applied one scale to both would show.
constexpr Vector3 kBackScale{1.2f, 0.8f, 1.0f};

class WarningSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device.frameTime = 0.05f;
        GameObject& poolObject = world.Create("signals");
        pool = &poolObject.AddComponent<PoolOfSprites>();
        GameObject& signalObject = world.Create("signal", &poolObject);
        // Scale and rotation are set before the component is added and the world steps, so they
        // are in place as the normal state that later activations return to. The front sprite sits
        // on the signal's own object and the back plate is its child.
        signalObject.transform().localScale = {kFrontScale, kFrontScale, 1.0f};
        signalObject.transform().SetRotation(Quaternion::Euler(0, 0, 30));
        front = &signalObject.AddComponent<Sprite>();
        GameObject& backObject = world.Create("back", &signalObject);
        backObject.transform().localScale = kBackScale;
        back = &backObject.AddComponent<Sprite>();
        signal = &signalObject.AddComponent<WarningSignal>();
        signal->back = back;
        // Joins the pool before the first step, so the pool's initial clearing reaches the signal
        // too. The 0.4 s below outlast the 0.35 s hide and leave it free.
        pool->pooledSprites.push_back(signal);
        world.Step();
        world.StepSeconds(0.4f);  // the pool's first-frame clearing has run its hide
    }

    [[nodiscard]] Vector3 FrontScale() const { return signal->transform().localScale; }
    [[nodiscard]] Vector3 BackScale() const { return back->transform().localScale; }

    testing::TestWorld world;
    PoolOfSprites* pool = nullptr;
    WarningSignal* signal = nullptr;
    Sprite* front = nullptr;
    Sprite* back = nullptr;
};

TEST_F(WarningSignalTest, ActivationShowsTheSignalWithOnlyTheBackPlateTurned) {
    ASSERT_EQ(pool->GetSprite(), signal);
    signal->Activate({0, 2.5f, 0}, {0, 0, 90});

    EXPECT_TRUE(signal->IsActive());
    EXPECT_TRUE(signal->gameObject().activeInHierarchy());
    EXPECT_TRUE(front->enabled);
    EXPECT_TRUE(back->enabled);
    EXPECT_NEAR(signal->transform().position().y, 2.5f, 1e-5f);
    // The back plate's world rotation is the requested 90 degrees, not 30 + 90 = 120, although its
    // parent is turned by 30. The parent keeps its own 30.
    EXPECT_TRUE(back->transform().rotation().ApproximatelyEquals(Quaternion::Euler(0, 0, 90), 1e-4f));
    EXPECT_TRUE(signal->transform().rotation().ApproximatelyEquals(Quaternion::Euler(0, 0, 30), 1e-4f));
}

TEST_F(WarningSignalTest, FrontSpritePulsesBetweenNormalAndDoubleSize) {
    signal->Activate({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(
        world.engine.tweens.IsTweening(std::to_string(signal->GetInstanceID()) + "-showWarningSignal"));

    // A swing from normal to double size takes 0.35 s: 0.5 grows to 1.0, returns to 0.5 in the
    // next stretch and is at 1.0 again after the third.
    world.StepSeconds(0.35f);
    EXPECT_NEAR(FrontScale().x, 2 * kFrontScale, 1e-3f);
    EXPECT_NEAR(FrontScale().y, 2 * kFrontScale, 1e-3f);
    world.StepSeconds(0.35f);
    EXPECT_NEAR(FrontScale().x, kFrontScale, 1e-3f);
    world.StepSeconds(0.35f);
    EXPECT_NEAR(FrontScale().y, 2 * kFrontScale, 1e-3f);
    EXPECT_NEAR(BackScale().y, kBackScale.y, 1e-6f) << "only the front pulses";
}

TEST_F(WarningSignalTest, ReleasedSignalFlattensAndStaysInUseFor035Seconds) {
    signal->Activate({0, 0, 0}, {0, 0, 0});
    world.StepSeconds(0.2f);
    // Released in the middle of the pulse, so the width is noted here. It must still be the same
    // after the hide, which shows that the pulse stopped at release.
    const float frontX = FrontScale().x;
    signal->DeActivate();

    world.StepSeconds(0.3f);
    EXPECT_TRUE(signal->IsActive());
    // The only signal is still flattening, so the pool has nothing to give.
    EXPECT_EQ(pool->GetSprite(), nullptr);
    EXPECT_TRUE(front->IsVisible());
    EXPECT_GT(FrontScale().y, 0.0f);

    // Completes 0.35 s. From here the signal is free, its object and sprites are off, and its
    // height is 0.
    world.StepSeconds(0.05f);
    EXPECT_FALSE(signal->IsActive());
    EXPECT_EQ(pool->GetSprite(), signal);
    EXPECT_FALSE(signal->gameObject().activeSelf());
    EXPECT_FALSE(front->enabled);
    EXPECT_FALSE(back->enabled);
    EXPECT_FLOAT_EQ(FrontScale().y, 0.0f);
    EXPECT_FLOAT_EQ(BackScale().y, 0.0f);
    EXPECT_NEAR(FrontScale().x, frontX, 1e-6f) << "flattened vertically only";
    EXPECT_NEAR(BackScale().x, kBackScale.x, 1e-6f);
}

TEST_F(WarningSignalTest, ReactivationRestoresTheNormalScalesAfterAHide) {
    signal->Activate({0, 0, 0}, {0, 0, 0});
    world.StepSeconds(0.2f);
    signal->DeActivate();
    world.StepSeconds(0.5f);

    signal->Activate({0, 0, 0}, {0, 0, 45});
    // Read without a step in between: Activate() itself must undo the height of 0 left by the
    // hide, before the pulse changes the scale.
    EXPECT_NEAR(FrontScale().x, kFrontScale, 1e-6f);
    EXPECT_NEAR(FrontScale().y, kFrontScale, 1e-6f);
    EXPECT_NEAR(BackScale().x, kBackScale.x, 1e-6f);
    EXPECT_NEAR(BackScale().y, kBackScale.y, 1e-6f);
}

TEST_F(WarningSignalTest, ASignalShownRightAfterAPoolClearingIsNotHiddenByThatClearing) {
    pool->Deactivate();  // the free signal starts its hide once more
    world.Step();
    // Unlike a signal released while shown, one that was already free stays available during the
    // hide started by a clearing.
    ASSERT_EQ(pool->GetSprite(), signal);
    signal->Activate({0, 0, 0}, {0, 0, 0});

    // Well past the 0.35 s at which the earlier hide would have finished, so a hide that survived
    // the activation would have switched the signal off by now.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(signal->IsActive());
    EXPECT_TRUE(front->IsVisible());
    EXPECT_TRUE(back->IsVisible());
    EXPECT_GT(FrontScale().y, 0.0f);
}

}  // namespace
}  // namespace twintilt
