/*
 * Checks the full-screen overlays that cover and uncover the picture, and the manager that starts
 * their fades. A fade shows its overlay at its start value, waits out a delay, moves the shader
 * value over its duration, hides the overlay and then calls back. That order matters, because a
 * callback may start the next fade on the same overlay. The black overlay is driven through
 * `_Alpha` and the spiral through `_Cutoff`, where 1 is covered and 0 is clear. Without an overlay
 * the manager skips straight to the callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "effects/BlackTransition.h"
#include "effects/Transition.h"
#include "effects/TransitionManager.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Shader.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

constexpr float kBlackTime = 0.5f;
constexpr float kSpiralTime = 0.8f;
constexpr Color kSpiralColor{0.2f, 0.1f, 0.3f, 1.0f};
constexpr int kPatternTexture = 42;

// Reads the renderer's own property block, not its material, because that is where the overlay's
// changing value is checked.
float Alpha(const Renderer& renderer) {
    return renderer.PropertyBlockRef().GetFloat(Shader::PropertyToID("_Alpha"));
}
float Cutoff(const Renderer& renderer) {
    return renderer.PropertyBlockRef().GetFloat(Shader::PropertyToID("_Cutoff"));
}

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At 0.05 s a frame the black fade takes 10 frames and the spiral fade 16, so the waits in
        // the tests can stop a frame or two either side of an end.
        world.device.frameTime = 0.05f;
        GameObject& blackObject = world.Create("black");
        blackRenderer = &blackObject.AddComponent<MeshRenderer>();
        blackRenderer->material = &blackMaterial;
        black = &blackObject.AddComponent<BlackTransition>();

        GameObject& spiralObject = world.Create("spiral");
        spiralRenderer = &spiralObject.AddComponent<MeshRenderer>();
        spiralRenderer->material = &patternMaterial;
        spiral = &spiralObject.AddComponent<Transition>();
        spiral->color = kSpiralColor;
        spiral->texture = kPatternTexture;

        manager = &world.Create("transitions").AddComponent<TransitionManager>();
        manager->toBlackTransition = black;
        manager->spiralTransition = spiral;
        manager->blackTransitionTime = kBlackTime;
        manager->spiralTransitionTime = kSpiralTime;
        // Startup runs in this step, after colour, texture and overlay pointers are set; the first
        // test checks the state it leaves.
        world.Step();
    }

    testing::TestWorld world;
    Material blackMaterial{ShaderId::BlackFade};
    Material patternMaterial{ShaderId::PatternTransition};
    MeshRenderer* blackRenderer = nullptr;
    MeshRenderer* spiralRenderer = nullptr;
    BlackTransition* black = nullptr;
    Transition* spiral = nullptr;
    TransitionManager* manager = nullptr;
};

TEST_F(TransitionTest, OverlaysStartHiddenWithTheirShaderValuesSet) {
    EXPECT_FALSE(blackRenderer->enabled);
    EXPECT_FALSE(spiralRenderer->enabled);
    EXPECT_FLOAT_EQ(Alpha(*blackRenderer), 0.0f);
    EXPECT_EQ(blackRenderer->PropertyBlockRef().GetColor(Shader::PropertyToID("_Color")), Color::Black());
    EXPECT_FLOAT_EQ(Cutoff(*spiralRenderer), 0.0f);
    EXPECT_EQ(spiralRenderer->PropertyBlockRef().GetColor(Shader::PropertyToID("_Color")), kSpiralColor);
    EXPECT_EQ(spiralRenderer->PropertyBlockRef().GetTexture(Shader::PropertyToID("_TransitionTex")),
              kPatternTexture);
}

TEST_F(TransitionTest, AFadeOutKeepsTheScreenCoveredThroughItsDelayThenUncoversIt) {
    int calls = 0;
    manager->FadeOutBlack([&] { ++calls; }, 0.5f);
    EXPECT_TRUE(blackRenderer->enabled);
    EXPECT_FLOAT_EQ(Alpha(*blackRenderer), 1.0f);

    // This uses up the 0.5 s delay with no fading yet. The next 0.25 s are half of the 0.5 s fade,
    // and 0.3 s more goes just past its end at 1.0 s.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(blackRenderer->enabled);
    EXPECT_FLOAT_EQ(Alpha(*blackRenderer), 1.0f);
    world.StepSeconds(0.25f);
    EXPECT_TRUE(black->IsTransitioning());
    EXPECT_GT(Alpha(*blackRenderer), 0.0f);
    EXPECT_LT(Alpha(*blackRenderer), 1.0f);
    EXPECT_EQ(calls, 0);

    world.StepSeconds(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(blackRenderer->enabled);
    EXPECT_FLOAT_EQ(Alpha(*blackRenderer), 0.0f);
    EXPECT_FALSE(black->IsTransitioning());
}

struct FadeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the
    // manager as an argument.
    void (*fade)(TransitionManager&, std::function<void()>);
    bool spiral;
    float duration;
    float start;
    float end;
};

TEST_F(TransitionTest, EachFadeRunsItsOverlayForItsDurationAndHidesItBeforeTheCallback) {
    const FadeCase cases[] = {
        {"FadeInBlack",
         [](TransitionManager& m, std::function<void()> done) { m.FadeInBlack(std::move(done), 0.0f); },
         false, kBlackTime, 0.0f, 1.0f},
        {"FadeOutBlack",
         [](TransitionManager& m, std::function<void()> done) { m.FadeOutBlack(std::move(done), 0.0f); },
         false, kBlackTime, 1.0f, 0.0f},
        {"FadeInSpiral",
         [](TransitionManager& m, std::function<void()> done) { m.FadeInSpiral(std::move(done), 0.0f); },
         true, kSpiralTime, 0.0f, 1.0f},
        {"FadeOutSpiral",
         [](TransitionManager& m, std::function<void()> done) { m.FadeOutSpiral(std::move(done), 0.0f); },
         true, kSpiralTime, 1.0f, 0.0f},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& renderer = c.spiral ? *spiralRenderer : *blackRenderer;
        const auto value = [&] { return c.spiral ? Cutoff(renderer) : Alpha(renderer); };
        int calls = 0;
        // Both variables start at values the checks reject, so a callback that did not run cannot
        // pass for one that saw the right state.
        bool shownAtCallback = true;
        float valueAtCallback = -1.0f;
        c.fade(*manager, [&] {
            ++calls;
            shownAtCallback = renderer.enabled;
            valueAtCallback = value();
        });
        EXPECT_FLOAT_EQ(value(), c.start);

        // Stops 0.1 s short of the end and then goes 0.05 s past it: 0.4 s and 0.55 s for black,
        // 0.7 s and 0.85 s for the spiral.
        world.StepSeconds(c.duration - 0.1f);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(renderer.enabled);
        world.StepSeconds(0.15f);
        EXPECT_EQ(calls, 1);
        // Even a fade that ends at 1 is hidden when it completes, so a caller that wants the
        // screen to stay covered has to show an overlay again, for example from this callback.
        EXPECT_FALSE(shownAtCallback);
        EXPECT_FLOAT_EQ(valueAtCallback, c.end);
        EXPECT_FALSE(renderer.enabled) << "nothing uncovers it again: the screen shows";
        // Runs on past the end to catch a second call from a fade that did not stop.
        world.StepSeconds(0.2f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(TransitionTest, AFadeOutStartedFromTheCoveringCallbackKeepsTheScreenCoveredThroughItsDelay) {
    bool covered = false;
    manager->FadeInSpiral(
        [&] {
            covered = true;
            // Starts a new fade on the overlay whose fade has just completed. Since hiding comes
            // before the callback, this fade's showing of the overlay stands; hiding afterwards
            // would bare the screen during the delay.
            manager->FadeOutSpiral(nullptr, 0.5f);
        },
        0.0f);
    // The fade needs about 16 frames; the limit of 100 only ends the loop if the callback does not
    // come.
    for (int frame = 0; frame < 100 && !covered; ++frame) world.Step();
    ASSERT_TRUE(covered);
    // The delay is 10 frames, so 9 checks stay inside it and do not depend on how the last frame
    // rounds.
    for (int frame = 0; frame < 9; ++frame) {
        EXPECT_TRUE(spiralRenderer->enabled) << frame;
        EXPECT_FLOAT_EQ(Cutoff(*spiralRenderer), 1.0f) << frame;
        world.Step();
    }
    // The loop used 0.45 s, so this reaches 1.35 s, just past the 1.3 s of delay and fade
    // together.
    world.StepSeconds(kSpiralTime + 0.1f);
    EXPECT_FALSE(spiralRenderer->enabled);
}

TEST_F(TransitionTest, BlockCoversAtOnceAndAFadeWithoutCallbackCompletesSilently) {
    manager->StartBlack();
    EXPECT_TRUE(blackRenderer->enabled);
    EXPECT_FLOAT_EQ(Alpha(*blackRenderer), 1.0f);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(blackRenderer->enabled) << "a block holds until a fade";

    // Called on the overlay itself with duration, callback and delay in that order. The null
    // callback has to be skipped at the end, not invoked.
    black->FadeOut(0.2f, nullptr, 0.0f);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(blackRenderer->enabled);
    EXPECT_FLOAT_EQ(Alpha(*blackRenderer), 0.0f);
}

TEST(TransitionManagerTest, WithoutItsOverlayAFadeCallsBackAtOnce) {
    testing::TestWorld world;
    auto& manager = world.Create("transitions").AddComponent<TransitionManager>();
    world.Step();
    int calls = 0;
    // Neither overlay pointer is set here. The 1 s delay is dropped too and the callback runs
    // inside the call, so code waiting for it still goes on.
    manager.FadeInBlack([&] { ++calls; }, 1.0f);
    manager.FadeOutSpiral([&] { ++calls; }, 1.0f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace twintilt
