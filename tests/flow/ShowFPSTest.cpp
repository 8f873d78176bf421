/*
 * Checks the frame rate readout: nothing before a full second has been measured, then a text with
 * frame time, rate and resolution, and no text outside development builds.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/ShowFPS.h"
#include "platform/GameObject.h"
#include "platform/TextMesh.h"
#include "support/TestWorld.h"

namespace twintilt::testing {
namespace {

class ShowFPSTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& object = world.Create("fps");
        text = &object.AddComponent<TextMesh>();
        fps = &object.AddComponent<ShowFPS>();
        fps->debugFPS = text;
    }
    TestWorld world;
    TextMesh* text = nullptr;
    ShowFPS* fps = nullptr;
};

TEST_F(ShowFPSTest, FirstReadoutOnThe61stFrameAtSixtyFramesPerSecond) {
    world.engine.SetDevelopmentBuild(true);
    // Sixty frames do not yet bring a readout; the 61st does, with 1000 / 60 shown as 16.7 ms.
    world.Step(60);
    EXPECT_EQ(text->text, "");
    world.Step();
    EXPECT_EQ(text->text, "16.7ms 60.00FPS\nResolution: 1920 x 1080");
    EXPECT_EQ(fps->frames, 0.0f);

    // The next second is measured afresh, here at 32 frames per second.
    const std::string first = text->text;
    world.device.frameTime = 1.0f / 32.0f;
    // 31 / 32 s is still short of a second, so the old text must stand; two more frames pass it.
    world.Step(31);
    EXPECT_EQ(text->text, first);
    world.Step(2);
    // The search starts at the unit, so it does not matter how 31.25 is rounded to one decimal.
    EXPECT_NE(text->text.find("ms 32.00FPS\nResolution: 1920 x 1080"), std::string::npos) << text->text;
}

TEST_F(ShowFPSTest, OtherBuildsShowNothing) {
    world.engine.SetDevelopmentBuild(false);
    world.Step(200);
    EXPECT_EQ(text->text, "");
}

}  // namespace
}  // namespace twintilt::testing
