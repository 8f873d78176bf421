#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/procedural/StrokeFont.h"
#include "flow/GameOverManager.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/TiltWarningManager.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"
#include "support/ContentWorld.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchUITimer.h"

namespace twintilt::testing {
namespace {

// Where a text mesh's letters lie in the world, as the window draws them.
Box2 TextBounds(const TextMesh& text) {
    const Vector2 size = StrokeFont::Measure(text.text, text.characterSize);
    const Vector3 at = text.transform().position();
    const bool left = text.anchor == TextAnchor::UpperLeft || text.anchor == TextAnchor::MiddleLeft ||
                      text.anchor == TextAnchor::LowerLeft;
    return {{left ? at.x + size.x * 0.5f : at.x, at.y}, size * 0.5f};
}

struct Drawn {
    std::string name;
    Box2 bounds;
};

// Every sprite and text of a screen, the backdrop left out: what a player reads on it.
std::vector<Drawn> ReadableParts(const GameObject& screen, const Sprite* backdrop) {
    std::vector<Drawn> parts;
    std::vector<Sprite*> sprites;
    screen.GetComponentsInChildren(sprites, true);
    for (const Sprite* sprite : sprites) {
        if (sprite != backdrop) parts.push_back({sprite->gameObject().name, sprite->GetBounds()});
    }
    std::vector<TextMesh*> texts;
    screen.GetComponentsInChildren(texts, true);
    for (const TextMesh* text : texts) {
        if (!text->text.empty()) parts.push_back({text->gameObject().name, TextBounds(*text)});
    }
    return parts;
}

class ScreenLayout : public ::testing::Test {
protected:
    ScreenLayout() { content.world.Step(); }  // the safe viewport and the timer's pieces

    struct Screen {
        const char* name;
        const Sprite* backdrop;
    };
    [[nodiscard]] std::vector<Screen> Overlays() const {
        const GameSceneRefs& refs = content.refs;
        return {{"pauseScreen", refs.pauseManager->backUI},
                {"optionsScreen", refs.optionsManager->backUI},
                {"gameOverScreen", refs.gameOverManager->backUI},
                {"tiltWarningScreen", refs.tiltWarningManager->backUI}};
    }
    [[nodiscard]] GameObject& Object(const char* name) const {
        GameObject* object = content.world.scene.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    ContentWorld content;
};

TEST_F(ScreenLayout, NoTwoWordsOrPicturesOfAScreenOverlap) {
    for (const Screen& screen : Overlays()) {
        const std::vector<Drawn> parts = ReadableParts(Object(screen.name), screen.backdrop);
        EXPECT_GE(parts.size(), 3u) << screen.name;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(parts[i].bounds.Overlaps(parts[j].bounds))
                    << screen.name << ": " << parts[i].name << " overlaps " << parts[j].name;
            }
        }
    }
}

// The screen buttons' labels are texts of one size per screen, inside the plate the button draws
// over its box, so no label is squeezed smaller than its neighbours.
TEST_F(ScreenLayout, ButtonLabelsOfAScreenShareOneSizeAndFitTheirPlates) {
    for (const char* prefix : {"pause.", "options.", "gameover.", "tilt."}) {
        std::vector<float> sizes;
        for (const NamedButton& button : content.refs.buttons) {
            if (button.screenButton == nullptr || button.name.rfind(prefix, 0) != 0) continue;
            const GameObject* label = content.world.scene.Find(button.name + "_label");
            ASSERT_NE(label, nullptr) << button.name;
            const TextMesh* text = label->GetComponent<TextMesh>();
            ASSERT_NE(text, nullptr) << button.name << " has no text label";
            sizes.push_back(text->characterSize);
            const Vector2 plate = button.screenButton->box->size * 0.94f;
            const Box2 letters = TextBounds(*text);
            const Vector3 centre = button.screenButton->transform().position();
            EXPECT_LE(std::fabs(letters.Min().x - centre.x), plate.x * 0.5f) << button.name;
            EXPECT_LE(std::fabs(letters.Max().x - centre.x), plate.x * 0.5f) << button.name;
            EXPECT_LE(letters.Size().y, plate.y) << button.name;
        }
        ASSERT_FALSE(sizes.empty()) << prefix;
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()),
                  *std::max_element(sizes.begin(), sizes.end()))
            << prefix;
    }
}

// The timer lays its digits out from the right; the screens place it so that times of one to three
// whole digits stand under the title's centre.
TEST_F(ScreenLayout, TimesStandCentredUnderTheTitle) {
    TouchUITimer& timer = *content.refs.timer;
    const float digitWidth = timer.spriteCollectionData->Find("0")->size.x * timer.spriteScale;
    struct Placement {
        const char* title;
        float size;
        Vector2 position;
    };
    const PauseManager& pause = *content.refs.pauseManager;
    const GameOverManager& gameOver = *content.refs.gameOverManager;
    for (const Placement& screen :
         {Placement{"pauseScreen_title", pause.timerSize, pause.timerPosition},
          Placement{"gameOverScreen_title", gameOver.timerSize, gameOver.timerPosition}}) {
        const float titleX = Object(screen.title).GetComponent<Sprite>()->GetBounds().center.x;
        for (const float seconds : {4.65f, 24.65f, 124.65f}) {
            timer.Display(seconds, screen.size, Vector3(screen.position));
            float left = 1e9f, right = -1e9f;
            for (const Sprite* piece : timer.pieces) {
                if (!piece->enabled) continue;
                left = std::min(left, piece->GetBounds().Min().x);
                right = std::max(right, piece->GetBounds().Max().x);
            }
            EXPECT_LT(std::fabs((left + right) * 0.5f - titleX), digitWidth)
                << screen.title << " " << seconds;
        }
    }
}

// A dead pause button must not shine through a screen shown over play.
TEST_F(ScreenLayout, ThePlayScreensControlsLieUnderEveryOverlay) {
    std::vector<Renderer*> play;
    Object("playScreenUI").GetComponentsInChildren(play, true);
    ASSERT_GE(play.size(), 3u);
    for (const Screen& screen : Overlays()) {
        for (const Renderer* part : play) {
            EXPECT_LT(part->sortingOrder, screen.backdrop->sortingOrder)
                << part->gameObject().name << " over " << screen.name;
        }
    }
}

// The session's running time keeps clear of the pause button's touch area.
TEST_F(ScreenLayout, TheRunningTimeStandsClearOfThePauseButton) {
    const TouchUIButton& pause = *content.refs.pauseManager->pauseButton;
    const Vector3 centre = pause.transform().position();
    const Box2 touchArea{{centre.x, centre.y}, pause.box->size};  // twice the box, centred on the button
    for (const char* name : {"sessionTime", "sessionBest"}) {
        TextMesh& text = *Object(name).GetComponent<TextMesh>();
        text.text = "BEST 1234.56";  // wider than any time a player reaches
        EXPECT_FALSE(TextBounds(text).Overlaps(touchArea)) << name;
    }
}

}  // namespace
}  // namespace twintilt::testing
