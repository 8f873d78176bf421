/*
 * Runs the game from splash to game over as a chain of steps, where the callback of one screen
 * transition starts the next. Update advances only the session and the tutorial; the rest is
 * driven by events from the menu, pause, options, tilt and game-over screens. Handlers are
 * subscribed when a screen opens and removed when it is left, so the pairing of these calls
 * decides what a button does. Play is set up behind a spiral transition and begins in the callback
 * of the one that uncovers it. Scene references may be null and are checked before use.
 */
#include "flow/GameManager.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "combat/Gyro.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "core/DailySeed.h"
#include "core/Event.h"
#include "core/Vector3.h"
#include "effects/CamShakeManager.h"
#include "effects/Gibber.h"
#include "effects/GravityFloater.h"
#include "effects/PFX.h"
#include "effects/TransitionManager.h"
#include "effects/WaveEffect.h"
#include "enemies/EnemyManager.h"
#include "flow/GameOverManager.h"
#include "flow/MainMenuManager.h"
#include "flow/MusicPlayer.h"
#include "flow/OptionsManager.h"
#include "flow/PauseManager.h"
#include "flow/RatioAdjust.h"
#include "flow/TiltWarningManager.h"
#include "platform/AudioClip.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "powerups/Powerup.h"
#include "powerups/PowerupManager.h"
#include "tutorial/TutorialManager.h"
#include "widgets/TouchUIButton.h"
#include "widgets/TouchUITimer.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt {

const char* const GameManager::kBuildLeaderboardID = TWINTILT_LEADERBOARD_ID;
const char* const GameManager::kDailyLeaderboardID = "daily";

namespace {

constexpr float kMenuMusicVolume = 0.75f;
constexpr float kTutorialMusicVolume = 0.5f;
constexpr float kSessionMusicVolume = 0.75f;
constexpr float kSessionMusicOverlap = 0.1f;  // seconds
constexpr float kGameOverMusicVolume = 0.75f;
constexpr float kMusicFadeOut = 0.25f;          // seconds
constexpr float kLogoWait = 1.0f;               // seconds of black before the logo fades in
constexpr float kLogoShowTime = 1.25f;          // seconds the logo stays
constexpr float kMenuFadeOutDelay = 0.5f;       // seconds
constexpr float kSpiralCoverDelay = 0.02f;      // seconds
constexpr float kSpiralUncoverDelay = 0.5f;     // seconds
constexpr float kVibrationConfirmation = 0.1f;  // seconds

// These three helpers accept null, so callers can pass optional scene references directly. The
// first two switch a whole object on or off, while EnableSprite touches the sprite component
// alone.
void ShowObject(GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

void ShowSpriteObject(Sprite* sprite, bool show) {
    if (sprite) sprite->gameObject().SetActive(show);
}

void EnableSprite(Sprite* sprite, bool enabled) {
    if (sprite) sprite->enabled = enabled;
}

}  // namespace

// --- engine calls ---

void GameManager::Awake() {
    // Identifies the timer between the end of a session and the game-over screen; the instance ID
    // keeps it distinct for each manager.
    gameOverDelayTag = "gameOverDelay_" + std::to_string(GetInstanceID());
    state = GameState_t::Splash;
    if (ratioAdjust) {
        RatioAdjust::SetTargetResolution(targetResolution);
        ratioAdjust->DoAdjustment();
    }
    // The player and the enemies share this one wave effect, so SetWave switches it for both.
    if (playerManager) playerManager->waves = waveEffect;
    if (enemyManager) enemyManager->waves = waveEffect;
}

// Applies the stored options to the sound, shake, wave and vibration systems, puts away the play
// and overlay screens, then enters the flow. With startAtSession set, it goes straight to a
// session and skips splash, logo and menu.
void GameManager::Start() {
    engine().time.vSyncCount = 1;
    // Has to exist before the next line, and the vibration switch in the options later uses it
    // without a check.
    vibration.emplace();
    vibration->SetVibration(IsOptionOn(&OptionsManager::vibrationPref));
    if (musicPlayer) musicPlayer->Mute(!IsOptionOn(&OptionsManager::musicPref));
    engine().sfx.MuteAll(!IsOptionOn(&OptionsManager::sfxPref));
    SetShake(IsOptionOn(&OptionsManager::shakePref));
    SetWave(IsOptionOn(&OptionsManager::wavefxPref));
    if (gyro) gyro->Activate(true);

    ShowObject(gameScreen, false);
    // Remembers the normal time scale. Pause sets the engine's value to 0 and UnPause restores
    // this one, so it must be read while the game is not paused.
    timeScale = engine().time.timeScale;
    ShowSpriteObject(backUIScreen, false);

    if (optionsManager) optionsManager->Deactivate();
    if (gameOverManager) gameOverManager->Deactivate();
    if (pauseManager) {
        if (pauseManager->pauseButton) pauseManager->pauseButton->Deactivate();
        pauseManager->Deactivate();
        pauseManager->ShowPause(false);
    }
    if (tiltWarningManager) tiltWarningManager->Deactivate();

    // Loaded now so the session music starts without a stall.
    if (action_loop) action_loop->LoadAudioData();
    if (startAtSession) {
        SignInForReRun();
        FadeInSession();
        engine().SetUpRequestedSession();
        return;
    }
    ShowSplashScreen();
    AuthenticateGameService();
}

// Only records the result of the sign-in. AuthenticateGameService also moves on from the splash
// screen in its callback, which must not happen when a session is started directly.
void GameManager::SignInForReRun() {
    engine().gameServices.Activate();
    engine().gameServices.Authenticate([this](bool success) { gameServiceLogin = success; });
}

void GameManager::Update() {
    if (engine().isDevelopmentBuild() && engine().input.GetKeyDown(KeyCode::X)) DebugEndSession();
    // sessionTime grows in this state alone, so pauses, fades and the game-over screen do not
    // count. The same value paces enemies and powerups, is shown by the timer and becomes the
    // score.
    if (state == GameState_t::Session) {
        const float deltaTime = engine().time.deltaTime();
        sessionTime += deltaTime;
        if (enemyManager) enemyManager->OnSessionUpdate(sessionTime);
        if (powerupManager) powerupManager->UpdateTime(sessionTime);
        if (tiltWarningManager) tiltWarningManager->UpdateTilt(deltaTime);
    } else if (state == GameState_t::Tutorial) {
        // The end of the tutorial is polled here each frame. EndTutorial changes the state at
        // once, so this branch does not call it a second time.
        if (tutorialManager && tutorialManager->IsDone()) EndTutorial();
    }
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    // Silent on purpose; the player resumes from the pause screen.
    if (!hasFocus && state == GameState_t::Session) Pause();
}

// --- opening sequence ---

void GameManager::AuthenticateGameService() {
    GameServices& services = engine().gameServices;
    services.Activate();
    engine().log.Info("InitGameServiceLogin Activated");
    // The answer to the sign-in is what moves the opening on: the splash screen stays until it
    // arrives, and success and failure both lead to the logo. By the time the menu is built,
    // gameServiceLogin therefore holds the result.
    services.Authenticate([this](bool success) {
        engine().log.Info(success ? "InitGameServiceLogin Authenticate True"
                                  : "InitGameServiceLogin Authenticate False");
        gameServiceLogin = success;
        HideSplashScreen();
    });
}

void GameManager::ShowSplashScreen() {
    EnableSprite(companyLogo, false);
    EnableSprite(splashScreen, true);
}

// The splash image is swapped for the logo in the fade's callback and not right after the call, so
// the change takes place behind black.
void GameManager::HideSplashScreen() {
    RunTransition(
        &TransitionManager::FadeInBlack,
        [this] {
            EnableSprite(splashScreen, false);
            ShowCompanyLogo();
        },
        0.0f);
}

// The logo is enabled while the screen is still black, and the fade that reveals it starts after
// kLogoWait. The menu music begins here already and plays on into the menu until FadeInGame stops
// it.
void GameManager::ShowCompanyLogo() {
    EnableSprite(companyLogo, true);
    RunTransition(
        &TransitionManager::FadeOutBlack, [this] { HideCompanyLogo(); }, kLogoWait);
    if (musicPlayer) musicPlayer->Play(mainmenu_loop, true, kMenuMusicVolume);
}

void GameManager::HideCompanyLogo() {
    RunTransition(
        &TransitionManager::FadeInBlack,
        [this] {
            EnableSprite(companyLogo, false);
            if (mainMenuManager) mainMenuManager->MoveCameraToMenuPosition();
            ShowMainMenu();
        },
        kLogoShowTime);
}

// The scores button is settled before the screen is revealed: wired when signed in, hidden
// otherwise. The start, daily and options events are subscribed only in the callback of the fade,
// so a press during the fade does not start a game.
void GameManager::ShowMainMenu() {
    state = GameState_t::MainMenu;
    if (mainMenuManager) {
        if (gameServiceLogin) {
            mainMenuManager->OnScores.Subscribe<&GameManager::ShowScore>(this);
        } else if (mainMenuManager->scoresButton) {
            mainMenuManager->scoresButton->Hide();
        }
    }
    RunTransition(
        &TransitionManager::FadeOutBlack,
        [this] {
            if (!mainMenuManager) return;
            mainMenuManager->Enable();
            mainMenuManager->OnStartGame.Subscribe<&GameManager::MainMenuManager_OnStartGame>(this);
            mainMenuManager->OnDailyGame.Subscribe<&GameManager::MainMenuManager_OnDailyGame>(this);
            mainMenuManager->OnOptions.Subscribe<&GameManager::MainMenuManager_OnOptions>(this);
        },
        kMenuFadeOutDelay);
}

void GameManager::MainMenuManager_OnStartGame(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    dailySession = false;
    LeaveMainMenu();
}

void GameManager::MainMenuManager_OnDailyGame(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    dailySession = true;
    LeaveMainMenu();
}

void GameManager::LeaveMainMenu() {
    // The menu's start, daily and options subscriptions stay: the menu is never enabled again.
    if (mainMenuManager) {
        mainMenuManager->Disable();
        mainMenuManager->OnScores.Unsubscribe<&GameManager::ShowScore>(this);
    }
    // doTutorial forces the tutorial even when the stored setting says it has been completed.
    if (!IsTutorialDone() || doTutorial) {
        FadeInGame(&GameManager::FadeInTutorial);
    } else {
        FadeInGame(&GameManager::FadeInSession);
    }
    PlayCursorOnSFX();
}

// The common way into play from the menu, the finished tutorial and a retry. The step is a pointer
// to a member function, called on this object from the spiral's callback, so its set-up work
// happens behind the cover.
void GameManager::FadeInGame(FlowStep callback) {
    if (musicPlayer) musicPlayer->Stop(kMusicFadeOut);
    RunTransition(
        &TransitionManager::FadeInSpiral, [this, callback] { (this->*callback)(); }, kSpiralCoverDelay);
}

// --- tutorial ---

void GameManager::FadeInTutorial() {
    // The scene is arranged before the spiral opens, but StartTutorial waits for its callback.
    // Until then the state is not Tutorial, so Update does not ask the tutorial whether it is
    // done.
    SetTutorial();
    RunTransition(
        &TransitionManager::FadeOutSpiral, [this] { StartTutorial(); }, kSpiralUncoverDelay);
}

// Shared by the tutorial and session set-ups. It runs again on each retry, when the menu is
// already off and it is the game-over buttons that need disabling.
void GameManager::LeaveMenusForPlay() {
    if (mainMenuManager) mainMenuManager->gameObject().SetActive(false);
    ShowObject(gameScreen, true);
    if (gameOverManager) {
        gameOverManager->DisableRetry();
        gameOverManager->DisableScores();
    }
    if (mainMenuManager) {
        mainMenuManager->ResetCamera();
        mainMenuManager->Disable();
    }
}

void GameManager::SetTutorial() {
    sessionTime = 0.0f;
    if (gyro) gyro->Restart();
    LeaveMenusForPlay();
    // No EndSession subscription: the tutorial cannot be lost.
    if (playerManager) {
        playerManager->Activate();
        if (playerManager->target) {
            playerManager->target->SetInvicibility(true);
            playerManager->target->SetInvulnerablity(true);
        }
    }
    ShowSpriteObject(backUIScreen, false);
    SetShake(IsOptionOn(&OptionsManager::shakePref));
}

void GameManager::StartTutorial() {
    state = GameState_t::Tutorial;
    if (playerManager) playerManager->CanStartShooting();
    if (musicPlayer) musicPlayer->Play(tutorial_loop, true, kTutorialMusicVolume);
    if (tutorialManager) tutorialManager->StartTutorial();
}

void GameManager::EndTutorial() {
    if (state == GameState_t::Pause) UnPause();
    // Written after UnPause, because that call sets the state to Session. TutorialDone matches no
    // branch in Update, so nothing advances while the spiral closes.
    state = GameState_t::TutorialDone;
    if (camShake) camShake->DeActivate(false);
    if (playerManager) {
        playerManager->OnGameOver.Unsubscribe<&GameManager::EndSession>(this);
        playerManager->DeActivate();
    }
    if (enemyManager) enemyManager->OnSessionEnd();
    HideOptions(false);
    FadeInGame(&GameManager::FadeInSession);
    // From now on LeaveMainMenu goes straight to a session, unless doTutorial is set.
    engine().settings.SetInt(tutorialDonePref, 1);
}

// --- session ---

void GameManager::FadeInSession() {
    ChooseSessionSeed();
    engine().sessions.Request([this](std::uint64_t /*seed*/) { SetUpSession(); });
}

// A seed handed out by the game service comes first. Without one, a daily session computes its
// seed from the date on the device's clock, while a normal session sets none and leaves the choice
// to the session object.
void GameManager::ChooseSessionSeed() {
    const std::optional<std::uint64_t> handedOut = engine().gameServices.RunSeed(dailySession);
    if (handedOut) {
        engine().sessions.SetNextSeed(*handedOut);
    } else if (dailySession) {
        engine().sessions.SetNextSeed(DailySeed(DailyDate(engine().device().WallClock())));
    }
}

// The two start handlers of the menu set dailySession and a retry leaves it alone, so a retried
// daily run reports to the daily board again.
std::string_view GameManager::SessionLeaderboardID() const {
    return dailySession ? std::string_view(kDailyLeaderboardID) : std::string_view(leaderboardID);
}

void GameManager::ResetForSession() {
    // The device's roll at the last game over is not this session's.
    if (gyro) gyro->Restart();
    // Pools pick among their free members at random: what the last session left showing (splats,
    // gibs, shots, pickups, effects) would change this session's draws.
    for (Component* component : gameObject().scene().ComponentsInCreationOrder()) {
        // The four checks are independent and not chained with else, so a component that matches
        // more than one type gets each reset.
        if (auto* pool = dynamic_cast<PoolOfSprites*>(component)) pool->Deactivate();
        if (auto* effect = dynamic_cast<PFX*>(component)) effect->Deactivate();
        if (auto* pickup = dynamic_cast<Powerup*>(component)) pickup->Deactivate();
        if (auto* gibber = dynamic_cast<Gibber*>(component)) gibber->RefillSpriteList();
    }
    if (enemyManager) enemyManager->Deactivate();
}

// Clears what the last session left, prepares the new one and then opens the spiral. Clearing
// comes first so that SetSession activates the player in an emptied scene. The state stays as it
// was until StartSession runs in the spiral's callback, so session time does not run during the
// opening.
void GameManager::SetUpSession() {
    ResetForSession();
    SetSession();
    RunTransition(
        &TransitionManager::FadeOutSpiral, [this] { StartSession(); }, kSpiralUncoverDelay);
    engine().sfx.Play("troca");
    // Floaters of the play field first shown by this set-up draw their spin right after it, when
    // they start; those started in an earlier session draw it here, at the same point of the draws.
    for (Component* component : gameObject().scene().ComponentsInCreationOrder()) {
        auto* floater = dynamic_cast<GravityFloater*>(component);
        if (floater && floater->HasStarted() && floater->gameObject().activeInHierarchy())
            floater->DrawSpinDirection();
    }
}

void GameManager::SetSession() {
    sessionTime = 0.0f;
    LeaveMenusForPlay();
    if (playerManager) {
        playerManager->Activate();
        // Paired with the removal in EndSession, which keeps it at one subscription per session.
        playerManager->OnGameOver.Subscribe<&GameManager::EndSession>(this);
        if (playerManager->target) {
            // SetTutorial turned both protections on, and nothing else here turns them off;
            // without these two calls the player could not lose the session that follows a
            // tutorial.
            playerManager->target->SetInvicibility(false);
            playerManager->target->SetInvulnerablity(false);
        }
    }
    if (enemyManager) enemyManager->Deactivate();
    ShowSpriteObject(backUIScreen, false);
    // EndTutorial and EndSession switch the shake off whatever the option says, so the stored
    // choice has to be applied again for each session.
    SetShake(IsOptionOn(&OptionsManager::shakePref));
    if (tutorialManager) ShowObject(tutorialManager->tutorialObject, false);
    if (tiltWarningManager) {
        // A device left flat at the last game over must not carry its count into this session.
        tiltWarningManager->ResetCheck();
        tiltWarningManager->OnShow.Subscribe<&GameManager::TiltWarningManager_OnShow>(this);
    }
}

// Starts the parts that SetSession only prepared. Enemies and powerups are started before the
// state becomes Session, so the first Update of the session finds them running.
void GameManager::StartSession() {
    if (enemyManager) enemyManager->OnSessionStart();
    if (powerupManager) powerupManager->Activate();
    state = GameState_t::Session;
    if (pauseManager) {
        if (TouchUIButton* pauseButton = pauseManager->pauseButton) {
            pauseButton->Activate();
            // This subscription is handed back and forth: Pause removes it, UnPause adds it again
            // and EndSession removes it for good, so the next session starts with none.
            pauseButton->OnTouch.Subscribe<&GameManager::PauseButton_OnTouch>(this);
        }
        pauseManager->ShowPause(true);
    }
    if (playerManager) playerManager->CanStartShooting();
    if (musicPlayer) {
        musicPlayer->PlayIntroAndLoop(action_intro, action_loop, kSessionMusicOverlap, kSessionMusicVolume);
    }
}

// --- pause ---

void GameManager::PauseButton_OnTouch(Object* /*sender*/, const TouchEventArgs* /*e*/) {
    Pause();
    PlayPauseSFX();
}

// Freezes play and opens the pause screen. It makes no sound itself, which lets the loss of focus
// pause silently while the pause button and the tilt warning play theirs. It checks only for a
// pause already in force, so callers make sure that a session is running.
void GameManager::Pause() {
    // A second call would subscribe the pause screen's handlers twice.
    if (state == GameState_t::Pause) return;
    state = GameState_t::Pause;
    if (pauseManager) {
        if (pauseManager->pauseButton) {
            pauseManager->pauseButton->OnTouch.Unsubscribe<&GameManager::PauseButton_OnTouch>(this);
        }
        pauseManager->OnUnPause.Subscribe<&GameManager::PauseManager_OnUnPause>(this);
        pauseManager->OnOptions.Subscribe<&GameManager::PauseManager_OnOptions>(this);
        pauseManager->Activate();
        if (pauseManager->pauseButton) pauseManager->pauseButton->Deactivate();
        // sessionTime is frozen from here on, so showing it once is enough for the whole pause.
        if (timer) timer->Display(sessionTime, pauseManager->timerSize, Vector3(pauseManager->timerPosition));
    }
    if (gyro) gyro->Activate(false);
    if (playerManager) playerManager->StopShooting();
    if (musicPlayer) musicPlayer->Pause();
    // Stops everything that runs on scaled time. Screens used during a pause have to animate on
    // real time, which is why the options screen is told to Pause() when opened from here.
    engine().time.timeScale = 0.0f;
}

// Undoes Pause step by step and does nothing when the game is not paused. It leaves the state at
// Session, so EndTutorial and EndSession set their own state after calling it.
void GameManager::UnPause() {
    if (state != GameState_t::Pause) return;
    state = GameState_t::Session;
    if (pauseManager) {
        pauseManager->OnUnPause.Unsubscribe<&GameManager::PauseManager_OnUnPause>(this);
        pauseManager->OnOptions.Unsubscribe<&GameManager::PauseManager_OnOptions>(this);
        if (pauseManager->pauseButton) {
            pauseManager->pauseButton->OnTouch.Subscribe<&GameManager::PauseButton_OnTouch>(this);
        }
        pauseManager->Deactivate();
        if (pauseManager->pauseButton) pauseManager->pauseButton->Activate();
    }
    if (timer) timer->Deactivate();
    engine().time.timeScale = timeScale;
    if (musicPlayer) {
        // A music switch flipped while paused takes effect here.
        musicPlayer->Mute(!IsOptionOn(&OptionsManager::musicPref));
        musicPlayer->Resume();
    }
    if (gyro) gyro->Activate(true);
    if (playerManager) playerManager->ResumeShooting();
    PlayPauseSFX();
}

// --- end of a session ---

void GameManager::EndSession(Object* /*sender*/, const GameOverEventArgs* /*e*/) {
    // Restores the time scale and the pause subscriptions first; a time scale left at 0 would
    // carry over into the game-over screen.
    if (state == GameState_t::Pause) UnPause();
    // Also ends the counting in Update, so sessionTime keeps the final time for the timer and the
    // score.
    state = GameState_t::GameOver;
    if (camShake) camShake->DeActivate(false);

    if (playerManager) {
        // Removed at once, so a further game-over event cannot run this ending twice. SetSession
        // subscribes again for the next session.
        playerManager->OnGameOver.Unsubscribe<&GameManager::EndSession>(this);
        playerManager->DeActivate();
    }
    if (enemyManager) enemyManager->OnSessionEnd();
    if (powerupManager) powerupManager->Deactivate();

    if (pauseManager) {
        if (TouchUIButton* pauseButton = pauseManager->pauseButton) {
            pauseButton->OnTouch.Unsubscribe<&GameManager::PauseButton_OnTouch>(this);
            pauseButton->Deactivate();
        }
        pauseManager->ShowPause(false);
        pauseManager->Deactivate();
        pauseManager->OnUnPause.Unsubscribe<&GameManager::PauseManager_OnUnPause>(this);
        pauseManager->OnOptions.Unsubscribe<&GameManager::PauseManager_OnOptions>(this);
    }

    // The options may or may not be open at this point. Passing false keeps the closing silent, as
    // the player did not press back.
    HideOptions(false);
    InitGameOver();
    if (musicPlayer) musicPlayer->Stop(kMusicFadeOut);
    if (tiltWarningManager) {
        tiltWarningManager->OnShow.Unsubscribe<&GameManager::TiltWarningManager_OnShow>(this);
    }
}

void GameManager::InitGameOver() {
    // Leaves gameOverDelay between the end of play and the game-over screen. Nothing is reported
    // or shown until the timer completes.
    engine().tweens.Timer(gameOverDelay).SetId(gameOverDelayTag).OnComplete([this] { ShowGameOver(); });
}

void GameManager::ShowGameOver() {
    if (musicPlayer) musicPlayer->PlayIntroAndLoop(gameover_intro, gameover_loop, 0.0f, kGameOverMusicVolume);
    if (!gameOverManager) return;
    if (timer) {
        timer->Display(sessionTime, gameOverManager->timerSize, Vector3(gameOverManager->timerPosition));
    }
    gameOverManager->OnRetryPressed.Subscribe<&GameManager::GameOverManager_OnRetryPressed>(this);
    gameOverManager->OnOptionsPressed.Subscribe<&GameManager::GameOverManager_OnOptionsPressed>(this);
    // The scores button starts disabled, and only a successful report enables it. This must come
    // before ReportScore, whose callback may enable the button. Retry does not wait for the
    // report.
    gameOverManager->DisableScores();
    gameOverManager->EnableRetry();
    // A board kept locally takes the time even when the online sign-in failed.
    if (gameServiceLogin || engine().gameServices.KeepsScoresSignedOut()) ReportScore();
    gameOverManager->Activate();
}

void GameManager::ReportScore() {
    // The score is the timer's own digits, so the board and the screen always agree.
    if (!timer) return;
    const std::string text = timer->GetSecondsNoDecimal(sessionTime);
    const std::string_view board = SessionLeaderboardID();
    engine().log.Info("ReportScore " + std::string(board) + ": Score " + text);
    // from_chars leaves the value untouched when it cannot read a number, so the score is then 0.
    // Otherwise the digits are taken as they stand: the text "95" gives 95.
    std::int64_t score = 0;
    std::from_chars(text.data(), text.data() + text.size(), score);
    // Copied into the callback to recognise a late answer. If the report was sent at count 2 and
    // the player then retries, the count is 3 and the answer is dropped.
    const int askedAtRetry = retryCount;
    engine().gameServices.ReportScore(score, board, [this, askedAtRetry](bool success) {
        // The state alone cannot tell: it stays GameOver through the transition after a retry.
        if (state != GameState_t::GameOver || askedAtRetry != retryCount) return;
        if (!success) {
            engine().log.Info("ReportScore Failure");
            return;
        }
        if (gameOverManager) {
            gameOverManager->OnScoresPressed.Subscribe<&GameManager::ShowScore>(this);
            gameOverManager->EnableScores();
        }
        engine().log.Info("ReportScore Success");
    });
}

// Serves the scores button of the menu and of the game-over screen. The leaderboard opens only
// after a successful sign-in, while the game-over button returns to idle in either case.
void GameManager::ShowScore(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    if (gameServiceLogin) engine().gameServices.ShowLeaderboardUI();
    if (gameOverManager && gameOverManager->scoresButton) gameOverManager->scoresButton->SetIdle();
}

// --- effects and sounds ---

void GameManager::SetShake(bool shake) {
    if (!camShake) return;
    if (shake) {
        camShake->Activate();
    } else {
        camShake->DeActivate(true);
    }
}

void GameManager::SetWave(bool wave) {
    if (!waveEffect) return;
    if (wave) {
        waveEffect->Activate();
    } else {
        waveEffect->Deactivate();
    }
}

void GameManager::PlaySwitchSFX(bool turnedOn) {
    if (turnedOn) {
        PlayCursorOnSFX();
    } else {
        PlayCursorOffSFX();
    }
}

void GameManager::PlayCursorOnSFX() { engine().sfx.Play("cursor"); }
void GameManager::PlayCursorOffSFX() { engine().sfx.Play("cursorOff"); }
void GameManager::PlayPauseSFX() { engine().sfx.Play("pause"); }

// --- options ---

void GameManager::ShowOptions() {
    if (optionsManager) {
        OptionsManager& options = *optionsManager;
        options.Activate();
        options.SetSwitchText(options.vibrationSwitch, IsOptionOn(&OptionsManager::vibrationPref));
        options.SetSwitchText(options.shakeSwitch, IsOptionOn(&OptionsManager::shakePref));
        options.SetSwitchText(options.musicSwitch, IsOptionOn(&OptionsManager::musicPref));
        options.SetSwitchText(options.sfxSwitch, IsOptionOn(&OptionsManager::sfxPref));
        options.SetSwitchText(options.waveSwitch, IsOptionOn(&OptionsManager::wavefxPref));
        options.OnVibrationPressed.Subscribe<&GameManager::OptionsManager_OnVibrationPressed>(this);
        options.OnShakePressed.Subscribe<&GameManager::OptionsManager_OnShakePressed>(this);
        options.OnMusicPressed.Subscribe<&GameManager::OptionsManager_OnMusicPressed>(this);
        options.OnSFXPressed.Subscribe<&GameManager::OptionsManager_OnSFXPressed>(this);
        options.OnWavePressed.Subscribe<&GameManager::OptionsManager_OnWavePressed>(this);
    }
    PlayCursorOnSFX();
}

// Removes exactly the five handlers that ShowOptions added; the caller removes its own back
// handler. The end of a session or tutorial calls this without knowing whether the options are
// open.
void GameManager::HideOptions(bool playSfx) {
    if (optionsManager) {
        OptionsManager& options = *optionsManager;
        options.Deactivate();
        options.OnVibrationPressed.Unsubscribe<&GameManager::OptionsManager_OnVibrationPressed>(this);
        options.OnShakePressed.Unsubscribe<&GameManager::OptionsManager_OnShakePressed>(this);
        options.OnMusicPressed.Unsubscribe<&GameManager::OptionsManager_OnMusicPressed>(this);
        options.OnSFXPressed.Unsubscribe<&GameManager::OptionsManager_OnSFXPressed>(this);
        options.OnWavePressed.Unsubscribe<&GameManager::OptionsManager_OnWavePressed>(this);
    }
    if (playSfx) PlayCursorOffSFX();
}

void GameManager::OptionsManager_OnSFXPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    const bool wasOn = IsOptionOn(&OptionsManager::sfxPref);
    if (wasOn) {
        engine().sfx.MuteAll(true);
    } else {
        // Unmuted before the confirmation is played, or it would not be heard. Switching off has
        // no sound for the same reason.
        engine().sfx.MuteAll(false);
        PlayCursorOnSFX();
    }
    StoreOption(&OptionsManager::sfxPref, &OptionsManager::sfxSwitch, !wasOn);
}

void GameManager::OptionsManager_OnMusicPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    const bool wasOn = IsOptionOn(&OptionsManager::musicPref);
    // Paused music is left alone; UnPause applies the stored value.
    if (state != GameState_t::Pause) {
        // The old value doubles as the mute flag: if music was on, wasOn is true and Mute(true)
        // silences it.
        if (musicPlayer) musicPlayer->Mute(wasOn);
        PlaySwitchSFX(!wasOn);
    }
    StoreOption(&OptionsManager::musicPref, &OptionsManager::musicSwitch, !wasOn);
}

// The effect changes at once and the new value is stored last. wasOn is read at the start, so the
// later steps all work from the same old value. The shake handler follows the same pattern.
void GameManager::OptionsManager_OnWavePressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    const bool wasOn = IsOptionOn(&OptionsManager::wavefxPref);
    SetWave(!wasOn);
    PlaySwitchSFX(!wasOn);
    StoreOption(&OptionsManager::wavefxPref, &OptionsManager::waveSwitch, !wasOn);
}

void GameManager::OptionsManager_OnShakePressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    const bool wasOn = IsOptionOn(&OptionsManager::shakePref);
    SetShake(!wasOn);
    PlaySwitchSFX(!wasOn);
    StoreOption(&OptionsManager::shakePref, &OptionsManager::shakeSwitch, !wasOn);
}

void GameManager::OptionsManager_OnVibrationPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    const bool wasOn = IsOptionOn(&OptionsManager::vibrationPref);
    if (wasOn) {
        vibration->SetVibration(false);
        PlayCursorOffSFX();
    } else {
        // Enabled before the short pulse that confirms the choice, so that the player can feel it.
        vibration->SetVibration(true);
        Vibration::Vibrate(kVibrationConfirmation);
        PlayCursorOnSFX();
    }
    StoreOption(&OptionsManager::vibrationPref, &OptionsManager::vibrationSwitch, !wasOn);
}

// The pointer to member selects which of the OptionsManager's key strings to look up. An option
// that was never stored reads as 1 and so counts as on, as does any option when there is no
// OptionsManager.
bool GameManager::IsOptionOn(std::string OptionsManager::*key) const {
    if (!optionsManager) return true;
    return engine().settings.GetInt(optionsManager->*key, 1) == 1;
}

// Updates the switch on screen and the stored setting together, so the two cannot drift apart. Off
// is written as -1: IsOptionOn accepts only 1 as on, so the next read gives false.
void GameManager::StoreOption(std::string OptionsManager::*key, Sprite* OptionsManager::*optionSwitch,
                              bool on) {
    if (!optionsManager) return;
    optionsManager->SetSwitchText(optionsManager->*optionSwitch, on);
    engine().settings.SetInt(optionsManager->*key, on ? 1 : -1);
}

// Unlike the options, a missing value counts as no, so a first run gets the tutorial.
bool GameManager::IsTutorialDone() const { return engine().settings.GetInt(tutorialDonePref, 0) == 1; }

// A debug aid must not reach a state play cannot: only play or the pause screen ends this way,
// and the screens over play close first, as the player resuming would close them.
void GameManager::DebugEndSession() {
    if (state != GameState_t::Session && state != GameState_t::Pause) return;
    // The state is Pause for the tilt warning, the pause screen and the options alike, so the back
    // handler's subscription serves as the sign of which screen is open. The handlers ignore their
    // arguments, so null can be passed. Both back handlers lead to the pause screen, which is
    // closed last.
    if (tiltWarningManager &&
        tiltWarningManager->OnBack.CountSubscriptions<&GameManager::TiltWarningManager_OnBack>(this) > 0) {
        TiltWarningManager_OnBack(nullptr, nullptr);
    }
    if (optionsManager &&
        optionsManager->OnBackPressed.CountSubscriptions<&GameManager::PauseManager_OptionsOnBackPressed>(
            this) > 0) {
        PauseManager_OptionsOnBackPressed(nullptr, nullptr);
    }
    if (state == GameState_t::Pause) PauseManager_OnUnPause(nullptr, nullptr);
    if (playerManager) playerManager->GameOverAsIfKilled();
}

// --- pause screen ---

void GameManager::PauseManager_OnUnPause(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    // UnPause already plays "pause": resuming from this screen plays it twice.
    UnPause();
    // ShowTiltWarning calls ShowPause(false), and resuming after a warning passes through here, so
    // it is turned on again.
    if (pauseManager) pauseManager->ShowPause(true);
    PlayPauseSFX();
}

void GameManager::PauseManager_OnOptions(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    if (pauseManager) pauseManager->Deactivate();
    if (timer) timer->Deactivate();
    if (pauseManager) {
        // The pause screen's handlers are taken off while the options cover it, and the back
        // handler puts them on again. The state stays Pause throughout, so the game remains
        // frozen.
        pauseManager->OnUnPause.Unsubscribe<&GameManager::PauseManager_OnUnPause>(this);
        pauseManager->OnOptions.Unsubscribe<&GameManager::PauseManager_OnOptions>(this);
    }
    ShowOptions();
    if (optionsManager) {
        // The game is paused behind it, so the screen animates with real time.
        optionsManager->Pause();
        optionsManager->OnBackPressed.Subscribe<&GameManager::PauseManager_OptionsOnBackPressed>(this);
    }
}

// Returns from the options to the pause screen, not into play. Its two handlers are subscribed
// again here, and UnPause later removes them.
void GameManager::PauseManager_OptionsOnBackPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    if (optionsManager) {
        optionsManager->OnBackPressed.Unsubscribe<&GameManager::PauseManager_OptionsOnBackPressed>(this);
    }
    HideOptions(true);
    if (pauseManager) {
        pauseManager->OnUnPause.Subscribe<&GameManager::PauseManager_OnUnPause>(this);
        pauseManager->OnOptions.Subscribe<&GameManager::PauseManager_OnOptions>(this);
        pauseManager->Activate();
    }
    // Activating is enough, without a new Display: sessionTime has not moved since Pause showed
    // it.
    if (timer) timer->Activate();
}

// --- game-over screen ---

void GameManager::GameOverManager_OnRetryPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    // Raised before anything else, so a score report still under way belongs to the past and its
    // answer is ignored.
    ++retryCount;
    if (gameOverManager) gameOverManager->Deactivate();
    if (timer) timer->Deactivate();
    if (gameOverManager) {
        gameOverManager->OnRetryPressed.Unsubscribe<&GameManager::GameOverManager_OnRetryPressed>(this);
        gameOverManager->OnOptionsPressed.Unsubscribe<&GameManager::GameOverManager_OnOptionsPressed>(this);
    }
    // Shown while the spiral closes; SetSession hides it again behind the cover.
    ShowSpriteObject(backUIScreen, true);
    if (musicPlayer) musicPlayer->Stop(kMusicFadeOut);
    FadeInGame(&GameManager::FadeInSession);
    // Added by ReportScore after a successful report, so it is removed here and the next session's
    // report can add it afresh.
    if (gameOverManager) gameOverManager->OnScoresPressed.Unsubscribe<&GameManager::ShowScore>(this);
}

// Swaps the game-over screen for the options. Its handlers are removed now and added again by the
// back handler below, so repeated visits do not pile up subscriptions. The state stays GameOver.
void GameManager::GameOverManager_OnOptionsPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    if (gameOverManager) gameOverManager->Deactivate();
    if (timer) timer->Deactivate();
    if (gameOverManager) {
        gameOverManager->OnRetryPressed.Unsubscribe<&GameManager::GameOverManager_OnRetryPressed>(this);
        gameOverManager->OnOptionsPressed.Unsubscribe<&GameManager::GameOverManager_OnOptionsPressed>(this);
    }
    // Not paused: the options screen animates on frame time.
    ShowOptions();
    if (optionsManager) {
        optionsManager->OnBackPressed.Subscribe<&GameManager::GameOverManager_OptionsOnBackPressed>(this);
    }
}

void GameManager::GameOverManager_OptionsOnBackPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    if (optionsManager) {
        optionsManager->OnBackPressed.Unsubscribe<&GameManager::GameOverManager_OptionsOnBackPressed>(this);
    }
    HideOptions(true);
    if (gameOverManager) {
        gameOverManager->OnRetryPressed.Subscribe<&GameManager::GameOverManager_OnRetryPressed>(this);
        gameOverManager->OnOptionsPressed.Subscribe<&GameManager::GameOverManager_OnOptionsPressed>(this);
        gameOverManager->Activate();
        // Deactivate() killed the retry button; make it live again.
        if (gameOverManager->RetryEnabled()) gameOverManager->EnableRetry();
    }
    if (timer) timer->Activate();
}

// --- main menu options ---

void GameManager::MainMenuManager_OnOptions(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    // The menu stays enabled underneath; with no subscribers its buttons do nothing.
    if (mainMenuManager) {
        mainMenuManager->OnStartGame.Unsubscribe<&GameManager::MainMenuManager_OnStartGame>(this);
        mainMenuManager->OnDailyGame.Unsubscribe<&GameManager::MainMenuManager_OnDailyGame>(this);
        mainMenuManager->OnOptions.Unsubscribe<&GameManager::MainMenuManager_OnOptions>(this);
    }
    if (optionsManager) {
        optionsManager->OnBackPressed.Subscribe<&GameManager::OptionsManager_OnBackPressed>(this);
    }
    ShowOptions();
    // The scores handler goes as well, so the menu's scores button is as inert as the others while
    // the options are open.
    if (mainMenuManager) mainMenuManager->OnScores.Unsubscribe<&GameManager::ShowScore>(this);
}

void GameManager::OptionsManager_OnBackPressed(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    if (optionsManager) {
        optionsManager->OnBackPressed.Unsubscribe<&GameManager::OptionsManager_OnBackPressed>(this);
    }
    HideOptions(true);
    if (!mainMenuManager) return;
    mainMenuManager->OnStartGame.Subscribe<&GameManager::MainMenuManager_OnStartGame>(this);
    mainMenuManager->OnDailyGame.Subscribe<&GameManager::MainMenuManager_OnDailyGame>(this);
    mainMenuManager->OnOptions.Subscribe<&GameManager::MainMenuManager_OnOptions>(this);
    // Follows the same rule as ShowMainMenu: without a sign-in the scores button is hidden and
    // gets no handler.
    if (gameServiceLogin) mainMenuManager->OnScores.Subscribe<&GameManager::ShowScore>(this);
}

// --- tilt warning ---

void GameManager::TiltWarningManager_OnShow(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    ShowTiltWarning();
}

// Builds on Pause, which freezes play, shows the timer and subscribes the pause screen's events,
// and then puts the warning in place of the pause screen.
void GameManager::ShowTiltWarning() {
    PlayPauseSFX();
    Pause();
    // The pause screen goes again at once; the timer stays on screen.
    if (pauseManager) {
        pauseManager->Deactivate();
        pauseManager->ShowPause(false);
    }
    if (tiltWarningManager) {
        tiltWarningManager->Activate();
        // While the warning is up, OnBack takes the place of OnShow, so it cannot be raised again
        // over itself. HideTiltWarning swaps them back, and DebugEndSession reads the OnBack
        // subscription as a sign that the warning is open.
        tiltWarningManager->OnShow.Unsubscribe<&GameManager::TiltWarningManager_OnShow>(this);
        tiltWarningManager->OnBack.Subscribe<&GameManager::TiltWarningManager_OnBack>(this);
    }
}

void GameManager::TiltWarningManager_OnBack(Object* /*sender*/, const MenuEventArgs* /*e*/) {
    HideTiltWarning();
    PlayCursorOffSFX();
}

void GameManager::HideTiltWarning() {
    // Still paused: back leads to the pause screen, not into play.
    if (tiltWarningManager) {
        tiltWarningManager->OnShow.Subscribe<&GameManager::TiltWarningManager_OnShow>(this);
        tiltWarningManager->OnBack.Unsubscribe<&GameManager::TiltWarningManager_OnBack>(this);
    }
    // Activating is enough here, because the handlers that Pause subscribed were never removed.
    if (pauseManager) pauseManager->Activate();
    if (tiltWarningManager) tiltWarningManager->Deactivate();
}

// --- helpers ---

void GameManager::RunTransition(Fade fade, std::function<void()> callback, float delay) {
    if (transitionManager) {
        (transitionManager->*fade)(std::move(callback), delay);
    } else if (callback) {
        callback();
    }
}

}  // namespace twintilt
