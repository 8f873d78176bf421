#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/DeviceControls.h"
#include "core/Vector2.h"

namespace twintilt {

class AssetLibrary;
class BloodSplatter;
class Camera;
class CamShakeManager;
class EnemyManager;
class GameManager;
class GameObject;
class GameOverManager;
class Gyro;
class LeaderboardScreen;
class MainMenuManager;
class MusicPlayer;
class OptionsManager;
class PauseManager;
class PlayerActor;
class PlayerManager;
class PlayerTarget;
class PoolOfEnemies;
class PowerupManager;
class RatioAdjust;
class Scene;
class SessionTimeHUD;
class ShootingManager;
class SpawnAngleManager;
class TiltWarningManager;
class TouchUIButton;
class TouchUITimer;
class TouchWorldButton;
class TransitionManager;
class TutorialManager;
class WaveEffect;
class Weapon;

struct GameSceneOptions {
    std::optional<bool> doTutorial;  // overrides the scene's doTutorial when set
    DeviceControls controls;         // how the signs word the controls
    bool startAtSession = false;     // a replay's re-run: straight into a session (GameManager)
};

// A button the scripted runs press, with the camera its touches are mapped through. Exactly one
// of the two button pointers is set.
struct NamedButton {
    std::string name;
    TouchUIButton* screenButton = nullptr;
    TouchWorldButton* worldButton = nullptr;
    Camera* camera = nullptr;

    // Screen pixels of the centre of the button's touch area, as the camera shows it now. Valid
    // once the button has computed its area (screen buttons when created, world buttons on their
    // first frame).
    [[nodiscard]] Vector2 ScreenPoint() const;
    // Whether the button responds to touches now: switched on and shown.
    [[nodiscard]] bool IsLive() const;
};

// What BuildGameScene made: every manager, the cameras and the named buttons. Pointers are owned by
// the scene and live as long as it does.
struct GameSceneRefs {
    GameManager* gameManager = nullptr;
    RatioAdjust* ratioAdjust = nullptr;
    Camera* gameCamera = nullptr;  // child of the pivot; draws every layer but "UI"
    Camera* uiCamera = nullptr;    // fixed at (0, 0, -10); draws "UI"
    GameObject* cameraPivot = nullptr;
    GameObject* gameScreen = nullptr;
    GameObject* gibs = nullptr;  // tagged "Gibs"
    Gyro* gyro = nullptr;
    CamShakeManager* camShake = nullptr;
    WaveEffect* waveEffect = nullptr;
    TransitionManager* transitionManager = nullptr;
    BloodSplatter* bloodSplatter = nullptr;
    PlayerManager* playerManager = nullptr;
    ShootingManager* shootingManager = nullptr;
    PlayerActor* playerOne = nullptr;
    PlayerActor* playerTwo = nullptr;
    PlayerTarget* target = nullptr;
    std::vector<Weapon*> weapons;
    EnemyManager* enemyManager = nullptr;
    SpawnAngleManager* spawnAngleManager = nullptr;
    PoolOfEnemies* enemyPool = nullptr;
    PowerupManager* powerupManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    MusicPlayer* musicPlayer = nullptr;
    MainMenuManager* mainMenuManager = nullptr;
    OptionsManager* optionsManager = nullptr;
    PauseManager* pauseManager = nullptr;
    GameOverManager* gameOverManager = nullptr;
    TiltWarningManager* tiltWarningManager = nullptr;
    TouchUITimer* timer = nullptr;
    SessionTimeHUD* sessionTimeHUD = nullptr;
    LeaderboardScreen* leaderboardScreen = nullptr;  // built last, over every screen
    // "start", "options", "scores" (main menu); "pause"; "pause.back", "pause.options";
    // "options.back", "options.sfx", "options.music", "options.wave", "options.shake",
    // "options.vibration"; "gameover.retry", "gameover.options", "gameover.scores"; "tilt.back".
    std::vector<NamedButton> buttons;

    // Null when no button has that name.
    [[nodiscard]] const NamedButton* Button(std::string_view name) const;
};

// Loads the content of `dataDirectory` into `assets`, then builds the one game scene into `scene`
// (which must be empty): every object and component, their references and tuning values, the
// engine's sound groups, layers and layer table, the vibration service and the tween slots. The
// game flow controller is created first, then the screens, then their buttons and displays, so the
// safe UI viewport exists before any button reads it. Throws ContentError naming the file and the
// field when the data is missing or malformed. `assets` must outlive the scene, and the class-wide
// Vibration front keeps reaching this engine's service until it is given another.
GameSceneRefs BuildGameScene(Scene& scene, AssetLibrary& assets, const std::filesystem::path& dataDirectory,
                             const GameSceneOptions& options);

}  // namespace twintilt
