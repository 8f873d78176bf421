/*
 * Builds the whole game scene: it loads the assets, sets up the engine, then passes one
 * GameSceneRefs through the builders, each reading what earlier ones left there and adding its
 * own. The order of the calls is therefore the order of their needs. The button functions serve
 * callers that look up a button by name, ask where it is on the screen and whether it is live.
 */
#include "content/GameScene.h"

#include "content/AssetLibrary.h"
#include "content/CameraBuilder.h"
#include "content/DataLimits.h"
#include "content/EffectsBuilder.h"
#include "content/EnemyBuilder.h"
#include "content/FlowBuilder.h"
#include "content/LeaderboardBuilder.h"
#include "content/MainMenuBuilder.h"
#include "content/PlayerRigBuilder.h"
#include "content/PowerupBuilder.h"
#include "content/SceneMaker.h"
#include "content/ScreensBuilder.h"
#include "content/TutorialBuilder.h"
#include "content/WeaponBuilder.h"
#include "flow/Vibration.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt {

namespace {

// The engine's side of the scene: sound groups, the layers the code names and which of them meet
// (shots meet hurtboxes; the shooters' bodies meet the hurtboxes of enemy shots), the class-wide
// vibration front, and tween slots enough for a long session.
void SetUpEngine(Scene& scene, const AssetLibrary& assets, const DataNode& sceneNode) {
    Engine& engine = scene.engine();
    engine.sfx.SetGroups(assets.SoundGroups());
    LayerTable& layers = scene.layers();
    layers.SetMeets("Hitbox", "Hurtbox", true);
    layers.SetMeets("Player", "Hurtbox", true);
    layers.Register("UI");
    // This pointer is shared by the whole class, so a scene set up later on another engine takes
    // it over, and the engine must outlive its use.
    Vibration::SetService(&engine.vibration);
    engine.tweens.Reserve(SceneMaker::Count(sceneNode, "tweenSlots", 1, limits::kTweenSlots));
}

void BuildArena(SceneMaker& maker, GameObject& gameScreen, const DataNode& arena) {
    for (const DataNode& node : arena.Items()) maker.ChildSprite(node.String("name"), gameScreen, node);
}

}  // namespace

// A screen button keeps its bounds in viewport space and a world button in world space, hence the
// two conversions. Without a camera the result is (0, 0).
Vector2 NamedButton::ScreenPoint() const {
    if (camera == nullptr) return {};
    Vector3 point;
    if (screenButton != nullptr) point = camera->ViewportToScreenPoint(screenButton->bounds.center);
    if (worldButton != nullptr) point = camera->WorldToScreenPoint(worldButton->bounds.center);
    return {point.x, point.y};
}

// The button's own flag is not enough: one under an inactive parent is not live either.
bool NamedButton::IsLive() const {
    if (screenButton) return screenButton->isActive && screenButton->gameObject().activeInHierarchy();
    return worldButton->isActive && worldButton->gameObject().activeInHierarchy();
}

// Gives the first match, or null for an unknown name. The pointer leads into these refs and must
// not outlive them.
const NamedButton* GameSceneRefs::Button(std::string_view name) const {
    for (const NamedButton& button : buttons) {
        if (button.name == name) return &button;
    }
    return nullptr;
}

GameSceneRefs BuildGameScene(Scene& scene, AssetLibrary& assets, const std::filesystem::path& dataDirectory,
                             const GameSceneOptions& options) {
    // The engine setup and the builders take sounds, curves and materials from the library, so it
    // is loaded first.
    assets.Load(dataDirectory);
    SceneMaker maker(scene, assets, dataDirectory);
    maker.controls = options.controls;
    const DataNode sceneNode = maker.File("scene.json");
    SetUpEngine(scene, assets, sceneNode);

    GameSceneRefs refs;
    CreateGameManager(maker, refs);
    refs.gameScreen = &maker.Object("gameScreen", nullptr);
    BuildArena(maker, *refs.gameScreen, sceneNode.Child("arena"));
    BuildCameras(maker, refs);
    BuildEffects(maker, refs);
    BuildPlayerRig(maker, refs);
    // Comes after the player rig, not with the other effects, because it subscribes to the
    // target's events.
    BuildHitVignette(maker, refs);
    BuildWeapons(maker, refs);
    BuildEnemies(maker, refs);
    BuildPowerups(maker, refs);
    BuildTutorial(maker, refs);
    BuildMusic(maker, refs);
    BuildScreens(maker, refs);
    BuildMainMenu(maker, refs);
    WireGameManager(maker, refs, options);
    BuildLeaderboardScreen(maker, refs);
    return refs;
}

}  // namespace twintilt
