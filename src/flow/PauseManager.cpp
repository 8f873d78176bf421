/*
 * Opens and closes the pause screen and passes its back and options touches on as events. Activate
 * attaches the handlers, shows the screen, hides the play screen's pause icon and takes a first
 * clock reading; Update then advances the buttons by the real time since the last reading.
 */
#include "flow/PauseManager.h"

#include <initializer_list>

#include "flow/ScreenButtons.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "widgets/TouchUIButton.h"

namespace twintilt {

void PauseManager::Awake() {
    isActive = false;
    for (TouchUIButton* button : {pauseButton, backButton, optionsButton}) {
        if (button != nullptr) button->mainCamera = mainCamera;
    }
}

void PauseManager::Activate() {
    isActive = true;
    screens::Listen<&PauseManager::BackButton_OnTouch>(backButton, this);
    screens::Listen<&PauseManager::OptionsButton_OnTouch>(optionsButton, this);
    screens::ShowObject(backUI, true);
    gameObject().SetActive(true);
    ShowPause(false);
    // Read afresh at each opening, so time spent closed does not enter the first animation step.
    realTime = engine().time.realtimeSinceStartup();
}

// The pause icon hidden by Activate stays hidden; bringing it back takes a ShowPause(true) from
// the caller.
void PauseManager::Deactivate() {
    isActive = false;
    screens::StopListening<&PauseManager::BackButton_OnTouch>(backButton, this);
    screens::StopListening<&PauseManager::OptionsButton_OnTouch>(optionsButton, this);
    gameObject().SetActive(false);
    screens::ShowObject(backUI, false);
}

void PauseManager::ShowPause(bool show) {
    if (pauseSprite != nullptr) pauseSprite->enabled = show;
}

void PauseManager::BackButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnUnPause.Raise(this, nullptr);
}

void PauseManager::OptionsButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnOptions.Raise(this, nullptr);
}

void PauseManager::Update() {
    if (!isActive) return;
    const float now = engine().time.realtimeSinceStartup();
    const float dt = now - realTime;
    // pauseButton is animated here, but its touches are not listened to in this class.
    for (TouchUIButton* button : {pauseButton, backButton, optionsButton}) {
        if (button != nullptr) button->UpdateAnimation(dt);
    }
    realTime = now;
}

}  // namespace twintilt
