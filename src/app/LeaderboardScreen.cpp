/*
 * Builds the leaderboard's objects once, hidden, and afterwards only fills them and switches them
 * on and off. The constructor hangs everything under one root object and keeps pointers to the
 * texts that change, so the scene's objects must live as long as this screen is used. AfterFrame
 * compares the services' flag with the last known state and fills the texts at the moment of
 * opening; a view that changes while the screen is open is not shown until it opens again.
 */
#include "app/LeaderboardScreen.h"

#include <string>

#include "content/AssetLibrary.h"
#include "platform/GameObject.h"
#include "platform/LeaderboardDisplay.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TextMesh.h"

namespace twintilt {

namespace {

constexpr int kOrder = 500;  // above every screen of the game
constexpr Color kRowColour{0.75f, 0.95f, 1.0f, 1.0f};
constexpr Color kLatestColour{1.0f, 0.35f, 0.85f, 1.0f};
constexpr Color kWarningColour{1.0f, 0.55f, 0.2f, 1.0f};

// Rows start at one left edge so their columns line up whatever their widths.
constexpr float kRowsLeft = -17.8f;
constexpr std::size_t kRankWidth = 3;   // "10."
constexpr std::size_t kScoreWidth = 7;  // "1234.56"

// "7." padded to 3 becomes " 7.". The size test also keeps the unsigned subtraction from wrapping;
// a longer text is returned whole and pushes its columns to the right.
std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

TextMesh& AddText(Scene& scene, GameObject& parent, const char* name, float y, float size, float x = 0.0f) {
    GameObject& object = scene.CreateGameObject(name, &parent);
    object.SetLayer("UI");
    object.transform().localPosition = {x, y, -1.0f};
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
    // Without the "ui" collection the screen has no backdrop, but its texts still work.
    if (SpriteCollection* ui = assets.FindCollection("ui")) {
        GameObject& backdrop = scene.CreateGameObject("leaderboardBackdrop", root);
        backdrop.SetLayer("UI");
        Sprite& sprite = backdrop.AddComponent<Sprite>();
        sprite.SetSprite(*ui, "backdrop");
        // Opaque: the game over title behind would read through any see-through dimming.
        sprite.color = {0.02f, 0.02f, 0.06f, 1.0f};
        sprite.sortingOrder = kOrder;
    }
    TextMesh& title = AddText(scene, *root, "leaderboardTitle", 8.5f, 1.6f);
    title.text = "BEST TIMES";
    title.color = kLatestColour;
    for (int i = 0; i < kRows; ++i) {
        // Rows step down by 1.35: the first sits at 5.0 and the tenth at -7.15, which leaves room
        // for the notice at -9.0.
        TextMesh& row =
            AddText(scene, *root, "leaderboardRow", 5.0f - 1.35f * static_cast<float>(i), 0.9f, kRowsLeft);
        row.anchor = TextAnchor::MiddleLeft;
        rows[static_cast<std::size_t>(i)] = &row;
    }
    warning = &AddText(scene, *root, "leaderboardWarning", 6.6f, 0.7f);
    warning->color = kWarningColour;
    notice = &AddText(scene, *root, "leaderboardNotice", -9.0f, 0.7f);
    // Matches `shown`, which starts false; AfterFrame touches the root only when the two states
    // differ.
    root->SetActive(false);
}

void LeaderboardScreen::Fill(const LeaderboardDisplay& services) {
    const LeaderboardView& view = services.View();
    for (int i = 0; i < kRows; ++i) {
        TextMesh& row = *rows[static_cast<std::size_t>(i)];
        // Rows beyond the view's end are emptied, or they would keep the text of an earlier
        // opening.
        if (static_cast<std::size_t>(i) >= view.rows.size()) {
            row.text.clear();
            continue;
        }
        const LeaderboardView::Row& entry = view.rows[static_cast<std::size_t>(i)];
        row.text = PadLeft(std::to_string(entry.rank) + ".", kRankWidth) + "  " +
                   PadLeft(entry.score, kScoreWidth) + "  " + entry.date +
                   (entry.verified ? "  VERIFIED" : "");
        // Set in both cases, since this row may have held the latest run the last time.
        row.color = entry.latest ? kLatestColour : kRowColour;
    }
    warning->text = view.warning;
    notice->text = view.notice.empty() ? "CLICK TO CLOSE" : view.notice + "  -  CLICK TO CLOSE";
}

void LeaderboardScreen::AfterFrame(LeaderboardDisplay& services, bool touchBegan) {
    // `shown` still holds the previous frame's state here, so the touch that opens the board does
    // not also close it. The flag is read after the close so that its effect is followed in the
    // same call.
    if (shown && touchBegan) services.CloseLeaderboard();
    const bool wanted = services.LeaderboardShown();
    if (wanted && !shown) Fill(services);
    if (wanted != shown) root->SetActive(wanted);
    shown = wanted;
}

}  // namespace twintilt
