/*
 * Drives a blood effect against a stepped test world with two cameras and at most two pooled
 * splats. The fixture wires cameras and pool into the effect, and each test first calls UsePool to
 * fix how many splats may be handed out. A shown splat is placed through both cameras, tinted,
 * faded by stepping time and then handed back. Outcomes are read from the splats, the pool and the
 * device log.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "effects/BloodSplatter.h"
#include "platform/Camera.h"
#include "platform/Sprite.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

constexpr Color kBlood{0.6f, 0.0f, 0.1f, 1.0f};

class BloodSplatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device.frameTime = 0.05f;
        GameObject& mainObject = world.Create("Main Camera");
        mainObject.transform().localPosition = {0, 0, -10};
        mainCamera = &mainObject.AddComponent<Camera>();
        mainCamera->orthographicSize = 14.0f;
        GameObject& uiObject = world.Create("UI Camera");
        // The interface camera sits 100 units to the side, so a splat placed with main-camera
        // coordinates would land near x = 7 and miss the expected spot by far.
        uiObject.transform().localPosition = {100, 0, -10};
        uiCamera = &uiObject.AddComponent<Camera>();
        uiCamera->orthographicSize = 5.0f;

        GameObject& poolObject = world.Create("splats");
        pool = &poolObject.AddComponent<PoolOfSprites>();
        for (std::size_t i = 0; i < splats.size(); ++i) {
            GameObject& object = world.Create("splat", &poolObject);
            object.AddComponent<Sprite>();
            splats[i] = &object.AddComponent<PooledSprite>();
        }
        splatter = &world.Create("blood").AddComponent<BloodSplatter>();
        splatter->mainCamera = mainCamera;
        splatter->uiCamera = uiCamera;
        splatter->bloodPool = pool;
    }

    // Both splats always exist in the scene; the pool hands out just those listed here. Leaving
    // one out lets a test exhaust the pool and check that the spare stays untouched.
    void UsePool(std::size_t members) {
        pool->pooledSprites.assign(splats.begin(), splats.begin() + static_cast<std::ptrdiff_t>(members));
        world.Step();
    }

    [[nodiscard]] int Warnings() const {
        int count = 0;
        for (const auto& line : world.device.logLines) {
            if (line.level == LogLevel::Warning && line.text == "[BloodSplatter] Active blood not found")
                ++count;
        }
        return count;
    }

    testing::TestWorld world;
    Camera* mainCamera = nullptr;
    Camera* uiCamera = nullptr;
    PoolOfSprites* pool = nullptr;
    std::array<PooledSprite*, 2> splats{};
    BloodSplatter* splatter = nullptr;
};

TEST_F(BloodSplatterTest, ASplatLandsOverTheScreenSpotOfTheDeathTintedThenFadesBackIntoThePool) {
    UsePool(1);
    splatter->ShowBloodSplat({7, 3.5f, 0}, kBlood);
    PooledSprite& splat = *splats[0];
    ASSERT_TRUE(splat.IsActive());
    EXPECT_TRUE(splat.Sprite()->IsVisible());
    EXPECT_EQ(splat.Sprite()->color, kBlood);

    const Vector3 viewport = mainCamera->WorldToViewportPoint({7, 3.5f, 0});
    const Vector3 over = uiCamera->ViewportToWorldPoint(viewport);
    const Vector3 placed = splat.transform().localPosition;
    // The splat is scattered randomly by up to 2 units per axis, so the test bounds the distance
    // instead of expecting an exact position.
    EXPECT_LE(std::fabs(placed.x - over.x), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(placed.y - over.y), 2.0f + 1e-4f);
    EXPECT_FLOAT_EQ(placed.z, 0.0f);
    EXPECT_GT(over.x, 90.0f) << "in the interface camera's world";

    world.StepSeconds(0.25f);
    EXPECT_GT(splat.Sprite()->color.a, 0.0f);
    EXPECT_LT(splat.Sprite()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(splat.Sprite()->color.r, kBlood.r);
    // This brings the total to 0.55 s, past the end of the fade; at 0.25 s the splat was still
    // partly opaque.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(splat.IsActive());
    EXPECT_EQ(pool->GetSprite(), &splat);
}

TEST_F(BloodSplatterTest, AnExhaustedPoolLogsAWarningAndDrawsNothing) {
    UsePool(1);
    splatter->ShowBloodSplat({0, 0, 0}, kBlood);
    EXPECT_EQ(Warnings(), 0);
    splatter->ShowBloodSplat({1, 1, 0}, kBlood);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_FALSE(splats[1]->IsActive());
}

TEST_F(BloodSplatterTest, ClearingHidesEverySplatAndTheirOldFadesDoNotEndAReusedOne) {
    UsePool(2);
    splatter->ShowBloodSplat({0, 0, 0}, kBlood);
    splatter->ShowBloodSplat({0, 0, 0}, kBlood);
    world.StepSeconds(0.2f);
    splatter->Deactivate();
    for (const PooledSprite* splat : splats) {
        EXPECT_FALSE(splat->IsActive());
        EXPECT_FALSE(splat->gameObject().activeSelf());
    }

    splatter->ShowBloodSplat({0, 0, 0}, kBlood);
    splatter->ShowBloodSplat({0, 0, 0}, kBlood);
    // The cleared fades began 0.2 s before these splats, so had they survived they would be 0.6 s
    // old here and would already have hidden the reused ones. The new fades are 0.4 s old and
    // still running, and the next 0.15 s ends them.
    world.StepSeconds(0.4f);
    for (const PooledSprite* splat : splats) EXPECT_TRUE(splat->IsActive());
    world.StepSeconds(0.15f);
    for (const PooledSprite* splat : splats) EXPECT_FALSE(splat->IsActive());
}

}  // namespace
}  // namespace twintilt
