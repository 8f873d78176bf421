/*
 * Works in two phases that share isActive: while the warning is hidden, UpdateTilt times a wrong
 * tilt and raises OnShow; while it is shown, Update animates the back button and a press raises
 * OnBack. The class only raises these events; opening and closing happen through Activate and
 * Deactivate.
 */
#include "flow/TiltWarningManager.h"

#include <cmath>

#include "combat/Gyro.h"
#include "flow/ScreenButtons.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "widgets/TouchUIButton.h"

namespace twintilt {

void TiltWarningManager::Awake() {
    isActive = false;
    if (backButton != nullptr) backButton->mainCamera = mainCamera;
}

void TiltWarningManager::UpdateTilt(float /*deltaTime*/) {
    if (isActive) return;
    CheckIfTiltIsWrong();
    if (isTiltWrong) {
        currentCheckTime += engine().time.deltaTime();
        // The count is not cleared here, so OnShow is raised again on every further call with a
        // wrong tilt until Activate or ResetCheck ends it.
        if (currentCheckTime >= tiltCheckTime) OnShow.Raise(this, nullptr);
    } else {
        currentCheckTime = 0.0f;
    }
}

void TiltWarningManager::CheckIfTiltIsWrong() {
    // The sign is dropped, so with a threshold of 0.75 both 0.8 and -0.8 are wrong. Without a gyro
    // the tilt never counts as wrong.
    isTiltWrong = gyro != nullptr && std::fabs(gyro->GyroLayedTilt()) >= tiltCheck;
}

void TiltWarningManager::ResetCheck() {
    currentCheckTime = 0.0f;
    isTiltWrong = false;
}

void TiltWarningManager::Activate() {
    isActive = true;
    screens::Listen<&TiltWarningManager::BackButton_OnTouch>(backButton, this);
    screens::ShowObject(backUI, true);
    gameObject().SetActive(true);
    // Starts the animation clock now, so the first Update does not step the button by the time the
    // warning was hidden.
    realTime = engine().time.realtimeSinceStartup();
    ResetCheck();
}

void TiltWarningManager::Deactivate() {
    isActive = false;
    screens::StopListening<&TiltWarningManager::BackButton_OnTouch>(backButton, this);
    gameObject().SetActive(false);
    screens::ShowObject(backUI, false);
    ResetCheck();
}

void TiltWarningManager::BackButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnBack.Raise(this, nullptr);
}

void TiltWarningManager::Update() {
    if (!isActive) return;
    const float now = engine().time.realtimeSinceStartup();
    if (backButton != nullptr) backButton->UpdateAnimation(now - realTime);
    realTime = now;
}

}  // namespace twintilt
