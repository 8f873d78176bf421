#include "app/LeaderboardScreen.h"

#include <string>

#include "backends/sdl/LocalGameServices.h"
#include "content/AssetLibrary.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TextMesh.h"

namespace twintilt {

namespace {

constexpr int kOrder = 500;  // above every screen of the game
constexpr Color kRowColour{0.75f, 0.95f, 1.0f, 1.0f};
constexpr Color kLatestColour{1.0f, 0.35f, 0.85f, 1.0f};

TextMesh& AddText(Scene& scene, GameObject& parent, const char* name, float y, float size) {
    GameObject& object = scene.CreateGameObject(name, &parent);
    object.SetLayer("UI");
    object.transform().localPosition = {0.0f, y, -1.0f};
    TextMesh& text = object.AddComponent<TextMesh>();
    text.characterSize = size;
    text.sortingOrder = kOrder + 2;
    text.color = kRowColour;
    return text;
}

}  // namespace

LeaderboardScreen::LeaderboardScreen(Scene& scene, AssetLibrary& assets) {
    root = &scene.CreateGameObject("leaderboardScreen");
    root->SetLayer("UI");
    if (SpriteCollection* ui = assets.FindCollection("ui")) {
        GameObject& backdrop = scene.CreateGameObject("leaderboardBackdrop", root);
        backdrop.SetLayer("UI");
        Sprite& sprite = backdrop.AddComponent<Sprite>();
        sprite.SetSprite(*ui, "backdrop");
        sprite.color = {0.02f, 0.02f, 0.06f, 0.92f};
        sprite.sortingOrder = kOrder;
    }
    TextMesh& title = AddText(scene, *root, "leaderboardTitle", 8.5f, 1.6f);
    title.text = "BEST TIMES";
    title.color = kLatestColour;
    for (int i = 0; i < kRows; ++i) {
        rows[static_cast<std::size_t>(i)] =
            &AddText(scene, *root, "leaderboardRow", 5.6f - 1.35f * static_cast<float>(i), 0.9f);
    }
    notice = &AddText(scene, *root, "leaderboardNotice", -9.0f, 0.7f);
    root->SetActive(false);
}

void LeaderboardScreen::Fill(const LocalGameServices& services) {
    const LeaderboardView& view = services.View();
    for (int i = 0; i < kRows; ++i) {
        TextMesh& row = *rows[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) >= view.rows.size()) {
            row.text.clear();
            continue;
        }
        const LeaderboardView::Row& entry = view.rows[static_cast<std::size_t>(i)];
        row.text = std::to_string(entry.rank) + ".  " + entry.score + "  " + entry.date +
                   (entry.verified ? "  VERIFIED" : "");
        row.color = entry.latest ? kLatestColour : kRowColour;
    }
    notice->text = view.notice.empty() ? "CLICK TO CLOSE" : view.notice + "  -  CLICK TO CLOSE";
}

void LeaderboardScreen::AfterFrame(LocalGameServices& services, bool touchBegan) {
    if (shown && touchBegan) services.CloseLeaderboard();
    const bool wanted = services.LeaderboardShown();
    if (wanted && !shown) Fill(services);
    if (wanted != shown) root->SetActive(wanted);
    shown = wanted;
}

}  // namespace twintilt
