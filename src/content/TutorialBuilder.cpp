/*
 * Reads the tutorial's data, turns it into scene objects and hands pointers to them to one
 * TutorialManager. The title sprite, the signs and the two enemies hang from a single tutorial
 * object under the game screen, while the manager sits on an object without a parent. The game
 * screen, gyro, player manager, enemy manager and target are taken from `refs`, so they must be
 * filled in before the call. The finished manager goes back into `refs` as the last step.
 */
#include "content/TutorialBuilder.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "combat/PlayerManager.h"
#include "content/EnemyBuilder.h"
#include "content/GameScene.h"
#include "content/SceneMaker.h"
#include "enemies/Enemy.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/TextMesh.h"
#include "tutorial/TutorialManager.h"

namespace twintilt {

void BuildTutorial(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode data = maker.File("tutorial.json");
    TutorialManager& manager = maker.Object("tutorialManager", nullptr).AddComponent<TutorialManager>();
    GameObject& tutorialObject = maker.Object("tutorial", refs.gameScreen);

    Sprite& title = maker.ChildSprite("tutorialSign", tutorialObject, data.Child("tutorialSign"));
    title.gameObject().SetLayer("UI");
    title.enabled = false;  // shown when the tutorial starts

    const DataNode signs = data.Child("signs");
    // Each clip name does several jobs: it is the animation to require, part of the sign's object
    // name and the key of its caption, and the member pointer beside it picks the manager field to
    // fill. So "gyroUp" makes the object sign_gyroUp and sets firstSpinSign.
    const std::array<std::pair<SkeletonAnimation * TutorialManager::*, const char*>, 7> kSigns{{
        {&TutorialManager::firstSpinSign, "gyroUp"},
        {&TutorialManager::firstShootSign, "tiltRight"},
        {&TutorialManager::secondSpinSign, "gyroDown"},
        {&TutorialManager::secondShootSign, "tiltLeft"},
        {&TutorialManager::shootProjectileSign, "shotBullet"},
        {&TutorialManager::blockProjectileSign, "block"},
        {&TutorialManager::wellDoneSign, "welldone"},
    }};
    // Fetched once before the loop, as all seven signs point to this same skeleton data.
    SkeletonData& skeleton = maker.Skeleton(signs, "skeleton", {});
    const DataNode captionStyle = signs.Child("caption");
    const DataNode captions = signs.Child("captions");
    for (const auto& [field, clip] : kSigns) {
        maker.RequireClip(skeleton, clip, signs.Child("skeleton"));
        GameObject& sign =
            maker.UIObject(std::string("sign_") + clip, &tutorialObject, signs.Vec2("position"));
        MeshRenderer& picture = sign.AddComponent<MeshRenderer>();
        picture.sortingOrder = signs.Int("order", 0);
        picture.art = signs.String("art");
        picture.figureSize = skeleton.figureSize;
        SkeletonAnimation& animation = sign.AddComponent<SkeletonAnimation>();
        animation.skeletonDataAsset = &skeleton;
        manager.*field = &animation;
        // The words beside the picture come from the data, worded for this device.
        if (!captions.Has(clip)) continue;
        GameObject& captionObject =
            maker.UIObject(std::string("sign_") + clip + "_caption", &sign, captionStyle.Vec2("position"));
        TextMesh& caption = maker.AddText(captionObject, captionStyle);
        caption.text = maker.Wording(captions, clip);
        caption.shownWith = &picture;  // the tutorial switches the sign's picture only
    }

    const std::vector<DataNode> enemies = data.Array("enemies");
    // Must come before the indexing below: with fewer entries, [0] or [1] would read past the end,
    // and a third entry would be silently ignored.
    if (enemies.size() != 2) data.Child("enemies").Fail("expected exactly 2 enemies");
    if (enemies[0].String("name") == enemies[1].String("name")) {
        enemies[1].Child("name").Fail("duplicate name \"" + enemies[1].String("name") + "\"");
    }
    manager.enemy1 =
        &MakeEnemy(maker, enemies[0].String("name"), &tutorialObject, enemies[0], EnemyClass::Enemy);
    manager.enemy2 =
        &MakeEnemy(maker, enemies[1].String("name"), &tutorialObject, enemies[1], EnemyClass::Enemy);

    // These are copied as they stand now, so a field of `refs` filled after this call would not
    // reach the manager.
    manager.gyro = refs.gyro;
    manager.playerManager = refs.playerManager;
    manager.enemyManager = refs.enemyManager;
    manager.target = refs.target;
    manager.tutorialObject = &tutorialObject;
    manager.tutorialSign = &title;
    refs.tutorialManager = &manager;
}

}  // namespace twintilt
