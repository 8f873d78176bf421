/*
 * Builds a complete game scene in code and drives it as a player would, with taps, gravity and
 * stepped frames. Construction creates the controller and the player's side, then runs a chain of
 * builders in which later ones use pointers left by earlier ones, and finally hands the results to
 * the controller. A test then calls Begin() or goes straight to ReachMenu(), and from there moves
 * through start, session, game over and retry. The waiting helpers return false when the expected
 * state does not come in time, so a test should check each result before relying on the next step.
 * The queries read the outcome back from the same world: sounds, service calls, log lines,
 * settings and the timer.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/BlackTransition.h"
#include "effects/Transition.h"
#include "effects/TransitionManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/PoolOfEnemies.h"
#include "enemies/Rate.h"
#include "enemies/SpawnAngleManager.h"
#include "enemies/WarningSignal.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/MainMenuManager.h"
#include "flow/MusicPlayer.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/RatioAdjust.h"
#include "flow/TiltWarningManager.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Curve.h"
#include "powerups/PoolOfPowerups.h"
#include "powerups/PowerupManager.h"
#include "support/CharacterParts.h"
#include "support/CombatRig.h"
#include "support/PlayerRig.h"
#include "support/ScenePools.h"
#include "support/StandInSounds.h"
#include "tutorial/TutorialManager.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchUITimer.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt::testing {

// Content of the game scene beyond the characters: the UI atlas (timer digits, option switches),
// the buttons' and signs' clips and the six music clips. Declared before the world that uses it.
struct GameSceneContent {
    SpriteCollection ui;
    // Neither this model nor signClips is given an atlas, unlike the character model in
    // CombatContent; they carry clip names and durations and nothing to draw.
    SkeletonData buttonClips;
    SkeletonData signClips;
    // Wire() gives the controller the addresses of these six clips, so they have to stay in place
    // for as long as the scene can play them.
    AudioClip mainmenuLoop{"mainmenu_loop", 30.0f};
    AudioClip actionIntro{"action_intro", 4.0f};
    AudioClip actionLoop{"action_loop", 40.0f};
    AudioClip gameoverIntro{"gameover_intro", 3.0f};
    AudioClip gameoverLoop{"gameover_loop", 20.0f};
    AudioClip tutorialLoop{"tutorial_loop", 30.0f};

    GameSceneContent() {
        ui.name = "ui";
        // TimerText() reads these names back from the timer's pieces: a digit frame is its own
        // text, "dot" becomes a point and "none" counts as blank. Renaming one here changes what
        // the timer tests see.
        for (const char* frame : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "dot", "none",
                                  "menu_options_on", "menu_options_off"}) {
            ui.frames.push_back({frame, {0.8f, 1.2f}});
        }
        buttonClips.name = "button";
        buttonClips.clips = {{"idle", 1.0f, {}}, {"push", 0.25f, {}}, {"off", 0.3f, {}}};
        signClips.name = "signs";
        for (const char* clip :
             {"gyroUp", "tiltRight", "gyroDown", "tiltLeft", "shotBullet", "block", "welldone"}) {
            signClips.clips.push_back({clip, 1.2f, {}});
        }
    }
};

// The one game scene as the content builds it, with every manager the controller references:
// the controller first (so its Awake fixes the safe UI viewport), then the ratio adjustment, the
// player side (PlayerRig: camera pivot, wave effect, shake, gyro, rig), the enemy side, the
// powerups (no pickups), the tutorial with its two enemies and seven signs, transitions, music,
// the splash, logo and backdrop, the play screen with the pause button, the five screens with
// their buttons and the timer. Enemies are not spawned in sessions unless a test raises the cap.
// Begin() runs creation and the first frame.
struct GameSceneRig {
    // Sixty units above the play area, with the camera pivot's usual z of -10. BuildScreens() sets
    // the menu's world buttons at y 55 and 50, that is 5 and 10 units below this point.
    static constexpr Vector3 kMenuPosition{0.0f, 60.0f, -10.0f};

    // Members are destroyed in reverse order, so the scene inside `combat` goes first and the
    // pointers its components hold into `content` stay valid until then. Moving this below
    // `combat` would break that.
    GameSceneContent content;
    CombatWorld combat;
    // A short name for combat.world, not a second world; it has to be declared after `combat`
    // because it is bound to a member of it.
    TestWorld& world;
    GameManager& game;
    RatioAdjust& ratio;
    // Declared after `game` and `ratio`, since members are initialised in declaration order and
    // the controller and ratio objects must be created before the player's side.
    PlayerRig player;

    // The pointers from here on are null until the builders run in the constructor. The objects
    // belong to the world that created them, so the rig never deletes one.
    SpawnAngleManager* angles = nullptr;
    Rate* rate = nullptr;
    PoolOfSprites* enemyShots = nullptr;
    PoolOfSprites* enemySignals = nullptr;
    PoolOfPFX* bloodPfx = nullptr;
    PoolOfEnemies* enemyPool = nullptr;
    EnemyManager* enemyManager = nullptr;
    PowerupManager* powerupManager = nullptr;

    TutorialManager* tutorial = nullptr;
    Enemy* tutorialEnemy1 = nullptr;
    Enemy* tutorialEnemy2 = nullptr;

    TransitionManager* transitions = nullptr;
    MusicPlayer* music = nullptr;
    GameObject* gameScreen = nullptr;
    MainMenuManager* menu = nullptr;
    OptionsManager* options = nullptr;
    PauseManager* pause = nullptr;
    GameOverManager* gameOver = nullptr;
    TiltWarningManager* tilt = nullptr;
    TouchUITimer* timer = nullptr;

    // By the time the body runs, the controller, ratio adjustment and player side exist, and the
    // body adds the rest. Fields are filled in after AddComponent, which works because creation is
    // left to the first step; stepping the world between two builders would start components with
    // null references.
    GameSceneRig()
        : world(combat.world),
          game(world.Create("gameManager").AddComponent<GameManager>()),
          ratio(world.Create("ratioAdjust").AddComponent<RatioAdjust>()),
          player(combat) {
        // CombatWorld has already set the combat groups. They are passed in again here together
        // with the menu and enemy sounds, so that this later call carries both sets.
        world.engine.sfx.SetGroups(
            StandInSounds({"cursor", "cursorOff", "pause", "troca", "enemyShoot", "enemyHit", "enemyKill"},
                          1.0f, CombatContent::SoundGroups()));

        // The order matters: powerups and tutorial take enemyManager, powerups also take `angles`,
        // and the screens hang the pause button on gameScreen, which BuildPresentation() creates.
        // Wire() copies pointers, so it must come last or the controller would receive nulls.
        BuildEnemies();
        BuildPowerups();
        BuildTutorial();
        BuildPresentation();
        BuildScreens();
        Wire();
    }

    void Begin() { world.Step(); }

    // --- queries ---
    [[nodiscard]] int SoundCount(const std::string& group) const { return combat.SoundCount(group); }
    // Counts the recorded game service calls whose `what` equals the text exactly; the arguments
    // of a call play no part in the match.
    [[nodiscard]] int Calls(const std::string& what) const {
        const auto& calls = world.device.gameServices.calls;
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.what == what; }));
    }
    // Matches a whole log line, not a part of it, and looks at lines of every level since the
    // start of the world.
    [[nodiscard]] bool Logged(const std::string& text) const {
        const auto& lines = world.device.logLines;
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; });
    }
    // The fallback is returned for a key that was never stored, so a test that must tell "missing"
    // from a stored 0 should pass some other value, such as -1.
    [[nodiscard]] int Stored(const std::string& key, int fallback = 0) const {
        return world.engine.settings.GetInt(key, fallback);
    }
    // What the timer shows, read off its visible digit pieces from the left; empty when hidden.
    [[nodiscard]] std::string TimerText() const {
        std::string text;
        // The highest index is the leftmost digit, hence the walk downwards. With "1", "2", "dot"
        // and "5" on pieces 3, 2, 1 and 0, and any higher pieces hidden or on "none", the result
        // is "12.5".
        for (int i = TouchUITimer::numberPieces - 1; i >= 0; --i) {
            const Sprite* piece = timer->pieces[static_cast<std::size_t>(i)];
            // A piece can be blank in two ways, switched off or showing the frame "none", and both
            // are skipped. A timer with nothing visible therefore gives an empty string.
            if (!piece->enabled || piece->CurrentFrame() == "none") continue;
            text += piece->CurrentFrame() == "dot" ? "." : piece->CurrentFrame();
        }
        return text;
    }

    // --- driving ---
    template <typename Done>
    bool StepUntil(Done done, float seconds) {
        return world.StepUntil(done, seconds);
    }

    // A real touch on a screen button: its area's centre in screen pixels, began and ended.
    void Press(const TouchUIButton& button) {
        // A screen button's bounds are in viewport units, from 0 to 1 across the screen, so they
        // are scaled to pixels before the tap. A centre of (0.5, 0.25) on an 800 by 600 screen is
        // tapped at (400, 150).
        const Vector3 at = player.camera.ViewportToScreenPoint(button.bounds.center);
        world.Tap(at.x, at.y);
        // One frame runs so that the tap is taken in before returning. Whatever the button sets
        // off may need more frames, which is why callers follow this with StepUntil.
        world.Step();
    }
    // A real touch on a world button at its position, seen through the camera where it is now.
    void Press(const TouchWorldButton& button) {
        // The pixel depends on where the camera is at this moment. The menu buttons are far above
        // the play area, so press them only once the camera is at the menu, or the tap falls
        // outside the screen.
        const Vector3 at = player.camera.WorldToScreenPoint(button.transform().position());
        world.Tap(at.x, at.y);
        world.Step();
    }

    // Works from a freshly built rig, as waiting steps the world by itself. Both conditions are
    // needed: the controller's state alone does not tell whether the menu screen is active and
    // ready for a press.
    bool ReachMenu() {
        return StepUntil([this] { return menu->isActive && game.state == GameState_t::MainMenu; }, 15.0f);
    }
    // From the running menu: start (or the daily run), then wait for play (tutorial or session).
    bool StartFromMenu(bool daily = false) {
        Press(daily ? *menu->dailyButton : *menu->startButton);
        // True for either state, because a first start may lead into the tutorial. A caller that
        // needs one of them in particular has to look at game.state afterwards, as ReachSession()
        // does.
        return StepUntil(
            [this] { return game.state == GameState_t::Session || game.state == GameState_t::Tutorial; },
            5.0f);
    }
    bool ReachSession() {
        // Stored before any frame of this call runs, so the start leads to the session rather than
        // the tutorial. If the tutorial comes up all the same, the last check below turns the
        // result into false.
        world.engine.settings.SetInt("tutorialDone", 1);
        return ReachMenu() && StartFromMenu() && game.state == GameState_t::Session;
    }
    // The target dies (as its last health point goes); the session ends at once.
    void KillTarget() { player.target.Kill(); }
    // Meant for a running session. The kill goes straight to the target without any shot or
    // hurtbox, and the wait is for the game-over screen to be active, not just for the session to
    // have ended, so that its buttons can be pressed next.
    bool ReachGameOver() {
        KillTarget();
        return StepUntil([this] { return gameOver->isActive; }, 4.0f);
    }
    // Needs the game-over screen to be up, as after ReachGameOver(), since it taps the retry
    // button at its place on that screen. True once a new session is running.
    bool Retry() {
        Press(*gameOver->retryButton);
        return StepUntil([this] { return game.state == GameState_t::Session; }, 5.0f);
    }

    // Holds the device so that the rig rolls to `degrees` and waits until the gyro has settled.
    bool Roll(float degrees) {
        // The sideways share of gravity grows linearly with the angle, not with its sine, and y
        // completes a vector of length 1. For 45 degrees x is -0.5 and y about -0.866; for -90
        // degrees x is 1 and y is 0. Beyond 90 degrees either way the square root would get a
        // negative number and y would become NaN.
        const float x = -degrees / 90.0f;
        world.device.gravity = {x, -std::sqrt(1.0f - x * x), 0.0f};
        // The gyro needs several frames to arrive, so the wait allows a hundredth of a degree of
        // difference. It gives up after 3 seconds, which is what happens when the gyro is not
        // following the device.
        return StepUntil([this, degrees] { return std::fabs(player.gyro.eulerAngles.z - degrees) < 0.01f; },
                         3.0f);
    }
    // A finger on the lower left or right of the screen, as a player fires.
    void Fire(bool left) {
        // Positions are fractions of the current screen size, so the tap lands on the same spot at
        // any resolution: on 1000 by 600, left is (100, 180) and right is (900, 180).
        const float w = static_cast<float>(world.device.screenWidth);
        const float h = static_cast<float>(world.device.screenHeight);
        world.Tap(left ? 0.1f * w : 0.9f * w, 0.3f * h);
        world.Step();
    }
    // Returns the first active shot in pool order, which need not be the one fired first, and
    // nullptr when none is flying. Fire a single shot if a test has to know which one it gets.
    [[nodiscard]] Projectile* FlyingEnemyShot() const {
        for (PooledSprite* shot : enemyShots->pooledSprites) {
            // The cast is unchecked and relies on enemyShots holding Projectile objects, as
            // BuildEnemies() sets it up.
            if (shot->IsActive()) return static_cast<Projectile*>(shot);
        }
        return nullptr;
    }

private:
    // Used for pooled and tutorial enemies alike. One health point means that the first damaging
    // hit kills.
    Enemy& MakeEnemy(const std::string& name, GameObject* parent) {
        Enemy& enemy = combat.MakeActor<Enemy>(name, parent);
        enemy.gameObject().AddComponent<Health>().healthPoints = 1;
        enemy.hurtbox = &AddHurtbox(world, enemy.gameObject(), ProjectileType_t::Player);
        // The muzzle is a child of the enemy, so the point where shots start moves and turns with
        // it.
        enemy.projectileShootingPosition = &world.Create(name + "_muzzle", &enemy.gameObject()).transform();
        TuneEnemyAsContent(enemy);
        return enemy;
    }

    // Must run after the player's side exists, since the target, gyro, shake and effects are taken
    // from there. Afterwards `angles` and enemyManager are ready for the powerups, which share
    // them.
    void BuildEnemies() {
        angles = &world.Create("spawnAngles").AddComponent<SpawnAngleManager>();
        rate = &world.Create("spawnRate").AddComponent<Rate>();
        // Both keys of each curve hold 2, so the rate stays at 2 over the whole range and spawn
        // timing does not drift as a session goes on.
        rate->introCurve = Curve::Linear({{0.0f, 2.0f}, {600.0f, 2.0f}});
        rate->endCurve = Curve::Linear({{0.0f, 2.0f}, {10.0f, 2.0f}});
        // The last argument gives each shot the hurtbox child, without which player shots and
        // shooter bodies could not meet it. The player's own pools are made with false.
        enemyShots = &combat.MakePool("enemyShots", ProjectileType_t::Enemy, 24, true);
        enemySignals = &MakeSignalPool(world, "enemySignals", 8);
        bloodPfx = &MakePfxPool(world, "bloodPfx", 4);
        enemyPool = &world.Create("enemies").AddComponent<PoolOfEnemies>();
        enemyPool->target = &player.target.transform();
        // Only these three go into the pool. The tutorial's two enemies are made separately and
        // are never added to it, so the manager cannot hand them out in a session.
        for (int i = 0; i < 3; ++i) {
            enemyPool->enemies.push_back(&MakeEnemy("enemy_" + std::to_string(i), &enemyPool->gameObject()));
        }
        enemyManager = &world.Create("enemyManager").AddComponent<EnemyManager>();
        enemyManager->spawnRate = rate;
        enemyManager->spawnAngleManager = angles;
        enemyManager->spawnRanking = Curve::Linear({{0.0f, 0.0f}});
        // A cap of 0 at every time keeps sessions empty. A test that wants enemies replaces this
        // curve; the pool of three still bounds how many there can be.
        enemyManager->spawnCap = Curve::Linear({{0.0f, 0.0f}});
        enemyManager->gyro = &player.gyro;
        enemyManager->projectilePool = enemyShots;
        enemyManager->warningSignalPool = enemySignals;
        enemyManager->enemyPool = enemyPool;
        enemyManager->camShake = &player.camShake;
        enemyManager->bloodSplatter = &player.bloodSplatter;
        enemyManager->bloodPfxPool = bloodPfx;
        // Explosions and projectile hits come from the player's pools, of 2 and 4 effects, so both
        // sides draw on the same few; only the enemies' blood has a pool of its own.
        enemyManager->explosionPfxPool = &player.explosionPfx;
        enemyManager->projectileHitPfxPool = &player.hitPfx;
    }

    void BuildPowerups() {
        powerupManager = &world.Create("powerupManager").AddComponent<PowerupManager>();
        powerupManager->playerManager = &player.manager;
        powerupManager->enemyManager = enemyManager;
        powerupManager->spawnAngleManager = angles;
        powerupManager->waves = &player.waves;
        powerupManager->camShake = &player.camShake;
        // Both pickup pools are left empty on purpose, so the manager runs with all its references
        // set but has nothing to spawn. A test about pickups has to fill them itself.
        powerupManager->weaponPowerups = &world.Create("weaponPowerups").AddComponent<PoolOfPowerups>();
        powerupManager->healthPowerups = &world.Create("healthPowerups").AddComponent<PoolOfPowerups>();
        powerupManager->weaponSignals = &MakeSignalPool(world, "weaponSignals", 1);
        powerupManager->healthSignals = &MakeSignalPool(world, "healthSignals", 1);
        // Falls from 6 through 3 to 1 as the input goes from 1 to 3, so a higher input gives a
        // smaller value.
        powerupManager->weaponSpawnRate = Curve::Linear({{1.0f, 6.0f}, {2.0f, 3.0f}, {3.0f, 1.0f}});
    }

    // The signs share one model and differ only in the clip that is played on them, so no clip is
    // chosen here.
    SkeletonAnimation* MakeSign(const std::string& name, GameObject& parent) {
        GameObject& object = world.Create(name, &parent);
        object.AddComponent<MeshRenderer>();
        SkeletonAnimation& skeleton = object.AddComponent<SkeletonAnimation>();
        skeleton.skeletonDataAsset = &content.signClips;
        return &skeleton;
    }

    // The enemies and signs are children of tutorialObject while the manager stands on an object
    // of its own, so switching the visuals off does not switch off the manager that controls them.
    void BuildTutorial() {
        GameObject& visuals = world.Create("tutorialObject");
        tutorialEnemy1 = &MakeEnemy("tutorialEnemy1", &visuals);
        tutorialEnemy2 = &MakeEnemy("tutorialEnemy2", &visuals);
        tutorial = &world.Create("tutorialManager").AddComponent<TutorialManager>();
        tutorial->gyro = &player.gyro;
        tutorial->playerManager = &player.manager;
        tutorial->enemyManager = enemyManager;
        tutorial->target = &player.target;
        tutorial->tutorialObject = &visuals;
        tutorial->enemy1 = tutorialEnemy1;
        tutorial->enemy2 = tutorialEnemy2;
        tutorial->tutorialSign = &world.Create("tutorialSign", &visuals).AddComponent<Sprite>();
        tutorial->firstSpinSign = MakeSign("firstSpinSign", visuals);
        tutorial->secondSpinSign = MakeSign("secondSpinSign", visuals);
        tutorial->firstShootSign = MakeSign("firstShootSign", visuals);
        tutorial->secondShootSign = MakeSign("secondShootSign", visuals);
        tutorial->shootProjectileSign = MakeSign("shootProjectileSign", visuals);
        tutorial->blockProjectileSign = MakeSign("blockProjectileSign", visuals);
        tutorial->wellDoneSign = MakeSign("wellDoneSign", visuals);
    }

    void BuildPresentation() {
        transitions = &world.Create("transitions").AddComponent<TransitionManager>();
        GameObject& black = world.Create("blackTransition");
        black.AddComponent<MeshRenderer>();
        transitions->toBlackTransition = &black.AddComponent<BlackTransition>();
        GameObject& spiral = world.Create("spiralTransition");
        spiral.AddComponent<MeshRenderer>();
        transitions->spiralTransition = &spiral.AddComponent<Transition>();
        // These times count against the limits of the waiting helpers, such as the 5 seconds of
        // StartFromMenu() and Retry(). Raise those limits too if the transitions are made much
        // longer.
        transitions->blackTransitionTime = 0.5f;
        transitions->spiralTransitionTime = 0.8f;

        GameObject& musicObject = world.Create("music");
        music = &musicObject.AddComponent<MusicPlayer>();
        music->singleMusic = &world.Create("singleMusic", &musicObject).AddComponent<AudioSource>();
        music->loopMusic = &world.Create("loopMusic", &musicObject).AddComponent<AudioSource>();

        // Left without components: it serves as the parent of the pause button and pause sprite,
        // so that play-time controls can be shown and hidden together.
        gameScreen = &world.Create("gameScreen");
    }

    // The position is in world units although the button is used in screen space. The collider
    // gives its extent, 3 by 2 units, so buttons on one screen need more than 3 units between
    // centres side by side, or more than 2 one above the other, to stay apart.
    TouchUIButton& AddButton(const std::string& name, Vector3 position, GameObject* parent) {
        GameObject& object = world.Create(name, parent);
        object.transform().SetPosition(position);
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.size = {3.0f, 2.0f};
        SkeletonAnimation& skeleton = object.AddComponent<SkeletonAnimation>();
        skeleton.skeletonDataAsset = &content.buttonClips;
        TouchUIButton& button = object.AddComponent<TouchUIButton>();
        button.box = &box;
        button.animation = &skeleton;
        return button;
    }

    // Unlike AddButton() it adds no animation and requires a parent. Its collider stays in the
    // world, so the button moves across the screen as the camera moves.
    TouchWorldButton& AddWorldButton(const std::string& name, Vector3 position, GameObject& parent) {
        GameObject& object = world.Create(name, &parent);
        object.transform().SetPosition(position);
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.size = {3.0f, 2.0f};
        TouchWorldButton& button = object.AddComponent<TouchWorldButton>();
        button.box = &box;
        return button;
    }

    // Sets the collection but no frame; what the sprite shows is left to the component that owns
    // it. Without a parent the object stands at the top level.
    Sprite* MakeSprite(const std::string& name, GameObject* parent = nullptr) {
        Sprite& sprite = world.Create(name, parent).AddComponent<Sprite>();
        sprite.collection = &content.ui;
        return &sprite;
    }

    // Screens before their buttons, as the content creates them.
    void BuildScreens() {
        GameObject& menuRoot = world.Create("mainMenu");
        menu = &menuRoot.AddComponent<MainMenuManager>();
        menu->mainCamera = &player.camera;
        menu->cameraPivot = &player.pivot.transform();
        menu->mainMenuPosition = &world.Create("menuPosition").transform();
        // Set after the object is created, and before the first step, so that the menu finds its
        // final camera place from the start.
        menu->mainMenuPosition->SetPosition(kMenuPosition);
        menu->startButton = &AddWorldButton("startButton", {-10.0f, 55.0f, 0.0f}, menuRoot);
        menu->dailyButton = &AddWorldButton("dailyButton", {0.0f, 50.0f, 0.0f}, menuRoot);
        menu->optionsButton = &AddWorldButton("menuOptionsButton", {0.0f, 55.0f, 0.0f}, menuRoot);
        menu->scoresButton = &AddWorldButton("menuScoresButton", {10.0f, 55.0f, 0.0f}, menuRoot);

        GameObject& optionsRoot = world.Create("options");
        options = &optionsRoot.AddComponent<OptionsManager>();
        options->mainCamera = &player.camera;
        // The back sprites of the screens are not children of their screen roots, in contrast to
        // the buttons and switches, so switching a root off does not hide them by itself.
        options->backUI = MakeSprite("optionsBackUI");
        options->optionsSpriteCollectionData = &content.ui;
        options->vibrationButton = &AddButton("vibrationButton", {-12.0f, 4.0f, 0.0f}, &optionsRoot);
        options->shakeButton = &AddButton("shakeButton", {-6.0f, 4.0f, 0.0f}, &optionsRoot);
        options->musicButton = &AddButton("musicButton", {0.0f, 4.0f, 0.0f}, &optionsRoot);
        options->sfxButton = &AddButton("sfxButton", {6.0f, 4.0f, 0.0f}, &optionsRoot);
        options->waveButton = &AddButton("waveButton", {12.0f, 4.0f, 0.0f}, &optionsRoot);
        // Where the pause and game-over screens have their options button.
        options->backButton = &AddButton("optionsBackButton", {6.0f, 0.0f, 0.0f}, &optionsRoot);
        options->vibrationSwitch = MakeSprite("vibrationSwitch", &optionsRoot);
        options->shakeSwitch = MakeSprite("shakeSwitch", &optionsRoot);
        options->musicSwitch = MakeSprite("musicSwitch", &optionsRoot);
        options->sfxSwitch = MakeSprite("sfxSwitch", &optionsRoot);
        options->waveSwitch = MakeSprite("waveSwitch", &optionsRoot);

        GameObject& pauseRoot = world.Create("pause");
        pause = &pauseRoot.AddComponent<PauseManager>();
        pause->mainCamera = &player.camera;
        pause->backUI = MakeSprite("pauseBackUI");
        // A child of gameScreen rather than of the pause screen, because it must be there during
        // play, when the pause screen is not.
        pause->pauseButton = &AddButton("pauseButton", {21.0f, 11.0f, 0.0f}, gameScreen);
        // The retry and tilt back buttons have this same place, (-6, 0), on their own screens. A
        // tap there means something different depending on which screen is active, so tests should
        // wait for the screen before pressing.
        pause->backButton = &AddButton("pauseBackButton", {-6.0f, 0.0f, 0.0f}, &pauseRoot);
        pause->optionsButton = &AddButton("pauseOptionsButton", {6.0f, 0.0f, 0.0f}, &pauseRoot);
        pause->pauseSprite = MakeSprite("pauseSprite", gameScreen);
        // The pause and game-over screens each have their own size and place for the one shared
        // timer, 0.3 here and 0.4 at game over, so a test can tell from the timer which layout was
        // applied.
        pause->timerSize = 0.3f;
        pause->timerPosition = {0.5f, 0.3f};

        GameObject& gameOverRoot = world.Create("gameOver");
        gameOver = &gameOverRoot.AddComponent<GameOverManager>();
        gameOver->mainCamera = &player.camera;
        gameOver->retryButton = &AddButton("retryButton", {-6.0f, 0.0f, 0.0f}, &gameOverRoot);
        gameOver->optionsButton = &AddButton("gameOverOptionsButton", {6.0f, 0.0f, 0.0f}, &gameOverRoot);
        gameOver->scoresButton = &AddButton("gameOverScoresButton", {0.0f, -6.0f, 0.0f}, &gameOverRoot);
        gameOver->backUI = MakeSprite("gameOverBackUI");
        gameOver->timerSize = 0.4f;
        gameOver->timerPosition = {0.5f, 0.35f};

        GameObject& tiltRoot = world.Create("tiltWarning");
        tilt = &tiltRoot.AddComponent<TiltWarningManager>();
        tilt->gyro = &player.gyro;
        tilt->mainCamera = &player.camera;
        tilt->backUI = MakeSprite("tiltBackUI");
        tilt->backButton = &AddButton("tiltBackButton", {-6.0f, 0.0f, 0.0f}, &tiltRoot);

        timer = &world.Create("timer").AddComponent<TouchUITimer>();
        timer->spriteCollectionData = &content.ui;
    }

    // Copies the finished pointers into the controller. A manager added to the scene must also be
    // handed over here, before the first step, or the controller starts without it.
    void Wire() {
        // PlayerRig has set this for suites that run without a controller. Clearing it means that
        // a wave effect found here later must have come through game.waveEffect.
        player.manager.waves = nullptr;  // handed over by the controller when it is created
        game.gyro = &player.gyro;
        game.playerManager = &player.manager;
        game.enemyManager = enemyManager;
        game.powerupManager = powerupManager;
        game.ratioAdjust = &ratio;
        game.mainMenuManager = menu;
        game.camShake = &player.camShake;
        game.transitionManager = transitions;
        game.optionsManager = options;
        game.gameOverManager = gameOver;
        game.pauseManager = pause;
        game.tutorialManager = tutorial;
        game.tiltWarningManager = tilt;
        game.waveEffect = &player.waves;
        game.splashScreen = MakeSprite("splash");
        game.companyLogo = MakeSprite("companyLogo");
        game.backUIScreen = MakeSprite("backUIScreen");
        game.timer = timer;
        game.gameScreen = gameScreen;
        game.musicPlayer = music;
        game.mainmenu_loop = &content.mainmenuLoop;
        game.action_intro = &content.actionIntro;
        game.action_loop = &content.actionLoop;
        game.gameover_intro = &content.gameoverIntro;
        game.gameover_loop = &content.gameoverLoop;
        game.tutorial_loop = &content.tutorialLoop;
    }
};

}  // namespace twintilt::testing
