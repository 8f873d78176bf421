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

// The main menu: three world buttons, floating decorations and drinking characters, seen
// through the play camera once its pivot has moved to the menu. Passive: between Enable() and
// Disable() its buttons raise OnStartGame, OnOptions and OnScores (sender: the menu, args null).
class MainMenuManager : public Component {
public:
    Camera* mainCamera = nullptr;  // handed to the three buttons on the first frame
    Transform* cameraPivot = nullptr;
    Transform* mainMenuPosition = nullptr;  // where the pivot stands while the menu is shown
    TouchWorldButton* startButton = nullptr;
    TouchWorldButton* optionsButton = nullptr;
    TouchWorldButton* scoresButton = nullptr;
    std::vector<GravityFloater*> floaters;
    std::vector<MainMenuPlayer*> players;
    Event<MenuEventArgs> OnStartGame;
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
    void OptionsButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void ScoresButton_OnTouch(Object* sender, const TouchEventArgs* args);

    void Start() override;
};

}  // namespace twintilt
