#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LeaderboardScreen.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "support/ContentWorld.h"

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
        {"phone",
         {true, true},
         {"TAP RIGHT", "TAP LEFT", "ROLL", "DEVICE UPRIGHT", "TAP TO CLOSE", "TAP FOR THE NEXT BOARD"},
         {"CLICK", "A / D"}},
        {"desktop",
         {false, false},
         {"CLICK", "A / D", "GAMEPAD UPRIGHT", "CLICK TO CLOSE", "CLICK FOR THE NEXT BOARD"},
         {"TAP", "TOUCH", "ROLL", "DEVICE"}},
        {"touch-screen desktop", {true, false}, {"TAP RIGHT", "A / D"}, {"CLICK", "ROLL", "DEVICE"}},
    };
    for (const Device& device : devices) {
        ContentWorld content(GameSceneOptions{std::nullopt, device.controls});
        std::vector<std::string> texts = Texts(content);
        // The board's hints are written only when it opens.
        texts.push_back(content.refs.leaderboardScreen->closeHint);
        texts.push_back(content.refs.leaderboardScreen->nextHint);
        for (const std::string& part : device.shown)
            EXPECT_TRUE(AnyContains(texts, part)) << device.what << ": " << part;
        for (const std::string& part : device.absent)
            EXPECT_FALSE(AnyContains(texts, part)) << device.what << ": " << part;
    }
}

// The tutorial switches a sign by its picture alone; the words over it come and go with it, in
// the same frame.
TEST(ScreenWording, EachSignsCaptionShowsExactlyWithItsPicture) {
    ContentWorld content;
    content.world.Step();
    for (const char* shown : {"gameScreen", "tutorial"}) content.world.scene.Find(shown)->SetActive(true);
    int captions = 0;
    for (const auto& object : content.world.scene.Objects()) {
        const TextMesh* caption = object->GetComponent<TextMesh>();
        if (caption == nullptr || object->name.rfind("sign_", 0) != 0) continue;
        ++captions;
        Renderer& picture = *object->transform().Parent()->Owner().GetComponent<Renderer>();
        for (const bool shown : {true, false, true}) {
            picture.enabled = shown;
            ASSERT_EQ(picture.IsVisible(), shown) << object->name;
            EXPECT_EQ(caption->IsVisible(), shown) << object->name;
        }
    }
    EXPECT_EQ(captions, 6) << "every sign but the one that says well done";
}

}  // namespace
}  // namespace twintilt::testing
