#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class Gyro;
class Camera;
class Sprite;
class TouchUIButton;

// Watches during a session how flat the device lies; raises OnShow once a wrong tilt has lasted
// `tiltCheckTime` seconds of frame time without a break. As a screen it shows a warning with a
// back button that raises OnBack (sender: the manager, args null), animated with real time since
// the game is paused behind it.
class TiltWarningManager : public Component {
public:
    Gyro* gyro = nullptr;
    Camera* mainCamera = nullptr;  // handed to the back button when created
    Sprite* backUI = nullptr;
    TouchUIButton* backButton = nullptr;
    bool isTiltWrong = false;       // the device lay too flat at the last check
    float tiltCheckTime = 4.0f;     // seconds a wrong tilt must last
    float tiltCheck = 0.75f;        // flatness threshold, 0..1
    float currentCheckTime = 0.0f;  // seconds of frame time the tilt has been wrong
    Event<MenuEventArgs> OnShow;
    Event<MenuEventArgs> OnBack;
    bool isActive = false;  // the warning is shown
    float realTime = 0.0f;  // real time of the last animation step, seconds

    // Called every frame of a session. The count reads the engine's frame time, so it never
    // runs while the game is paused.
    void UpdateTilt(float deltaTime);
    void CheckIfTiltIsWrong();
    // Forgets the wrong tilt counted so far, so a new session gets the full `tiltCheckTime`.
    void ResetCheck();
    void Activate();
    void Deactivate();

    void BackButton_OnTouch(Object* sender, const TouchEventArgs* args);

    void Awake() override;
    void Update() override;
};

}  // namespace twintilt
