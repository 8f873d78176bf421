/*
 * Turns the "leaderboard" section of layout.json into one root object with a backdrop and text
 * children, and hands their pointers, colours and hint wordings to the LeaderboardScreen on that
 * root, which later only rewrites the texts.
 */
#include "content/LeaderboardBuilder.h"

#include "content/GameScene.h"
#include "content/LeaderboardScreen.h"
#include "content/SceneMaker.h"
#include "platform/GameObject.h"
#include "platform/TextMesh.h"

namespace twintilt {

namespace {

TextMesh& Text(SceneMaker& maker, const char* name, GameObject& parent, const DataNode& node,
               Vector2 position) {
    return maker.AddText(maker.UIObject(name, &parent, position), node);
}

}  // namespace

void BuildLeaderboardScreen(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode node = maker.File("layout.json").Child("leaderboard");
    GameObject& root = maker.UIObject("leaderboardScreen", nullptr);
    LeaderboardScreen& screen = root.AddComponent<LeaderboardScreen>();
    maker.AddSprite(maker.UIObject("leaderboardBackdrop", &root), node.Child("backdrop"));
    const DataNode title = node.Child("title");
    screen.title = &Text(maker, "leaderboardTitle", root, title, title.Vec2("position"));
    // Copied now because Fill overwrites the title's text, and a view without a title needs the
    // original wording back.
    screen.defaultTitle = screen.title->text;

    const DataNode rows = node.Child("rows");
    const Vector2 first = rows.Vec2("position");
    const float spacing = SceneMaker::Positive(rows, "spacing");
    for (int i = 0; i < LeaderboardScreen::kRows; ++i) {
        // Rows run downwards: from y 3 with a spacing of 0.5, row 0 stands at 3 and row 11 at
        // -2.5.
        const Vector2 at{first.x, first.y - spacing * static_cast<float>(i)};
        screen.rows[static_cast<std::size_t>(i)] = &Text(maker, "leaderboardRow", root, rows, at);
    }
    screen.rowColour = rows.Colour("color");
    screen.latestColour = rows.Colour("latestColor");

    const DataNode warning = node.Child("warning");
    screen.warning = &Text(maker, "leaderboardWarning", root, warning, warning.Vec2("position"));
    const DataNode notice = node.Child("notice");
    screen.notice = &Text(maker, "leaderboardNotice", root, notice, notice.Vec2("position"));
    screen.closeHint = maker.Wording(notice, "closeHint");
    screen.nextHint = maker.Wording(notice, "nextHint");
    // Must agree with the screen's initial `shown` of false: AfterFrame calls SetActive only on a
    // change, so a root left active would stay visible with no board open.
    root.SetActive(false);
    refs.leaderboardScreen = &screen;
}

}  // namespace twintilt
