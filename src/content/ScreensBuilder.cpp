/*
 * Builds the interface from layout.json: the full-screen images, the pause, options, game-over and
 * tilt-warning screens, the countdown digits and the frame-rate text. Each screen builder creates
 * a root with backdrop and title, puts the flow manager on that root, fills its fields from data
 * and refs, and stores the manager in refs. Buttons are made by one shared helper, which also
 * lists them by name in refs.buttons. The game manager, interface camera, gyro and play-field
 * object are taken from refs, so they must be set first.
 */
#include "content/ScreensBuilder.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "content/GameScene.h"
#include "content/SceneMaker.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/SessionTimeHUD.h"
#include "flow/ShowFPS.h"
#include "flow/TiltWarningManager.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TextMesh.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchUITimer.h"

namespace twintilt {

namespace {

// Builds the buttons of one screen with the shared button skeleton and names them in the refs.
class ScreenButtonMaker {
public:
    // The skeleton is fetched through the maker member, and members are initialised in the order
    // they are declared, so maker has to stay declared above skeleton. Fetching it once here also
    // checks the three clips once for all buttons.
    ScreenButtonMaker(SceneMaker& sceneMaker, GameSceneRefs& sceneRefs, const DataNode& layout)
        : maker(sceneMaker),
          refs(sceneRefs),
          skeleton(maker.Skeleton(layout, "buttonSkeleton", {"idle", "push", "off"})),
          art(layout.String("buttonArt")) {}

    // An animated button at {"position"} with the collider {"box"} and the label {"label"} (a text,
    // or a sprite when it has no "text"), drawn `labelOffset` from the button's centre.
    TouchUIButton& Make(const std::string& name, GameObject& parent, const DataNode& node,
                        Vector2 labelOffset = {}) {
        GameObject& object = maker.UIObject(name, &parent, node.Vec2("position"));
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.size = SceneMaker::Size(node, "box");
        // The plate the skeleton draws sits just under its label.
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        // Uses the label's own order with the same default of 0 as the sprite code: a label at 10
        // puts the plate at 9, and a label without an order puts it at -1.
        renderer.sortingOrder = node.Child("label").Int("order", 0) - 1;
        renderer.art = art;
        renderer.figureSize = box.size;  // a button's plate fills its touch box
        SkeletonAnimation& animation = object.AddComponent<SkeletonAnimation>();
        animation.skeletonDataAsset = &skeleton;
        TouchUIButton& button = object.AddComponent<TouchUIButton>();
        button.animation = &animation;
        button.box = &box;
        // The label is a child of the button, so labelOffset is measured from the button's centre
        // and the label moves with it.
        GameObject& label = maker.UIObject(name + "_label", &object, labelOffset);
        // The presence of "text" alone decides the kind of label; without it the node must
        // describe a sprite, with a collection and a frame.
        if (node.Child("label").Has("text")) {
            maker.AddText(label, node.Child("label"));
        } else {
            maker.AddSprite(label, node.Child("label"));
        }
        // The camera is copied into the entry, so refs.uiCamera has to be set before the first
        // button is made. The name is the button's key in this list, such as "pause.back", and
        // should stay unique.
        refs.buttons.push_back({name, &button, nullptr, refs.uiCamera});
        return button;
    }

private:
    SceneMaker& maker;
    GameSceneRefs& refs;
    SkeletonData& skeleton;
    std::string art;
};

// A screen's root object: hidden parts live under it, including its backdrop and title.
GameObject& MakeScreen(SceneMaker& maker, const char* name, const DataNode& node, Sprite*& backdrop) {
    GameObject& screen = maker.UIObject(name, nullptr);
    backdrop =
        &maker.AddSprite(maker.UIObject(std::string(name) + "_backdrop", &screen), node.Child("backdrop"));
    maker.ChildSprite(std::string(name) + "_title", screen, node.Child("title"));
    return screen;
}

// Both ends are valid: 0 and 1 pass, 1.2 fails.
float Fraction(const DataNode& node, const char* key) {
    const float value = node.Float(key);
    if (value < 0.0f || value > 1.0f) node.Child(key).Fail("expected a fraction from 0 to 1");
    return value;
}

// One component out of range rejects the pair, so {0.5, 1.2} fails although its first value is
// fine.
Vector2 FractionPair(const DataNode& node, const char* key) {
    const Vector2 value = node.Vec2(key);
    if (value.x < 0.0f || value.x > 1.0f || value.y < 0.0f || value.y > 1.0f) {
        node.Child(key).Fail("expected two fractions from 0 to 1");
    }
    return value;
}

// Only the "sprite" part of the node is read, so the image stays at the default local position and
// a "position" in the data would have no effect.
Sprite& FullScreenSprite(SceneMaker& maker, const char* name, const DataNode& node) {
    return maker.AddSprite(maker.UIObject(name, nullptr), node.Child("sprite"));
}

// A text object at {"position"} under `parent`.
TextMesh& ChildText(SceneMaker& maker, std::string name, GameObject& parent, const DataNode& node) {
    return maker.AddText(maker.UIObject(std::move(name), &parent, node.Vec2("position")), node);
}

// Called from BuildPause because that is where the play screen's interface object is created. The
// texts are children of the readout's own object, so they are shown and moved together with it.
void BuildSessionTimeHUD(SceneMaker& maker, GameSceneRefs& refs, GameObject& playScreen,
                         const DataNode& node) {
    GameObject& object = maker.UIObject("sessionTimeHUD", &playScreen);
    SessionTimeHUD& hud = object.AddComponent<SessionTimeHUD>();
    hud.gameManager = refs.gameManager;
    hud.timeText = &ChildText(maker, "sessionTime", object, node.Child("time"));
    hud.bestText = &ChildText(maker, "sessionBest", object, node.Child("best"));
    refs.sessionTimeHUD = &hud;
}

// Fills two places: the pause screen itself, and the play screen's interface, which holds the
// button that leads to it. The manager sits on the pause screen's root but keeps pointers to parts
// of both.
void BuildPause(SceneMaker& maker, GameSceneRefs& refs, ScreenButtonMaker& buttons, const DataNode& layout) {
    const DataNode node = layout.Child("pause");
    // Starts out null and is filled by MakeScreen, so it may be read only after that call.
    Sprite* backdrop = nullptr;
    GameObject& screen = MakeScreen(maker, "pauseScreen", node, backdrop);
    PauseManager& pause = screen.AddComponent<PauseManager>();
    pause.mainCamera = refs.uiCamera;
    pause.backUI = backdrop;
    pause.timerSize = Fraction(node, "timerSize");
    pause.timerPosition = FractionPair(node, "timerPosition");

    // The pause button and icon belong to the play screen, shown with the play field.
    const DataNode play = layout.Child("playScreen");
    GameObject& playScreen = maker.UIObject("playScreenUI", refs.gameScreen);
    pause.pauseButton = &buttons.Make("pause", playScreen, play.Child("pauseButton"));
    pause.pauseSprite = &maker.ChildSprite("pauseIcon", playScreen, play.Child("pauseIcon"));
    BuildSessionTimeHUD(maker, refs, playScreen, play.Child("sessionTime"));
    pause.backButton = &buttons.Make("pause.back", screen, node.Child("back"));
    pause.optionsButton = &buttons.Make("pause.options", screen, node.Child("options"));
    refs.pauseManager = &pause;
}

void BuildOptions(SceneMaker& maker, GameSceneRefs& refs, ScreenButtonMaker& buttons,
                  const DataNode& layout) {
    const DataNode node = layout.Child("options");
    Sprite* backdrop = nullptr;
    GameObject& screen = MakeScreen(maker, "optionsScreen", node, backdrop);
    OptionsManager& options = screen.AddComponent<OptionsManager>();
    options.mainCamera = refs.uiCamera;
    options.backUI = backdrop;
    options.optionsSpriteCollectionData = &maker.Collection(node, "switchCollection");
    // The switch node names a single frame, and AddSprite checks just that one. Checking both
    // names here makes sure the collection also holds the other state.
    for (const char* frame : {"menu_options_on", "menu_options_off"}) {
        maker.RequireFrame(*options.optionsSpriteCollectionData, frame, node.Child("switchCollection"));
    }

    const DataNode rows = node.Child("rows");
    const float labelX = node.Float("labelX");
    const float switchX = node.Float("switchX");
    // Pointers to members let one loop fill five pairs of manager fields. A further option needs a
    // Row here, its two fields in OptionsManager and an entry under "rows" with the same key.
    struct Row {
        const char* key;
        TouchUIButton* OptionsManager::*button;
        Sprite* OptionsManager::*optionSwitch;
    };
    for (const Row& row :
         {Row{"sfx", &OptionsManager::sfxButton, &OptionsManager::sfxSwitch},
          Row{"music", &OptionsManager::musicButton, &OptionsManager::musicSwitch},
          Row{"wave", &OptionsManager::waveButton, &OptionsManager::waveSwitch},
          Row{"shake", &OptionsManager::shakeButton, &OptionsManager::shakeSwitch},
          Row{"vibration", &OptionsManager::vibrationButton, &OptionsManager::vibrationSwitch}}) {
        const DataNode rowNode = rows.Child(row.key);
        const Vector2 position = rowNode.Vec2("position");
        // The row object is given no position, so the button and the switch below it are placed in
        // the screen's own coordinates.
        GameObject& rowObject = maker.UIObject(std::string("options_") + row.key, &screen);
        // The row's button draws the row's one label, left of the switch.
        options.*row.button =
            &buttons.Make(std::string("options.") + row.key, rowObject, rowNode, {labelX - position.x, 0.0f});
        // Every switch shares the look of the one "switch" node and the same x; only y follows the
        // row. It hangs under the row and not under the button, so its position needs no such
        // subtraction.
        options.*row.optionSwitch = &maker.AddSprite(
            maker.UIObject(std::string(row.key) + "_switch", &rowObject, {switchX, position.y}),
            node.Child("switch"));
    }
    options.backButton = &buttons.Make("options.back", screen, node.Child("back"));
    refs.optionsManager = &options;
}

// Follows the same steps as the pause screen, with its own timer size and position read as
// fractions. The names given to the buttons start with "gameover.", in lower case, unlike the
// object name "gameOverScreen".
void BuildGameOver(SceneMaker& maker, GameSceneRefs& refs, ScreenButtonMaker& buttons,
                   const DataNode& layout) {
    const DataNode node = layout.Child("gameOver");
    Sprite* backdrop = nullptr;
    GameObject& screen = MakeScreen(maker, "gameOverScreen", node, backdrop);
    GameOverManager& gameOver = screen.AddComponent<GameOverManager>();
    gameOver.mainCamera = refs.uiCamera;
    gameOver.backUI = backdrop;
    gameOver.timerSize = Fraction(node, "timerSize");
    gameOver.timerPosition = FractionPair(node, "timerPosition");
    gameOver.retryButton = &buttons.Make("gameover.retry", screen, node.Child("retry"));
    gameOver.optionsButton = &buttons.Make("gameover.options", screen, node.Child("options"));
    gameOver.scoresButton = &buttons.Make("gameover.scores", screen, node.Child("scores"));
    refs.gameOverManager = &gameOver;
}

// The icon and hint are fixed decoration: they are placed on the screen, but the manager gets no
// pointer to them. The gyro is copied from refs, so it must be set by then.
void BuildTiltWarning(SceneMaker& maker, GameSceneRefs& refs, ScreenButtonMaker& buttons,
                      const DataNode& layout) {
    const DataNode node = layout.Child("tiltWarning");
    Sprite* backdrop = nullptr;
    GameObject& screen = MakeScreen(maker, "tiltWarningScreen", node, backdrop);
    TiltWarningManager& tilt = screen.AddComponent<TiltWarningManager>();
    maker.ChildSprite("tiltWarning_icon", screen, node.Child("icon"));
    ChildText(maker, "tiltWarning_hint", screen, node.Child("hint"));
    tilt.gyro = refs.gyro;
    tilt.mainCamera = refs.uiCamera;
    tilt.backUI = backdrop;
    tilt.tiltCheckTime = SceneMaker::Positive(node, "tiltCheckTime");
    // Limited to 0 to 1 like the timer fractions, while the check time above just has to be
    // greater than 0.
    tilt.tiltCheck = Fraction(node, "tiltCheck");
    tilt.backButton = &buttons.Make("tilt.back", screen, node.Child("back"));
    refs.tiltWarningManager = &tilt;
}

// The development builds' frame-rate readout; other builds leave its text empty.
void BuildFrameRateReadout(SceneMaker& maker, const DataNode& layout) {
    const DataNode node = layout.Child("frameRate");
    GameObject& object = maker.UIObject("frameRate", nullptr, node.Vec2("position"));
    // The text and the component that writes to it share one object, so the pointer set below
    // stays valid as long as that object does.
    TextMesh& text = object.AddComponent<TextMesh>();
    text.characterSize = SceneMaker::Positive(node, "characterSize");
    text.color = node.Colour("color");
    text.anchor = TextAnchor::UpperLeft;
    text.sortingOrder = node.Int("order", 0);
    object.AddComponent<ShowFPS>().debugFPS = &text;
}

// No digit sprites are created here; the timer gets a collection, a scale and its own transform as
// the holder for the pieces.
void BuildTimer(SceneMaker& maker, GameSceneRefs& refs, const DataNode& layout) {
    const DataNode node = layout.Child("timer");
    GameObject& object = maker.UIObject("timer", nullptr);
    TouchUITimer& timer = object.AddComponent<TouchUITimer>();
    timer.spriteCollectionData = &maker.Collection(node, "collection");
    // As no sprite is made from these frames while building, nothing else would notice a missing
    // one, so all ten digits, the dot and the blank are checked by name.
    for (const char* frame : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "dot", "none"}) {
        maker.RequireFrame(*timer.spriteCollectionData, frame, node.Child("collection"));
    }
    timer.pieceHolder = &object.transform();
    timer.spriteScale = SceneMaker::Positive(node, "spriteScale");
    refs.timer = &timer;
}

}  // namespace

// The game manager is dereferenced at once, so refs.gameManager must not be null. The screens are
// built one after another from the same layout root, which the maker keeps open.
void BuildScreens(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode layout = maker.File("layout.json");
    GameManager& flow = *refs.gameManager;
    flow.splashScreen = &FullScreenSprite(maker, "splashScreen", layout.Child("splash"));
    flow.companyLogo = &FullScreenSprite(maker, "companyLogo", layout.Child("companyLogo"));
    // The logo starts switched off, while the splash and back screens keep their sprite's default
    // state.
    flow.companyLogo->enabled = false;
    flow.backUIScreen = &FullScreenSprite(maker, "backUIScreen", layout.Child("backUIScreen"));

    // This helper is needed only during the build: the buttons it makes belong to objects in the
    // scene, so they remain after it goes out of scope.
    ScreenButtonMaker buttons(maker, refs, layout);
    BuildPause(maker, refs, buttons, layout);
    BuildOptions(maker, refs, buttons, layout);
    BuildGameOver(maker, refs, buttons, layout);
    BuildTiltWarning(maker, refs, buttons, layout);
    BuildTimer(maker, refs, layout);
    // Has to follow BuildTimer, which is what fills refs.timer; copied any earlier, the game
    // manager would miss the new timer.
    flow.timer = refs.timer;
    BuildFrameRateReadout(maker, layout);
}

}  // namespace twintilt
