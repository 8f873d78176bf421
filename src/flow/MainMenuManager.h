#pragma once

#include <vector>

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class Camera;
class Transform;
class TouchWorldButton;
class GravityFloater;
class MainMenuPlayer;

// The main menu: four world buttons, floating decorations and drinking characters, seen
// through the play camera once its pivot has moved to the menu. Passive: between Enable() and
// Disable() its buttons raise OnStartGame, OnDailyGame, OnOptions and OnScores (sender: the menu,
// args null).
class MainMenuManager : public Component {
public:
    Camera* mainCamera = nullptr;  // handed to the buttons on the first frame
    Transform* cameraPivot = nullptr;
    Transform* mainMenuPosition = nullptr;  // where the pivot stands while the menu is shown
    TouchWorldButton* startButton = nullptr;
    TouchWorldButton* dailyButton = nullptr;  // the day's run, beside start
    TouchWorldButton* optionsButton = nullptr;
    TouchWorldButton* scoresButton = nullptr;
    std::vector<GravityFloater*> floaters;
    std::vector<MainMenuPlayer*> players;
    Event<MenuEventArgs> OnStartGame;
    Event<MenuEventArgs> OnDailyGame;
    Event<MenuEventArgs> OnOptions;
    Event<MenuEventArgs> OnScores;
    bool isActive = false;

    void Enable();
    // Buttons dead, decorations frozen, characters stop drinking.
    void Disable();
    void MoveCameraToMenuPosition();
    // The pivot back to the play position (0, 0, -10).
    void ResetCamera();

    void StartButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void DailyButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void OptionsButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void ScoresButton_OnTouch(Object* sender, const TouchEventArgs* args);

    void Start() override;
};

}  // namespace twintilt
