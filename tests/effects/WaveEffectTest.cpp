/*
 * Checks a post effect that draws expanding rings over the camera picture. While it is on, the
 * camera renders into an off-screen texture, which is then copied to the screen through the wave
 * material with the values of eight ring slots. While it is off, the camera draws straight to the
 * screen and ring requests are lost. The tests mostly read what was really drawn, from the
 * device's draw list, so a frame must be stepped before a change can be seen there.
 */
#include <gtest/gtest.h>

#include <span>

#include "effects/WaveEffect.h"
#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Material.h"
#include "platform/Shader.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

constexpr float kOrthographicSize = 14.0f;

class WaveEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& cameraObject = world.Create("Main Camera");
        cameraObject.transform().localPosition = {0, 0, -10};
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = kOrthographicSize;
        effect = &cameraObject.AddComponent<WaveEffect>();
        effect->waveMaterial = &material;
        // The helpers below read the device's draw list, so the fixture asks for one before the
        // first frame.
        world.device.wantsDrawList = true;
        world.Step();
    }

    // The copies to the screen the last frame drew.
    [[nodiscard]] std::vector<const DrawPass*> Copies() const {
        std::vector<const DrawPass*> copies;
        for (const DrawPass& pass : world.device.LastDrawList().passes) {
            if (pass.kind == DrawPass::Kind::Copy) copies.push_back(&pass);
        }
        return copies;
    }
    // The wave values drawn with the last frame.
    [[nodiscard]] const WaveValues& Drawn() const {
        const std::vector<const DrawPass*> copies = Copies();
        EXPECT_FALSE(copies.empty());
        // Static because the function returns a reference: it gives the caller something valid to
        // read after the failed expectation, where a local value would be gone.
        static const WaveValues none;
        return copies.empty() ? none : copies.back()->wave;
    }
    // Radii and sizes are drawn as fractions of the orthographic size. Multiplying by 14 gives
    // world units back, so a drawn 0.5 stands for 7.
    [[nodiscard]] float Radius(std::size_t slot) const { return Drawn().radius[slot] * kOrthographicSize; }
    [[nodiscard]] float Size(std::size_t slot) const { return Drawn().sizes[slot] * kOrthographicSize; }
    [[nodiscard]] bool Active(std::size_t slot) const { return Drawn().actives[slot] == 1.0f; }
    [[nodiscard]] PropertyBlock::Vector4 Centre(std::size_t slot) const {
        const auto& p = Drawn().positions;
        // The centres lie in one flat array with four floats to a slot, so slot 2 starts at index
        // 8.
        return {p[slot * 4], p[slot * 4 + 1], p[slot * 4 + 2], p[slot * 4 + 3]};
    }

    testing::TestWorld world;
    Material material{ShaderId::Wave};
    Camera* camera = nullptr;
    WaveEffect* effect = nullptr;
};

TEST_F(WaveEffectTest, WhileOffTheCameraDrawsStraightToTheScreenAndRequestsAreDropped) {
    // The arguments are the ring's time in seconds, its final size and its centre in world
    // coordinates.
    effect->SetWave(1.0f, 1.0f, {0, 0});
    world.Step();
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_TRUE(Copies().empty());
    for (const Wave& wave : effect->waves) EXPECT_FALSE(wave.IsActive());
}

TEST_F(WaveEffectTest, WhileOnTheCameraRendersOffScreenAndThePictureIsDrawnThroughTheMaterial) {
    effect->Activate();
    ASSERT_NE(effect->ScreenRT(), nullptr);
    EXPECT_EQ(camera->targetTexture, effect->ScreenRT());
    EXPECT_EQ(effect->ScreenRT()->width, world.device.screenWidth);
    EXPECT_EQ(effect->ScreenRT()->height, world.device.screenHeight);
    EXPECT_EQ(effect->ScreenRT()->depthBits, 16);

    world.Step();
    ASSERT_EQ(Copies().size(), 1u);
    const DrawPass& copy = *Copies()[0];
    EXPECT_NE(effect->ScreenRT()->id, 0) << "named when first drawn into";
    // For a copy, `target` names the texture that is read; for the camera pass below it names the
    // texture drawn into. Equal ids tie the two passes together.
    EXPECT_EQ(copy.target, effect->ScreenRT()->id);
    EXPECT_EQ(copy.shader, ShaderId::Wave);
    const auto& passes = world.device.LastDrawList().passes;
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].kind, DrawPass::Kind::Camera);
    EXPECT_EQ(passes[0].target, copy.target) << "the camera draws into what is copied after it";
    EXPECT_FLOAT_EQ(Drawn().amplitude, 0.05f);
    // No ring was requested, yet the arrays have all eight entries: their length does not depend
    // on how many rings are live.
    for (const char* name : {"_WaveRadius", "_WaveSizes", "_WaveActives"}) {
        EXPECT_EQ(material.properties.GetFloatArray(Shader::PropertyToID(name)).size(), 8u) << name;
    }
    EXPECT_EQ(material.properties.GetVectorArray(Shader::PropertyToID("_WavePositions")).size(), 8u);
}

TEST_F(WaveEffectTest, ARingGrowsLinearlyToItsSizeAndEndsAfterItsTime) {
    effect->Activate();
    effect->SetWave(0.5f, 1.0f, {7, 0});
    // Two frames of exactly half the ring's time put the first check at its midpoint and the
    // second at its end.
    world.device.scriptedFrameTimes = {0.25f, 0.25f};

    world.Step();
    EXPECT_TRUE(Active(0));
    // After 0.25 s of 0.5 s the radius is half of the size 1.0.
    EXPECT_NEAR(Radius(0), 0.5f, 1e-5f);
    EXPECT_NEAR(Size(0), 1.0f, 1e-5f);
    const float halfWidth = kOrthographicSize * camera->aspect();
    // The offset from the camera is divided by the full view width. With an aspect of 0.5, for
    // instance, halfWidth is 7 and x becomes 0.5 + 7 / 14 = 1, the right edge.
    EXPECT_NEAR(Centre(0).x, 0.5f + 7.0f / (2 * halfWidth), 1e-5f) << "centres in viewport coordinates";
    EXPECT_NEAR(Centre(0).y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Centre(0).w, 0.0f);

    world.Step();
    // Reaching the full time already ends the ring: at 0.5 s of 0.5 s the slot is inactive, so the
    // full radius is not drawn.
    EXPECT_FALSE(Active(0));
    EXPECT_FLOAT_EQ(Radius(0), 0.0f);
    EXPECT_NEAR(Size(0), 1.0f, 1e-5f) << "an ended slot keeps its size";
}

TEST_F(WaveEffectTest, CentresFollowTheCameraEveryFrame) {
    effect->Activate();
    effect->SetWave(10.0f, 1.0f, {7, 3});
    // The camera moves onto the centre after the request, so a viewport position worked out once
    // in SetWave would miss the middle.
    camera->transform().localPosition = {7, 3, -10};
    world.Step();
    EXPECT_NEAR(Centre(0).x, 0.5f, 1e-5f);
    EXPECT_NEAR(Centre(0).y, 0.5f, 1e-5f);
}

TEST_F(WaveEffectTest, TheNinthRingIsDroppedAndAFreedLowSlotIsReusedFirst) {
    effect->Activate();
    effect->SetWave(0.05f, 1.0f, {0, 0});
    // Sizes 2 to 9 make nine requests with the first one. Each size is its slot number plus one,
    // which shows both the order of filling and that size 9 is missing.
    for (int i = 2; i <= 9; ++i) effect->SetWave(10.0f, static_cast<float>(i), {0, 0});
    world.Step();
    for (std::size_t slot = 0; slot < 8; ++slot) {
        EXPECT_TRUE(Active(slot)) << slot;
        EXPECT_NEAR(Size(slot), static_cast<float>(slot + 1), 1e-4f) << "ring 9 must not take a slot";
    }

    // Outlasts only the 0.05 s ring in slot 0; the others run for 10 s, so slot 0 is the one place
    // for the next request.
    world.StepSeconds(0.1f);
    EXPECT_FALSE(Active(0));
    effect->SetWave(10.0f, 20.0f, {0, 0});
    world.Step();
    EXPECT_TRUE(Active(0));
    EXPECT_NEAR(Size(0), 20.0f, 1e-4f);
}

TEST_F(WaveEffectTest, SwitchingOffClearsEveryRingAndOnAgainStartsWithNone) {
    effect->Activate();
    for (int i = 0; i < 3; ++i) effect->SetWave(10.0f, 1.0f, {0, 0});
    world.Step();
    const RenderTexture* texture = effect->ScreenRT();

    effect->Deactivate();
    EXPECT_EQ(camera->targetTexture, nullptr);
    // The rings are gone as soon as Deactivate returns, before a further frame is stepped.
    for (const Wave& wave : effect->waves) EXPECT_FALSE(wave.IsActive());
    world.Step();
    EXPECT_TRUE(Copies().empty()) << "no post effect while off";

    effect->Activate();
    EXPECT_EQ(effect->ScreenRT(), texture) << "the render texture is made once";
    effect->SetWave(10.0f, 1.0f, {0, 0});
    world.Step();
    EXPECT_TRUE(Active(0));
    // The three rings of the first run had nearly all of their 10 s left, so slots 1 and 2 would
    // show up here if they had survived.
    for (std::size_t slot = 1; slot < 8; ++slot) EXPECT_FALSE(Active(slot)) << slot;
}

TEST_F(WaveEffectTest, RingsFreezeWhileTheGameIsPaused) {
    effect->Activate();
    effect->SetWave(1.0f, 1.0f, {0, 0});
    world.Step(6);
    const float radius = Radius(0);
    // With a time scale of 0 the following 60 frames must add nothing to the ring's age.
    world.engine.time.timeScale = 0.0f;
    world.Step(60);
    EXPECT_TRUE(Active(0));
    EXPECT_FLOAT_EQ(Radius(0), radius);
}

}  // namespace
}  // namespace twintilt
