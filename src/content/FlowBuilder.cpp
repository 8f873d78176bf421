/*
 * Makes the game's controller and its music player and joins the controller to the rest of the
 * scene. The three functions belong to different moments of the build: CreateGameManager at the
 * start, BuildMusic along the way, and WireGameManager once the managers are in the refs. The last
 * one copies pointers, so a manager put into the refs after it does not reach the controller.
 */
#include "content/FlowBuilder.h"

#include <string>
#include <utility>

#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/GameScene.h"
#include "content/SceneMaker.h"
#include "flow/GameManager.h"
#include "flow/MusicPlayer.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"

namespace twintilt {

namespace {

// Turns an unknown clip into an error while loading, so that no null clip gets into the
// controller.
AudioClip* MusicClip(AssetLibrary& assets, const char* name) {
    AudioClip* clip = assets.FindMusic(name);
    if (clip == nullptr) {
        throw ContentError(std::string("sounds.json: music: missing the clip \"") + name +
                           "\", which the game flow plays");
    }
    return clip;
}

}  // namespace

GameManager& CreateGameManager(SceneMaker& maker, GameSceneRefs& refs) {
    GameManager& manager = maker.Object("gameManager", nullptr).AddComponent<GameManager>();
    refs.gameManager = &manager;
    return manager;
}

void BuildMusic(SceneMaker& maker, GameSceneRefs& refs) {
    GameObject& object = maker.Object("musicPlayer", nullptr);
    // Both sources sit on one object and have the same type, so the player is told by pointer
    // which is which.
    AudioSource& single = object.AddComponent<AudioSource>();
    AudioSource& loop = object.AddComponent<AudioSource>();
    MusicPlayer& player = object.AddComponent<MusicPlayer>();
    player.singleMusic = &single;
    player.loopMusic = &loop;
    refs.musicPlayer = &player;
}

// CreateGameManager must have run, as the controller is used here without a check.
void WireGameManager(SceneMaker& maker, GameSceneRefs& refs, const GameSceneOptions& options) {
    GameManager& manager = *refs.gameManager;
    manager.gyro = refs.gyro;
    manager.playerManager = refs.playerManager;
    manager.enemyManager = refs.enemyManager;
    manager.powerupManager = refs.powerupManager;
    manager.ratioAdjust = refs.ratioAdjust;
    manager.mainMenuManager = refs.mainMenuManager;
    manager.camShake = refs.camShake;
    manager.transitionManager = refs.transitionManager;
    manager.optionsManager = refs.optionsManager;
    manager.gameOverManager = refs.gameOverManager;
    manager.pauseManager = refs.pauseManager;
    manager.tutorialManager = refs.tutorialManager;
    manager.tiltWarningManager = refs.tiltWarningManager;
    manager.waveEffect = refs.waveEffect;
    manager.timer = refs.timer;
    manager.gameScreen = refs.gameScreen;
    manager.musicPlayer = refs.musicPlayer;

    AssetLibrary& assets = maker.assets();
    manager.mainmenu_loop = MusicClip(assets, "mainmenu_loop");
    manager.action_intro = MusicClip(assets, "action_intro");
    manager.action_loop = MusicClip(assets, "action_loop");
    manager.gameover_intro = MusicClip(assets, "gameover_intro");
    manager.gameover_loop = MusicClip(assets, "gameover_loop");
    manager.tutorial_loop = MusicClip(assets, "tutorial_loop");

    // An option that is set wins even when it is false. The argument of value_or is evaluated
    // either way, so scene.json is read and a bad doTutorial in it fails even when overridden.
    manager.doTutorial = options.doTutorial.value_or(maker.File("scene.json").Bool("doTutorial", false));
    manager.startAtSession = options.startAtSession;
}

}  // namespace twintilt
