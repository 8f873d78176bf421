/*
 * Builds the whole game scene and checks the result from three sides: that its references are set,
 * that its buttons have the right names and cameras, and that it runs into the main menu without
 * warnings. Each test makes its own ContentWorld and steps it before looking, because creation
 * hands out some references during the first frame. The wiring test starts at content.refs and
 * follows the managers down to the pools, shots, enemies and pickups they reach.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "combat/Gyro.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/Projectile.h"
#include "combat/RocketProjectile.h"
#include "combat/Weapon.h"
#include "combat/WeaponUI.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/Gibber.h"
#include "effects/TransitionManager.h"
#include "effects/WaveEffect.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTeleport.h"
#include "enemies/PoolOfEnemies.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/MainMenuManager.h"
#include "flow/MainMenuPlayer.h"
#include "flow/MusicPlayer.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/RatioAdjust.h"
#include "flow/TiltWarningManager.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/PowerupManager.h"
#include "powerups/WeaponPowerup.h"
#include "support/ContentWorld.h"
#include "tutorial/TutorialManager.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchUITimer.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt::testing {
namespace {

using Checks = std::vector<std::pair<std::string, const void*>>;

// Uses EXPECT, so one run lists all the null pointers of a group and not just the first. The label
// gives the path to the pointer. Storing const void* lets pointers to unrelated types share a
// list; what they point to is not compared.
void ExpectAllSet(const Checks& checks) {
    for (const auto& [what, pointer] : checks) EXPECT_NE(pointer, nullptr) << what;
}

TEST(GameScene, WiresEveryReferenceTheGameNeeds) {
    ContentWorld content;
    content.world.Step();  // creation hands out the cameras and the wave effect
    const GameSceneRefs& refs = content.refs;
    const GameManager& flow = *refs.gameManager;
    ExpectAllSet({{"flow.gyro", flow.gyro},
                  {"flow.playerManager", flow.playerManager},
                  {"flow.enemyManager", flow.enemyManager},
                  {"flow.powerupManager", flow.powerupManager},
                  {"flow.ratioAdjust", flow.ratioAdjust},
                  {"flow.mainMenuManager", flow.mainMenuManager},
                  {"flow.camShake", flow.camShake},
                  {"flow.transitionManager", flow.transitionManager},
                  {"flow.optionsManager", flow.optionsManager},
                  {"flow.gameOverManager", flow.gameOverManager},
                  {"flow.pauseManager", flow.pauseManager},
                  {"flow.tutorialManager", flow.tutorialManager},
                  {"flow.tiltWarningManager", flow.tiltWarningManager},
                  {"flow.waveEffect", flow.waveEffect},
                  {"flow.splashScreen", flow.splashScreen},
                  {"flow.companyLogo", flow.companyLogo},
                  {"flow.backUIScreen", flow.backUIScreen},
                  {"flow.timer", flow.timer},
                  {"flow.gameScreen", flow.gameScreen},
                  {"flow.musicPlayer", flow.musicPlayer},
                  {"flow.mainmenu_loop", flow.mainmenu_loop},
                  {"flow.action_intro", flow.action_intro},
                  {"flow.action_loop", flow.action_loop},
                  {"flow.gameover_intro", flow.gameover_intro},
                  {"flow.gameover_loop", flow.gameover_loop},
                  {"flow.tutorial_loop", flow.tutorial_loop}});

    const PlayerManager& rig = *refs.playerManager;
    // Covers the shared rig and its target. The two shooters get the same detailed checks in the
    // loop below.
    ExpectAllSet({{"rig.playerOne", rig.playerOne},
                  {"rig.playerTwo", rig.playerTwo},
                  {"rig.target", rig.target},
                  {"rig.gyro", rig.gyro},
                  {"rig.waves", rig.waves},
                  {"rig.camShake", rig.camShake},
                  {"rig.explosionPfxPool", rig.explosionPfxPool},
                  {"rig.projectileHitPfxPool", rig.projectileHitPfxPool},
                  {"rig.shootingManager", rig.shootingManager},
                  {"rig.bloodSplatter", rig.bloodSplatter},
                  {"target.hurtbox", rig.target->hurtbox},
                  {"target.healSign", rig.target->healSign},
                  {"target.camShake", rig.target->camShake}});
    for (const PlayerActor* shooter : {rig.playerOne, rig.playerTwo}) {
        // The object's name goes into the labels, so a failure tells which of the two shooters
        // lacks the reference.
        const std::string name = shooter->gameObject().name;
        ExpectAllSet({{name + ".projectilePool", shooter->projectilePool},
                      {name + ".projectileShootingPosition", shooter->projectileShootingPosition},
                      {name + ".weaponUI", shooter->weaponUI},
                      {name + ".weaponSign", shooter->weaponSign},
                      {name + ".waves", shooter->waves},
                      {name + ".camShake", shooter->camShake},
                      {name + ".weaponUI.icons", shooter->weaponUI->spriteCollectionData},
                      {name + ".weaponUI.icon", shooter->weaponUI->icon},
                      {name + ".weaponUI.gauge", shooter->weaponUI->gaugeRenderer}});
        for (const PooledSprite* member : shooter->projectilePool->pooledSprites) {
            // The pool holds its members as PooledSprite, and the cast gives null for a member
            // that is not a Projectile. ASSERT ends the test there, because the next lines read
            // through the pointer.
            const auto* shot = dynamic_cast<const Projectile*>(member);
            ASSERT_NE(shot, nullptr) << name;
            ExpectAllSet({{name + " shot glow", shot->glow},
                          {name + " shot waves", shot->waves},
                          {name + " shot camShake", shot->camShake},
                          {name + " shot hitPfx", shot->hitPfx}});
        }
    }

    const EnemyManager& enemies = *refs.enemyManager;
    // The managers' own links come first; the enemies that the pool holds are checked one by one
    // further down.
    ExpectAllSet({{"enemies.spawnRate", enemies.spawnRate},
                  {"enemies.spawnAngleManager", enemies.spawnAngleManager},
                  {"enemies.gyro", enemies.gyro},
                  {"enemies.projectilePool", enemies.projectilePool},
                  {"enemies.warningSignalPool", enemies.warningSignalPool},
                  {"enemies.enemyPool", enemies.enemyPool},
                  {"enemies.waves", enemies.waves},
                  {"enemies.camShake", enemies.camShake},
                  {"enemies.bloodSplatter", enemies.bloodSplatter},
                  {"enemies.bloodPfxPool", enemies.bloodPfxPool},
                  {"enemies.explosionPfxPool", enemies.explosionPfxPool},
                  {"enemies.projectileHitPfxPool", enemies.projectileHitPfxPool},
                  {"enemyPool.target", enemies.enemyPool->target}});
    const TutorialManager& tutorial = *refs.tutorialManager;
    // This is a copy of the pool's list, so adding the two tutorial enemies does not change the
    // pool. They are held by the tutorial manager and need the same references as the pooled ones.
    std::vector<Enemy*> allEnemies = enemies.enemyPool->enemies;
    allEnemies.push_back(tutorial.enemy1);
    allEnemies.push_back(tutorial.enemy2);
    for (const Enemy* enemy : allEnemies) {
        // Has to stand before the name is read through the pointer.
        ASSERT_NE(enemy, nullptr);
        const std::string name = enemy->gameObject().name;
        ExpectAllSet({{name + ".hurtbox", enemy->hurtbox},
                      {name + ".muzzle", enemy->projectileShootingPosition},
                      {name + ".aggressiveSignal", enemy->aggressiveSignal},
                      {name + ".target", enemy->target},
                      {name + ".projectilePool", enemy->projectilePool},
                      {name + ".bloodPfxPool", enemy->bloodPfxPool},
                      {name + ".explosionPfxPool", enemy->explosionPfxPool}});
        // Other kinds of enemy make the cast return null and skip the check. Here that is normal,
        // unlike the shot cast above, where a null result is a failure.
        if (const auto* teleport = dynamic_cast<const EnemyTeleport*>(enemy)) {
            EXPECT_NE(teleport->glowRenderer, nullptr) << name;
        }
    }

    const PowerupManager& powerups = *refs.powerupManager;
    // The manager needs two pools of pickups and two pools of signals, one of each for weapons and
    // one for health.
    ExpectAllSet({{"powerups.playerManager", powerups.playerManager},
                  {"powerups.enemyManager", powerups.enemyManager},
                  {"powerups.spawnAngleManager", powerups.spawnAngleManager},
                  {"powerups.waves", powerups.waves},
                  {"powerups.camShake", powerups.camShake},
                  {"powerups.spriteCollectionData", powerups.spriteCollectionData},
                  {"powerups.weaponPowerups", powerups.weaponPowerups},
                  {"powerups.healthPowerups", powerups.healthPowerups},
                  {"powerups.weaponSignals", powerups.weaponSignals},
                  {"powerups.healthSignals", powerups.healthSignals}});
    for (const PoolOfPowerups* pool : {powerups.weaponPowerups, powerups.healthPowerups}) {
        // An empty pool would give the loop below nothing to check and would pass unnoticed.
        EXPECT_FALSE(pool->powerups.empty());
        for (const Powerup* pickup : pool->powerups) {
            const std::string name = pickup->gameObject().name;
            ExpectAllSet({{name + ".mainSprite", pickup->mainSprite},
                          {name + ".iconSprite", pickup->iconSprite},
                          {name + ".hitPfx", pickup->hitPfx},
                          {name + ".destroyedPfx", pickup->destroyedPfx}});
        }
    }
    // Weapon pickups go through a second pass, since they must also lead to a weapon, and that
    // weapon to its projectiles. Health pickups have no such chain.
    for (const Powerup* pickup : powerups.weaponPowerups->powerups) {
        const auto* weaponPickup = dynamic_cast<const WeaponPowerup*>(pickup);
        ASSERT_NE(weaponPickup, nullptr);
        // The asserts follow the chain step by step, each guarding the read on the next line. The
        // last link can be an EXPECT because nothing is read through it.
        ASSERT_NE(weaponPickup->weapon, nullptr);
        EXPECT_NE(weaponPickup->weapon->projectiles, nullptr);
    }

    // The signs are separate references, so a missing one is named here and not found midway
    // through a tutorial run.
    ExpectAllSet({{"tutorial.gyro", tutorial.gyro},
                  {"tutorial.playerManager", tutorial.playerManager},
                  {"tutorial.enemyManager", tutorial.enemyManager},
                  {"tutorial.target", tutorial.target},
                  {"tutorial.tutorialObject", tutorial.tutorialObject},
                  {"tutorial.tutorialSign", tutorial.tutorialSign},
                  {"tutorial.firstSpinSign", tutorial.firstSpinSign},
                  {"tutorial.secondSpinSign", tutorial.secondSpinSign},
                  {"tutorial.firstShootSign", tutorial.firstShootSign},
                  {"tutorial.secondShootSign", tutorial.secondShootSign},
                  {"tutorial.shootProjectileSign", tutorial.shootProjectileSign},
                  {"tutorial.blockProjectileSign", tutorial.blockProjectileSign},
                  {"tutorial.wellDoneSign", tutorial.wellDoneSign}});

    const MainMenuManager& menu = *refs.mainMenuManager;
    ExpectAllSet({{"menu.mainCamera", menu.mainCamera},
                  {"menu.cameraPivot", menu.cameraPivot},
                  {"menu.mainMenuPosition", menu.mainMenuPosition},
                  {"menu.startButton", menu.startButton},
                  {"menu.dailyButton", menu.dailyButton},
                  {"menu.optionsButton", menu.optionsButton},
                  {"menu.scoresButton", menu.scoresButton}});
    // Floaters are checked for presence alone, so the test can go on without them. The players are
    // looped over next, and an empty list would leave that loop without a single check.
    EXPECT_FALSE(menu.floaters.empty());
    ASSERT_FALSE(menu.players.empty());
    for (const MainMenuPlayer* player : menu.players) {
        // The labels are the same for all menu players, so a failure tells the missing field but
        // not which player lacks it.
        ExpectAllSet({{"menu player cans", player->cans}, {"menu player canPosition", player->canPosition}});
    }

    const OptionsManager& options = *refs.optionsManager;
    // The five switches are separate fields, and each is listed so that a failure names the one
    // left out.
    ExpectAllSet({{"options.backUI", options.backUI},
                  {"options.mainCamera", options.mainCamera},
                  {"options.collection", options.optionsSpriteCollectionData},
                  {"options.vibrationSwitch", options.vibrationSwitch},
                  {"options.shakeSwitch", options.shakeSwitch},
                  {"options.musicSwitch", options.musicSwitch},
                  {"options.sfxSwitch", options.sfxSwitch},
                  {"options.waveSwitch", options.waveSwitch}});
    const PauseManager& pause = *refs.pauseManager;
    ExpectAllSet({{"pause.mainCamera", pause.mainCamera},
                  {"pause.backUI", pause.backUI},
                  {"pause.pauseSprite", pause.pauseSprite}});
    const GameOverManager& gameOver = *refs.gameOverManager;
    // The menu, options, pause, game over and tilt screens each hold a camera pointer of their
    // own, so one that was handed out correctly says nothing about the others.
    ExpectAllSet({{"gameOver.mainCamera", gameOver.mainCamera}, {"gameOver.backUI", gameOver.backUI}});
    const TiltWarningManager& tilt = *refs.tiltWarningManager;
    ExpectAllSet(
        {{"tilt.gyro", tilt.gyro}, {"tilt.mainCamera", tilt.mainCamera}, {"tilt.backUI", tilt.backUI}});

    // The remaining references belong to components that the managers above point to but whose own
    // fields have not been looked at yet, such as the camera transform that both the gyro and the
    // camera shake need.
    ExpectAllSet({{"gyro.cameraTransform", refs.gyro->cameraTransform},
                  {"camShake.cameraTransform", refs.camShake->cameraTransform},
                  {"waves.waveMaterial", refs.waveEffect->waveMaterial},
                  {"transitions.black", refs.transitionManager->toBlackTransition},
                  {"transitions.spiral", refs.transitionManager->spiralTransition},
                  {"blood.mainCamera", refs.bloodSplatter->mainCamera},
                  {"blood.uiCamera", refs.bloodSplatter->uiCamera},
                  {"blood.bloodPool", refs.bloodSplatter->bloodPool},
                  {"music.singleMusic", refs.musicPlayer->singleMusic},
                  {"music.loopMusic", refs.musicPlayer->loopMusic},
                  {"ratio.upperBlock", refs.ratioAdjust->upperBlock},
                  {"ratio.lowerBlock", refs.ratioAdjust->lowerBlock},
                  {"timer.collection", refs.timer->spriteCollectionData},
                  {"timer.pieceHolder", refs.timer->pieceHolder}});
}

TEST(GameScene, NamesEveryButtonTheScriptsPressWithItsCamera) {
    ContentWorld content;
    content.world.Step();
    // The flag tells the two kinds of button apart: true for a screen button seen by the UI
    // camera, false for a world button seen by the game camera. Of the 17 names, 4 are world
    // buttons: start, options, scores and daily. "options" and "pause.options" are separate
    // buttons, so the prefix matters.
    const std::vector<std::pair<std::string, bool>> expected{
        {"start", false},          {"options", false},
        {"scores", false},         {"pause", true},
        {"pause.back", true},      {"pause.options", true},
        {"options.back", true},    {"options.sfx", true},
        {"options.music", true},   {"options.wave", true},
        {"options.shake", true},   {"options.vibration", true},
        {"gameover.retry", true},  {"gameover.options", true},
        {"gameover.scores", true}, {"tilt.back", true},
        {"daily", false}};
    // Together with the lookups below this rules out extra buttons: 17 different names are found
    // and the list holds 17 entries. As an EXPECT it lets the loop go on and name the one that is
    // missing.
    EXPECT_EQ(content.refs.buttons.size(), expected.size());
    for (const auto& [name, onScreen] : expected) {
        const NamedButton* button = content.refs.Button(name);
        ASSERT_NE(button, nullptr) << name;
        if (onScreen) {
            // A screen button sets the screenButton pointer and a world button sets worldButton,
            // so an entry of the wrong kind stops here before it is read.
            ASSERT_NE(button->screenButton, nullptr) << name;
            EXPECT_EQ(button->camera, content.refs.uiCamera) << name;
            // Screens hand their camera to their buttons when created.
            EXPECT_EQ(button->screenButton->mainCamera, content.refs.uiCamera) << name;
            // Checked for screen buttons alone; the world branch asks for no animation.
            EXPECT_NE(button->screenButton->animation, nullptr) << name;
        } else {
            ASSERT_NE(button->worldButton, nullptr) << name;
            EXPECT_EQ(button->camera, content.refs.gameCamera) << name;
        }
    }
    // An unknown name has to give null and not some other button, because the asserts above depend
    // on null to detect a missing one.
    EXPECT_EQ(content.refs.Button("nowhere"), nullptr);
}

TEST(GameScene, RunsTenSecondsIntoTheMainMenuWithoutAWarning) {
    ContentWorld content;
    // 600 frames at 60 per second make the ten seconds. No touch is sent, so the scene must reach
    // the menu by itself.
    content.world.Step(600);
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the warnings.
    EXPECT_EQ(content.Warnings(), std::vector<std::string>{});
    EXPECT_EQ(content.refs.gameManager->state, GameState_t::MainMenu);
    // The state alone would not show that the menu was started, so the manager's own flag is
    // checked as well.
    EXPECT_TRUE(content.refs.mainMenuManager->isActive);
}

}  // namespace
}  // namespace twintilt::testing
