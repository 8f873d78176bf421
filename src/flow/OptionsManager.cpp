/*
 * Shows the options screen and turns touches on its buttons into events. Activate makes the screen
 * visible, attaches the handlers and enables the switch sprites; Deactivate undoes this. A touch
 * reaches its handler, then RaiseIfActive, which passes it on while the screen is active. No
 * option value is kept here, and a switch changes its picture through SetSwitchText, not through
 * the touch itself. After Pause, Update animates the buttons from the difference between two
 * real-time readings.
 */
#include "flow/OptionsManager.h"

#include <initializer_list>

#include "flow/ScreenButtons.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/Time.h"
#include "widgets/TouchUIButton.h"

namespace twintilt {

void OptionsManager::Awake() {
    for (TouchUIButton* button :
         {vibrationButton, shakeButton, musicButton, sfxButton, backButton, waveButton}) {
        if (button != nullptr) button->mainCamera = mainCamera;
    }
}

void OptionsManager::Activate() {
    isActive = true;
    screens::ShowObject(backUI, true);
    gameObject().SetActive(true);
    screens::Listen<&OptionsManager::VibrationButton_OnTouch>(vibrationButton, this);
    screens::Listen<&OptionsManager::ShakeButton_OnTouch>(shakeButton, this);
    screens::Listen<&OptionsManager::MusicButton_OnTouch>(musicButton, this);
    screens::Listen<&OptionsManager::SfxButton_OnTouch>(sfxButton, this);
    screens::Listen<&OptionsManager::BackButton_OnTouch>(backButton, this);
    screens::Listen<&OptionsManager::WaveButton_OnTouch>(waveButton, this);
    for (Sprite* s : {vibrationSwitch, shakeSwitch, musicSwitch, sfxSwitch, waveSwitch})
        ActivateSwitch(s, true);
}

void OptionsManager::Deactivate() {
    isActive = false;
    screens::StopListening<&OptionsManager::VibrationButton_OnTouch>(vibrationButton, this);
    screens::StopListening<&OptionsManager::ShakeButton_OnTouch>(shakeButton, this);
    screens::StopListening<&OptionsManager::MusicButton_OnTouch>(musicButton, this);
    screens::StopListening<&OptionsManager::SfxButton_OnTouch>(sfxButton, this);
    screens::StopListening<&OptionsManager::BackButton_OnTouch>(backButton, this);
    screens::StopListening<&OptionsManager::WaveButton_OnTouch>(waveButton, this);
    screens::ShowObject(backUI, false);
    gameObject().SetActive(false);
    for (Sprite* s : {vibrationSwitch, shakeSwitch, musicSwitch, sfxSwitch, waveSwitch})
        ActivateSwitch(s, false);
    // Cleared so that the next opening starts without real-time animation; Pause has to be called
    // again after Activate when the game is paused.
    isPaused = false;
}

void OptionsManager::Pause() {
    isPaused = true;
    // Sets the starting point for the first step; with an old reading, the first dt would include
    // all the time since then and the animation would jump.
    realTime = engine().time.realtimeSinceStartup();
}

void OptionsManager::SetSwitchText(Sprite* _switch, bool on) const {
    if (_switch == nullptr) return;
    const char* frame = on ? "menu_options_on" : "menu_options_off";
    // The frame name is looked up in the assigned collection; without one, the sprite gets the
    // name alone.
    if (optionsSpriteCollectionData != nullptr) {
        _switch->SetSprite(*optionsSpriteCollectionData, frame);
    } else {
        _switch->SetSprite(frame);
    }
}

void OptionsManager::ActivateSwitch(Sprite* _switch, bool on) {
    if (_switch != nullptr) _switch->enabled = on;
}

// Common exit of the six handlers, so the active test and the sender are the same for each.
void OptionsManager::RaiseIfActive(const Event<MenuEventArgs>& event) {
    if (isActive) event.Raise(this, nullptr);
}

void OptionsManager::VibrationButton_OnTouch(Object*, const TouchEventArgs*) {
    RaiseIfActive(OnVibrationPressed);
}
void OptionsManager::ShakeButton_OnTouch(Object*, const TouchEventArgs*) { RaiseIfActive(OnShakePressed); }
void OptionsManager::MusicButton_OnTouch(Object*, const TouchEventArgs*) { RaiseIfActive(OnMusicPressed); }
void OptionsManager::SfxButton_OnTouch(Object*, const TouchEventArgs*) { RaiseIfActive(OnSFXPressed); }
void OptionsManager::BackButton_OnTouch(Object*, const TouchEventArgs*) { RaiseIfActive(OnBackPressed); }
void OptionsManager::WaveButton_OnTouch(Object*, const TouchEventArgs*) { RaiseIfActive(OnWavePressed); }

void OptionsManager::Update() {
    if (!isActive || !isPaused) return;
    const float now = engine().time.realtimeSinceStartup();
    // With a last reading of 12.50 and now at 12.52, the buttons advance by 0.02 seconds even if
    // game time stands still.
    const float dt = now - realTime;
    for (TouchUIButton* button :
         {vibrationButton, shakeButton, musicButton, sfxButton, backButton, waveButton}) {
        if (button != nullptr) button->UpdateAnimation(dt);
    }
    realTime = now;
}

}  // namespace twintilt
