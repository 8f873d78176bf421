/*
 * Builds the menu's world-space scene under one root and wires it into a MainMenuManager. The
 * cameras and the camera pivot are read from the refs, so they must exist first; the finished
 * buttons and the manager are written back there. Buttons, logo and decorations come straight from
 * their data nodes through two small helpers. The pool of crushed cans is made before the players,
 * because each player is given a pointer to it. Content the animation depends on is checked while
 * building, so bad data fails at load and not in the middle of the menu.
 */
#include "content/MainMenuBuilder.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/SceneMaker.h"
#include "effects/GravityFloater.h"
#include "flow/MainMenuCan.h"
#include "flow/MainMenuCans.h"
#include "flow/MainMenuManager.h"
#include "flow/MainMenuPlayer.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt {

namespace {

// Depth of the menu position's marker relative to the menu root; the layout data gives only x and
// y for the root.
constexpr float kPlayPivotZ = -10.0f;

// A world button whose touch area is centred on it: the area is the box's full size around the
// box's top-left corner shifted by half the offset, so an offset of minus the size centres it
// (the area then reaches one box size either way).
TouchWorldButton& MakeWorldButton(SceneMaker& maker, GameSceneRefs& refs, const char* name,
                                  GameObject& parent, const DataNode& node) {
    GameObject& object = maker.Object(std::string("menu_") + name, &parent, node.Vec2("position"));
    maker.AddSprite(object, node.Child("sprite"));
    BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
    box.size = SceneMaker::Size(node, "box");
    // Derived from the size and not read from the data, so the touch area stays centred when the
    // box is resized.
    box.offset = -box.size;
    TouchWorldButton& button = object.AddComponent<TouchWorldButton>();
    button.box = &box;
    // Listed under the bare name ("start"), while the object is called "menu_start". The camera
    // pointer is copied here, so the game camera has to be in `refs` by now.
    refs.buttons.push_back({name, nullptr, &button, refs.gameCamera});
    return button;
}

// Sets up the up-and-down motion only; a caller that also wants spin turns on rotationActive
// itself. A length of 0 is accepted, but the speed has to be above 0.
GravityFloater& Bob(GameObject& object, const DataNode& node) {
    GravityFloater& floater = object.AddComponent<GravityFloater>();
    floater.yoyoActive = true;
    floater.yoyoLength = SceneMaker::NonNegative(node, "yoyoLength");
    floater.yoyoSpeed = SceneMaker::Positive(node, "yoyoSpeed");
    return floater;
}

}  // namespace

void BuildMainMenu(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode node = maker.File("layout.json").Child("mainMenu");
    GameObject& root = maker.Object("mainMenu", nullptr, node.Vec2("position"));
    MainMenuManager& menu = root.AddComponent<MainMenuManager>();
    GameObject& menuPosition = maker.Object("mainMenuPosition", &root);
    menuPosition.transform().localPosition = Vector3{0.0f, 0.0f, kPlayPivotZ};
    menu.mainCamera = refs.gameCamera;
    menu.cameraPivot = &refs.cameraPivot->transform();
    menu.mainMenuPosition = &menuPosition.transform();

    maker.ChildSprite("menu_floor", root, node.Child("floor"));
    const DataNode logo = node.Child("logo");
    // The logo's one node describes both its sprite and its bobbing, as each decoration's node
    // does below.
    menu.floaters.push_back(&Bob(maker.ChildSprite("menu_logo", root, logo).gameObject(), logo));

    const DataNode buttons = node.Child("buttons");
    menu.startButton = &MakeWorldButton(maker, refs, "start", root, buttons.Child("start"));
    menu.dailyButton = &MakeWorldButton(maker, refs, "daily", root, buttons.Child("daily"));
    menu.optionsButton = &MakeWorldButton(maker, refs, "options", root, buttons.Child("options"));
    menu.scoresButton = &MakeWorldButton(maker, refs, "scores", root, buttons.Child("scores"));

    // Decorative cans spin (their speed is drawn on the menu's first frame) and bob.
    MainMenuCans& cans = root.AddComponent<MainMenuCans>();
    int index = 0;
    for (const DataNode& decoration : node.Array("decorations")) {
        GameObject& object =
            maker.ChildSprite("menu_can_" + std::to_string(index++), root, decoration).gameObject();
        GravityFloater& floater = Bob(object, decoration);
        floater.rotationActive = true;
        // The menu's list holds the logo and the cans, while the MainMenuCans list holds the cans
        // alone, so the logo is not given a spin speed.
        menu.floaters.push_back(&floater);
        cans.floaters.push_back(&floater);
    }

    const DataNode canNode = node.Child("cans");
    PoolOfSprites& canPool = maker.Object("menu_crushedCans", &root).AddComponent<PoolOfSprites>();
    const int canCount = SceneMaker::Count(canNode, "count", 1, limits::kPoolSize);
    for (int i = 0; i < canCount; ++i) {
        GameObject& can = maker.Object("menu_crushedCan_" + std::to_string(i), &canPool.gameObject());
        // Cans enter the pool switched off.
        can.SetActive(false);
        maker.AddSprite(can, canNode.Child("sprite"));
        canPool.pooledSprites.push_back(&can.AddComponent<PooledSprite>());
        // Added without Bob, so the floater keeps its default settings, unlike those of the
        // decorations.
        can.AddComponent<GravityFloater>();
        can.AddComponent<MainMenuCan>();
    }

    // One skeleton serves every menu player. "drink" has to stay in this list: the result of
    // FindClip("drink") below is used without a null check.
    SkeletonData& skeleton = maker.Skeleton(node, "playerSkeleton", {"idle", "drink"});
    bool crushes = false;
    for (const AnimationEventKey& key : skeleton.FindClip("drink")->events)
        crushes = crushes || key.name == "lata_aplastada";
    // The clip could play without this event, but nothing would then mark the moment of the crush,
    // so the data is refused here with the skeleton's name in the message.
    if (!crushes) {
        node.Child("playerSkeleton")
            .Fail("the \"drink\" clip of skeleton \"" + skeleton.name +
                  "\" needs the event \"lata_aplastada\", where the can is crushed");
    }
    // Restarted so that the players are numbered from 0 again, independently of the number of
    // decorations.
    index = 0;
    for (const DataNode& playerNode : node.Array("players")) {
        const std::string name = "menu_player_" + std::to_string(index++);
        GameObject& object = maker.Object(name, &root, playerNode.Vec2("position"));
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        // The draw order is read from the menu's node and shared by all players; the art on the
        // next line is each player's own.
        renderer.sortingOrder = node.Int("playerOrder", 0);
        renderer.art = playerNode.String("art");
        renderer.figureSize = skeleton.figureSize;
        SkeletonAnimation& animation = object.AddComponent<SkeletonAnimation>();
        animation.skeletonDataAsset = &skeleton;
        animation.flipX = playerNode.Bool("flipX", false);
        MainMenuPlayer& player = object.AddComponent<MainMenuPlayer>();
        player.cans = &canPool;
        // The marker is a child of the player, so canPosition is relative to the player and moves
        // with it.
        player.canPosition =
            &maker.Object(name + "_can", &object, playerNode.Vec2("canPosition")).transform();
        player.minIdleTime = SceneMaker::NonNegative(playerNode, "minIdleTime");
        player.maxIdleTime = SceneMaker::NonNegative(playerNode, "maxIdleTime");
        // Equal times are allowed and give a fixed wait; a minimum of 2 with a maximum of 1.5 is
        // refused, and the error points at maxIdleTime.
        if (player.maxIdleTime < player.minIdleTime)
            playerNode.Child("maxIdleTime").Fail("expected at least minIdleTime");
        menu.players.push_back(&player);
    }
    refs.mainMenuManager = &menu;
}

}  // namespace twintilt
