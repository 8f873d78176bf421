#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentWorld.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"

namespace twintilt::testing {
namespace {

std::vector<std::string> Texts(const ContentWorld& content) {
    std::vector<std::string> texts;
    for (const auto& object : content.world.scene.Objects()) {
        if (const TextMesh* text = object->GetComponent<TextMesh>()) texts.push_back(text->text);
    }
    return texts;
}

bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

// The signs tell each player what their own hands do: a phone is tapped and rolled, a desktop is
// clicked and steered with keys or the wheel.
TEST(ScreenWording, SignsNameWhatThePlayerOfThisDeviceDoes) {
    struct Device {
        const char* what;
        DeviceControls controls;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const std::vector<Device> devices{
        {"phone", {true, true}, {"TAP RIGHT", "TAP LEFT", "ROLL", "DEVICE UPRIGHT"}, {"CLICK", "A / D"}},
        {"desktop",
         {false, false},
         {"CLICK", "A / D", "GAMEPAD UPRIGHT"},
         {"TAP", "TOUCH", "ROLL", "DEVICE"}},
        {"touch-screen desktop", {true, false}, {"TAP RIGHT", "A / D"}, {"CLICK", "ROLL", "DEVICE"}},
    };
    for (const Device& device : devices) {
        ContentWorld content(GameSceneOptions{std::nullopt, device.controls});
        const std::vector<std::string> texts = Texts(content);
        for (const std::string& part : device.shown)
            EXPECT_TRUE(AnyContains(texts, part)) << device.what << ": " << part;
        for (const std::string& part : device.absent)
            EXPECT_FALSE(AnyContains(texts, part)) << device.what << ": " << part;
    }
}

}  // namespace
}  // namespace twintilt::testing
