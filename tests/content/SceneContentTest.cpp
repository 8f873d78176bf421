/*
 * Builds the game's scene from its data and checks that the data holds what the game code asks
 * for: clips, events, frames, sizes, pool members, layers and camera widths. Each test makes its
 * own ContentWorld and reaches the objects through its refs or by walking the scene. The two
 * skeleton tests read the scene as built, while the others first step the world one frame. Many
 * counts are lower bounds, so content can grow without breaking them, and they also keep a loop
 * that met nothing from passing.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/RocketProjectile.h"
#include "combat/Weapon.h"
#include "combat/WeaponUI.h"
#include "effects/Gibber.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/MainMenuPlayer.h"
#include "flow/OptionsManager.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "support/ContentWorld.h"
#include "tutorial/TutorialManager.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchUITimer.h"

namespace twintilt::testing {
namespace {

// The clips (and events) the game code plays on each kind of skeleton, as the game names them.
struct ClipNeeds {
    // Left empty when no owner is known for the skeleton, which the test reports as a failure.
    std::vector<std::string> clips;
    std::vector<std::pair<std::string, std::string>> events;  // clip, event
};

// Tells the kind of skeleton by the components beside it, then, for tutorial signs, by its
// address. The first match wins, so an object with two of these components gets the needs of the
// earlier one only. The names are written out by hand here, so a clip newly played by the game has
// to be added for the test to cover it.
ClipNeeds NeedsOf(const SkeletonAnimation& animation, const TutorialManager& tutorial) {
    const GameObject& object = animation.gameObject();
    if (object.GetComponent<PlayerActor>() != nullptr) return {{"idle", "shot", "block"}, {}};
    if (object.GetComponent<Enemy>() != nullptr) return {{"idle", "shot"}, {}};
    if (object.GetComponent<TouchUIButton>() != nullptr) return {{"idle", "push", "off"}, {}};
    if (object.GetComponent<MainMenuPlayer>() != nullptr)
        return {{"idle", "drink"}, {{"drink", "lata_aplastada"}}};
    if (object.GetComponent<PlayerTarget>() != nullptr) {
        // Nothing has been stepped or hit yet, so this is the health the scene data gives.
        const int full = object.GetComponent<Health>()->healthPoints;
        ClipNeeds needs;
        // With full health 3 this asks for idle1, idle2, hit2, heal2, idle3 and hit3. Level 1 has
        // neither hit nor heal, and the full level has no heal.
        for (int level = 1; level <= full; ++level) {
            needs.clips.push_back("idle" + std::to_string(level));
            if (level >= 2) needs.clips.push_back("hit" + std::to_string(level));
            if (level >= 2 && level < full) needs.clips.push_back("heal" + std::to_string(level));
        }
        return needs;
    }
    // Keyed by the component's address, so a sign counts only if the tutorial manager points at
    // that very component. A sign left null there makes a key no animation matches, and its
    // skeleton falls through to the empty answer.
    const std::map<const SkeletonAnimation*, std::string> signs{
        {tutorial.firstSpinSign, "gyroUp"},           {tutorial.firstShootSign, "tiltRight"},
        {tutorial.secondSpinSign, "gyroDown"},        {tutorial.secondShootSign, "tiltLeft"},
        {tutorial.shootProjectileSign, "shotBullet"}, {tutorial.blockProjectileSign, "block"},
        {tutorial.wellDoneSign, "welldone"}};
    const auto sign = signs.find(&animation);
    if (sign != signs.end()) return {{sign->second}, {}};
    return {};
}

TEST(SceneContent, EverySkeletonHoldsTheClipsAndEventsTheGamePlaysOnIt) {
    ContentWorld content;
    const std::vector<SkeletonAnimation*>& skeletons = content.world.scene.Skeletons();
    ASSERT_FALSE(skeletons.empty());
    for (const SkeletonAnimation* animation : skeletons) {
        const std::string name = animation->gameObject().name;
        // The asset is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(animation->skeletonDataAsset, nullptr) << name;
        const ClipNeeds needs = NeedsOf(*animation, *content.refs.tutorialManager);
        // Catches a skeleton added to the scene without an entry in NeedsOf; otherwise the loops
        // below would run zero times and pass.
        EXPECT_FALSE(needs.clips.empty()) << name << " is a skeleton no game code plays";
        const SkeletonData& data = *animation->skeletonDataAsset;
        for (const std::string& clip : needs.clips)
            EXPECT_NE(data.FindClip(clip), nullptr) << name << ": " << clip;
        for (const auto& [clip, event] : needs.events) {
            const AnimationClip* found = data.FindClip(clip);
            ASSERT_NE(found, nullptr) << name << ": " << clip;
            bool present = false;
            // One matching key is enough; the clip may hold other events before or after it.
            for (const AnimationEventKey& key : found->events) present = present || key.name == event;
            EXPECT_TRUE(present) << name << ": " << clip << " lacks " << event;
        }
    }
}

// A figure drawn at its own size instead would change every picture of it; the tutorial's signs
// are the one picture sized by its own art.
TEST(SceneContent, EveryCharacterFillsTheSizeTheDataGivesItAndEveryButtonItsTouchBox) {
    ContentWorld content;
    // Counted so the test cannot pass on a scene where the loop found no buttons or no figures.
    int buttons = 0, figures = 0;
    for (const SkeletonAnimation* animation : content.world.scene.Skeletons()) {
        const GameObject& object = animation->gameObject();
        const auto* renderer = object.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << object.name;
        const Vector2 size = renderer->figureSize;
        if (const auto* button = object.GetComponent<TouchUIButton>()) {
            ++buttons;
            // The comparison is exact, so even a rounding difference between the figure and its
            // touch box fails.
            EXPECT_EQ(size.x, button->box->size.x) << object.name;
            EXPECT_EQ(size.y, button->box->size.y) << object.name;
        } else if (animation->skeletonDataAsset->name != "tutorialSign") {
            ++figures;
            EXPECT_GT(size.x, 0.0f) << object.name;
            EXPECT_GT(size.y, 0.0f) << object.name;
        }
    }
    EXPECT_GT(buttons, 0);
    EXPECT_GT(figures, 0);
}

TEST(SceneContent, EveryFrameTheCodeOrTheSceneSetsExists) {
    ContentWorld content;
    content.world.Step();
    const GameSceneRefs& refs = content.refs;
    // A failed ASSERT inside a lambda returns from the lambda alone, so a missing collection is
    // reported for its user and the checks of the other users still run.
    auto expectFrames = [](const SpriteCollection* collection, const std::vector<std::string>& frames,
                           const std::string& user) {
        ASSERT_NE(collection, nullptr) << user;
        for (const std::string& frame : frames)
            EXPECT_NE(collection->Find(frame), nullptr) << user << ": " << frame;
    };
    expectFrames(refs.timer->spriteCollectionData,
                 {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "dot", "none"}, "timer");
    expectFrames(refs.optionsManager->optionsSpriteCollectionData, {"menu_options_on", "menu_options_off"},
                 "options");
    for (const PlayerActor* shooter : {refs.playerOne, refs.playerTwo}) {
        // Both shooters are checked against the icons of all weapons, plus the "none" frame,
        // because each has a weapon display with its own collection pointer.
        std::vector<std::string> icons{"none"};
        for (const Weapon* weapon : refs.weapons) icons.push_back(weapon->icon);
        expectFrames(shooter->weaponUI->spriteCollectionData, icons, shooter->gameObject().name);
    }
    for (const PoolOfPowerups* pool :
         {refs.powerupManager->weaponPowerups, refs.powerupManager->healthPowerups}) {
        for (const Powerup* pickup : pool->powerups) {
            expectFrames(refs.powerupManager->spriteCollectionData, {pickup->iconName},
                         pickup->gameObject().name);
        }
    }
    // Every sprite the scene framed shows a frame of its collection; gibs and timer pieces get
    // theirs from the code later.
    int framed = 0;
    for (const auto& object : content.world.scene.Objects()) {
        for (const auto& component : object->Components()) {
            // The cast also finds classes derived from Sprite, which a check for the exact type
            // would miss.
            const auto* sprite = dynamic_cast<const Sprite*>(component.get());
            if (sprite == nullptr || sprite->CurrentFrame().empty()) continue;
            ++framed;
            ASSERT_NE(sprite->collection, nullptr) << object->name;
            EXPECT_NE(sprite->collection->Find(sprite->CurrentFrame()), nullptr) << object->name;
        }
    }
    EXPECT_GT(framed, 100);
    // Every character can be cut into gibs: at least two frames carry its prefix.
    int gibbers = 0;
    for (const auto& object : content.world.scene.Objects()) {
        if (const Gibber* gibber = object->GetComponent<Gibber>()) {
            ++gibbers;
            EXPECT_GE(gibber->spriteList.size(), 2u) << object->name;
            EXPECT_EQ(gibber->gibs.size(), static_cast<std::size_t>(gibber->numberGibs)) << object->name;
        }
    }
    EXPECT_GT(gibbers, 15);
    // Compared with an empty list rather than tested for emptiness, so a failure prints the
    // warnings themselves.
    EXPECT_EQ(content.Warnings(), std::vector<std::string>{});
}

TEST(SceneContent, PoolsHoldEveryEnemyKindUpToItsCapWithSpreadRanks) {
    ContentWorld content;
    content.world.Step();
    const EnemyManager& manager = *content.refs.enemyManager;
    std::map<std::type_index, int> counts;
    std::set<int> ranks;
    for (const Enemy* enemy : manager.enemyPool->enemies) {
        // Through a reference to a polymorphic class typeid gives the object's real class, so each
        // enemy kind is counted apart; the type of the pointer would be the same for all.
        const Enemy& member = *enemy;
        ++counts[std::type_index(typeid(member))];
        ranks.insert(enemy->spawnRank);
    }
    ASSERT_EQ(manager.enemyCaps.size(), 4u);
    // Indexing the map with a kind that was never counted yields 0, so a kind absent from the pool
    // fails against any positive cap.
    for (const auto& [kind, cap] : manager.enemyCaps) EXPECT_GE(counts[kind], cap) << kind.name();
    // The set is sorted and drops repeats: ranks 0, 0, 1 and 2 give a lowest rank of 0 and a size
    // of 3, just enough for the check below.
    EXPECT_EQ(*ranks.begin(), 0) << "something must come at the start";
    EXPECT_GE(ranks.size(), 3u);

    // Enemy shots carry the hurtbox that player shots and the shooters' bodies recognise.
    ASSERT_GE(manager.projectilePool->pooledSprites.size(), 12u);
    for (const PooledSprite* member : manager.projectilePool->pooledSprites) {
        // The pool stores its members as PooledSprite, so the cast proves that this one really is
        // a projectile before its fields are read.
        const auto* shot = dynamic_cast<const Projectile*>(member);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->type, ProjectileType_t::Enemy);
        ASSERT_NE(shot->hurtbox, nullptr);
        EXPECT_EQ(shot->hurtbox->hurtByType, ProjectileType_t::Player);
        EXPECT_NE(shot->hitPfx, nullptr);
    }
    EXPECT_GE(manager.warningSignalPool->pooledSprites.size(), 8u);

    int rocketWeapons = 0;
    for (const Weapon* weapon : content.refs.weapons) {
        // Has to come before front() below, which is undefined on an empty vector.
        ASSERT_FALSE(weapon->projectiles->pooledSprites.empty());
        // The first projectile stands for its weapon's whole pool, so the sum is the number of
        // weapons that fire rockets, not the number of rockets.
        rocketWeapons +=
            dynamic_cast<const RocketProjectile*>(weapon->projectiles->pooledSprites.front()) ? 1 : 0;
    }
    EXPECT_GE(content.refs.weapons.size(), 3u);
    EXPECT_EQ(rocketWeapons, 1);
    const PowerupManager& powerups = *content.refs.powerupManager;
    EXPECT_GE(powerups.weaponPowerups->powerups.size(), content.refs.weapons.size());
    EXPECT_GE(powerups.weaponSignals->pooledSprites.size(), 2u) << "one pickup per shooter may be out";
    EXPECT_FALSE(powerups.healthSignals->pooledSprites.empty());
}

TEST(SceneContent, LayersLetShotsMeetHurtboxesAndTheShootersBodies) {
    ContentWorld content;
    content.world.Step();
    const LayerTable& layers = content.world.scene.layers();
    const int hitbox = layers.NameToLayer("Hitbox");
    const int hurtbox = layers.NameToLayer("Hurtbox");
    const int player = layers.NameToLayer("Player");
    const int ui = layers.NameToLayer("UI");
    // The indices are checked before they are used in the questions to Meets and Draws below.
    ASSERT_GE(hitbox, 0);
    ASSERT_GE(hurtbox, 0);
    ASSERT_GE(ui, 0);
    // Two pairs are needed: the first lets a shot's hitbox reach a hurtbox, the second lets a
    // shooter's body, which is on the Player layer, reach one.
    EXPECT_TRUE(layers.Meets(hitbox, hurtbox));
    EXPECT_TRUE(layers.Meets(player, hurtbox));
    EXPECT_FALSE(layers.Meets(hitbox, hitbox)) << "shots only meet others through their hurtboxes";
    EXPECT_FALSE(layers.Meets(ui, ui)) << "buttons' boxes size their areas; they never trigger";

    for (const PlayerActor* shooter : {content.refs.playerOne, content.refs.playerTwo}) {
        EXPECT_EQ(shooter->gameObject().layer(), player);
        EXPECT_NE(shooter->gameObject().GetComponent<BoxCollider2D>(), nullptr);
    }
    const auto* shot = content.refs.playerOne->projectilePool->pooledSprites.front();
    EXPECT_EQ(shot->gameObject().layer(), hitbox);
    EXPECT_EQ(content.refs.target->hurtbox->gameObject().layer(), hurtbox);

    EXPECT_EQ(content.refs.gibs->tag, "Gibs");
    // Comparing addresses also rules out another object that carries the same tag and is found
    // first.
    EXPECT_EQ(content.world.scene.FindWithTag("Gibs"), content.refs.gibs);
    // The two cameras split these layers between them: UI goes to one and shots to the other, so
    // neither is drawn by both.
    EXPECT_TRUE(content.refs.uiCamera->Draws(ui));
    EXPECT_FALSE(content.refs.uiCamera->Draws(hitbox));
    EXPECT_FALSE(content.refs.gameCamera->Draws(ui));
    EXPECT_TRUE(content.refs.gameCamera->Draws(hitbox));
    EXPECT_GT(content.refs.uiCamera->depth, content.refs.gameCamera->depth);
    for (const NamedButton& button : content.refs.buttons) {
        // A named button may have no screen button, and then there is no object whose layer could
        // be checked.
        if (button.screenButton != nullptr) {
            EXPECT_EQ(button.screenButton->gameObject().layer(), ui) << button.name;
        }
    }
}

// Both cameras show the design's fixed width at any screen ratio, as the ratio adjustment assumes.
TEST(SceneContent, CamerasKeepTheDesignWidthOnEveryScreen) {
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{1920, 1080}, {1280, 960}, {2340, 1080}}) {
        ContentWorld content;
        // The screen size is set after the scene is built, so the step below is what lets the
        // cameras take it up before they are measured.
        content.world.device.screenWidth = width;
        content.world.device.screenHeight = height;
        content.world.Step();
        for (const Camera* camera : {content.refs.gameCamera, content.refs.uiCamera}) {
            // Size times aspect is half the width shown, here about 24.89 units. To keep it, the
            // size has to be 14 at 1920x1080, about 18.67 at 1280x960 and about 11.49 at
            // 2340x1080.
            EXPECT_NEAR(camera->orthographicSize * camera->aspect(), 14.0f * 16.0f / 9.0f, 1e-3f) << width;
        }
    }
}

}  // namespace
}  // namespace twintilt::testing
