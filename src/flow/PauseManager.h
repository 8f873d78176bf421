#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

class Camera;
class Sprite;
class TouchUIButton;

// The pause screen (back and options buttons) and the play screen's pause button and icon.
// Passive: its buttons only raise OnUnPause and OnOptions (sender: the screen, args null). The
// game is paused while it shows, so it animates its buttons with real time.
class PauseManager : public Component {
public:
    Camera* mainCamera = nullptr;  // handed to the three buttons when created
    Sprite* backUI = nullptr;
    TouchUIButton* pauseButton = nullptr;  // on the play screen; driven by the controller
    TouchUIButton* backButton = nullptr;
    TouchUIButton* optionsButton = nullptr;
    Sprite* pauseSprite = nullptr;  // the play screen's pause icon
    float timerSize = 0.0f;         // fraction of the safe UI viewport's width
    Vector2 timerPosition;          // fractions of the safe UI viewport
    Event<MenuEventArgs> OnUnPause;
    Event<MenuEventArgs> OnOptions;
    bool isActive = false;
    float realTime = 0.0f;  // real time of the last animation step, seconds

    void Activate();
    void Deactivate();
    // Shows or hides the play screen's pause icon.
    void ShowPause(bool show);

    void BackButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void OptionsButton_OnTouch(Object* sender, const TouchEventArgs* args);

    void Awake() override;
    void Update() override;
};

}  // namespace twintilt
