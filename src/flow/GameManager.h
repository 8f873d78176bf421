#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/EventArgs.h"
#include "core/Vector2.h"
#include "flow/Vibration.h"
#include "platform/Component.h"

namespace twintilt {

struct AudioClip;
class CamShakeManager;
class EnemyManager;
class GameObject;
class GameOverManager;
class Gyro;
class MainMenuManager;
class MusicPlayer;
class OptionsManager;
class PauseManager;
class PlayerManager;
class PowerupManager;
class RatioAdjust;
class Sprite;
class TiltWarningManager;
class TouchUITimer;
class TransitionManager;
class TutorialManager;
class WaveEffect;

// The game's one controller: the opening sequence, the main menu, the tutorial, sessions with their
// clock, pause, game over and the score report. The screens only raise events; which of this
// component's handlers are subscribed to them at a given moment is the navigation.
// Must be created before the screens, buttons and displays: its Awake fixes the safe UI viewport
// they measure themselves against. Missing scene references skip their steps.
class GameManager : public Component {
public:
    using FlowStep = void (GameManager::*)();

    Vector2 targetResolution{1280.0f, 720.0f};  // design pixels
    std::string tutorialDonePref = "tutorialDone";

    Gyro* gyro = nullptr;
    PlayerManager* playerManager = nullptr;
    EnemyManager* enemyManager = nullptr;
    PowerupManager* powerupManager = nullptr;
    RatioAdjust* ratioAdjust = nullptr;
    MainMenuManager* mainMenuManager = nullptr;
    CamShakeManager* camShake = nullptr;
    TransitionManager* transitionManager = nullptr;
    OptionsManager* optionsManager = nullptr;
    GameOverManager* gameOverManager = nullptr;
    PauseManager* pauseManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    TiltWarningManager* tiltWarningManager = nullptr;
    WaveEffect* waveEffect = nullptr;
    Sprite* splashScreen = nullptr;
    Sprite* companyLogo = nullptr;
    Sprite* backUIScreen = nullptr;  // shown from a retry press until the next session is set up
    TouchUITimer* timer = nullptr;
    GameObject* gameScreen = nullptr;  // root of the play field
    MusicPlayer* musicPlayer = nullptr;
    AudioClip* mainmenu_loop = nullptr;
    AudioClip* action_intro = nullptr;
    AudioClip* action_loop = nullptr;
    AudioClip* gameover_intro = nullptr;
    AudioClip* gameover_loop = nullptr;
    AudioClip* tutorial_loop = nullptr;
    bool doTutorial = false;  // run the tutorial on every start, whatever is stored
    // A replay's re-run: the first frame signs in and sets up a session, without the opening
    // sequence or the menu, as a session set up after any number of earlier ones.
    bool startAtSession = false;

    std::optional<Vibration> vibration;  // made on the first frame
    GameState_t state = GameState_t::Splash;
    float sessionTime = 0.0f;    // seconds of frame time in the current session
    float timeScale = 1.0f;      // the engine's time scale on the first frame; resuming restores it
    float gameOverDelay = 2.5f;  // seconds from the end of a session to the game-over screen
    // The board the build is configured to report to (TWINTILT_LEADERBOARD_ID).
    static const char* const kBuildLeaderboardID;
    std::string leaderboardID = kBuildLeaderboardID;
    // The board of the daily run; the backend maps it to the day's board.
    static const char* const kDailyLeaderboardID;
    // The session is the day's run: its seed is the day's, its retries are the day's run again
    // and it reports to the daily board. Set by the menu button that starts play.
    bool dailySession = false;
    // The board this session reports to: the daily board for the day's run.
    [[nodiscard]] std::string_view SessionLeaderboardID() const;
    bool gameServiceLogin = false;  // the sign-in answered with success

    // Opening sequence: splash until the sign-in answers, then the logo, then the main menu.
    void AuthenticateGameService();
    void ShowSplashScreen();
    void HideSplashScreen();
    void ShowCompanyLogo();
    void HideCompanyLogo();
    void ShowMainMenu();
    void MainMenuManager_OnStartGame(Object* sender, const MenuEventArgs* e);
    void MainMenuManager_OnDailyGame(Object* sender, const MenuEventArgs* e);

    // Stops the music and covers the screen with the spiral, then runs `callback`.
    void FadeInGame(FlowStep callback);
    void FadeInTutorial();
    void SetTutorial();
    void StartTutorial();
    void EndTutorial();
    // Picks the session's seed and asks for its set-up at the beginning of the next frame.
    void FadeInSession();
    // The set-up itself: everything a session reads starts as in a fresh game, then SetSession.
    void SetUpSession();
    void SetSession();
    void StartSession();

    void PauseButton_OnTouch(Object* sender, const TouchEventArgs* e);
    // Only from play: freezes everything on frame time (time scale 0) and shows the pause screen.
    void Pause();
    // Only while paused.
    void UnPause();

    void EndSession(Object* sender, const GameOverEventArgs* e);
    void InitGameOver();
    void ShowGameOver();
    // Reports the session time in hundredths of a second; a successful answer makes scores live.
    void ReportScore();
    void ShowScore(Object* sender, const MenuEventArgs* e);

    void SetShake(bool shake);
    void SetWave(bool wave);
    // What setting up the tutorial and a session share: the menus go, the play field shows.
    void LeaveMenusForPlay();
    // The sound of an option switch: "cursor" when it turns on, "cursorOff" when off.
    void PlaySwitchSFX(bool turnedOn);
    void PlayCursorOnSFX();
    void PlayCursorOffSFX();
    void PlayPauseSFX();

    // Options screen. The opener subscribes its own back handler.
    void ShowOptions();
    void HideOptions(bool playSfx);
    void OptionsManager_OnSFXPressed(Object* sender, const MenuEventArgs* e);
    void OptionsManager_OnMusicPressed(Object* sender, const MenuEventArgs* e);
    void OptionsManager_OnWavePressed(Object* sender, const MenuEventArgs* e);
    void OptionsManager_OnShakePressed(Object* sender, const MenuEventArgs* e);
    void OptionsManager_OnVibrationPressed(Object* sender, const MenuEventArgs* e);

    void PauseManager_OnUnPause(Object* sender, const MenuEventArgs* e);
    void PauseManager_OnOptions(Object* sender, const MenuEventArgs* e);
    void PauseManager_OptionsOnBackPressed(Object* sender, const MenuEventArgs* e);

    void GameOverManager_OnRetryPressed(Object* sender, const MenuEventArgs* e);
    void GameOverManager_OnOptionsPressed(Object* sender, const MenuEventArgs* e);
    void GameOverManager_OptionsOnBackPressed(Object* sender, const MenuEventArgs* e);

    void MainMenuManager_OnOptions(Object* sender, const MenuEventArgs* e);
    void OptionsManager_OnBackPressed(Object* sender, const MenuEventArgs* e);

    void ShowTiltWarning();
    void HideTiltWarning();
    void TiltWarningManager_OnShow(Object* sender, const MenuEventArgs* e);
    void TiltWarningManager_OnBack(Object* sender, const MenuEventArgs* e);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    using Fade = void (TransitionManager::*)(std::function<void()>, float);

    // A transition of the transition manager; without one the callback runs at once.
    void RunTransition(Fade fade, std::function<void()> callback, float delay);
    // Stored value 1, or nothing stored, is on; without an options screen every option is on.
    [[nodiscard]] bool IsOptionOn(std::string OptionsManager::*key) const;
    // Shows the switch in its new state and stores it (1 on, -1 off).
    void StoreOption(std::string OptionsManager::*key, Sprite* OptionsManager::*optionSwitch, bool on);
    [[nodiscard]] bool IsTutorialDone() const;
    // What start and the daily run share: the menu goes, then the tutorial or the session.
    void LeaveMainMenu();
    // A run the backend handed out, else the day's seed for a daily session (the device's date,
    // read now) or the program's seed for an ordinary one; the next session plays on it.
    void ChooseSessionSeed();
    // What earlier sessions and screens leave behind that a session would otherwise read.
    void ResetForSession();
    // The re-run's sign-in: the answer only, none of the opening sequence it starts.
    void SignInForReRun();
    // Development builds: the X key ends a session as if the target had died.
    void DebugEndSession();

    std::string gameOverDelayTag;
    // Retries this run: a report answer counts only for the game-over screen it was asked from.
    int retryCount = 0;
};

}  // namespace twintilt
