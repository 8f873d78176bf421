#pragma once

#include <string>

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class Camera;
class Sprite;
class SpriteCollection;
class TouchUIButton;

// The options screen: five on/off switches and a back button. Passive: while active its buttons
// only raise the screen's events (sender: the screen, args null); the controller applies and
// stores the options. While the game is paused behind it (Pause()), it animates its buttons with
// real time.
class OptionsManager : public Component {
public:
    // Stored-settings keys of the five options.
    std::string vibrationPref = "vibrationPref";
    std::string shakePref = "shakePref";
    std::string musicPref = "musicPref";
    std::string sfxPref = "sfxPref";
    std::string wavefxPref = "wavefxPref";

    Sprite* backUI = nullptr;
    Camera* mainCamera = nullptr;                             // handed to the six buttons when created
    SpriteCollection* optionsSpriteCollectionData = nullptr;  // "menu_options_on", "menu_options_off"
    TouchUIButton* vibrationButton = nullptr;
    TouchUIButton* shakeButton = nullptr;
    TouchUIButton* musicButton = nullptr;
    TouchUIButton* sfxButton = nullptr;
    TouchUIButton* backButton = nullptr;
    TouchUIButton* waveButton = nullptr;
    Sprite* vibrationSwitch = nullptr;
    Sprite* shakeSwitch = nullptr;
    Sprite* musicSwitch = nullptr;
    Sprite* sfxSwitch = nullptr;
    Sprite* waveSwitch = nullptr;

    Event<MenuEventArgs> OnVibrationPressed;
    Event<MenuEventArgs> OnShakePressed;
    Event<MenuEventArgs> OnMusicPressed;
    Event<MenuEventArgs> OnSFXPressed;
    Event<MenuEventArgs> OnBackPressed;
    Event<MenuEventArgs> OnWavePressed;

    bool isActive = false;
    bool isPaused = false;  // the game is paused behind the screen
    float realTime = 0.0f;  // real time of the last animation step, seconds

    void Activate();
    void Deactivate();
    // The game is paused behind the screen: animate the buttons with real time from now on.
    void Pause();
    void SetSwitchText(Sprite* _switch, bool on) const;

    void VibrationButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void ShakeButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void MusicButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void SfxButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void BackButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void WaveButton_OnTouch(Object* sender, const TouchEventArgs* args);

    void Awake() override;
    void Update() override;

private:
    static void ActivateSwitch(Sprite* _switch, bool on);
    void RaiseIfActive(const Event<MenuEventArgs>& event);
};

}  // namespace twintilt
