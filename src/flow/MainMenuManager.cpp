/*
 * Wires the menu's four world buttons to its events and runs its scenery. Start hands out the
 * camera and sets the decorations and characters going; Enable and Disable then attach and detach
 * the touch handlers, and Disable also stops the scenery. A touch travels from button to handler
 * to the matching event, with isActive checked on the way. Moving the camera pivot is left to
 * separate calls, so switching the menu on does not move the view.
 */
#include "flow/MainMenuManager.h"

#include <initializer_list>

#include "core/Vector3.h"
#include "effects/GravityFloater.h"
#include "flow/MainMenuPlayer.h"
#include "flow/ScreenButtons.h"
#include "platform/Transform.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt {

void MainMenuManager::Start() {
    for (TouchWorldButton* button : {startButton, dailyButton, optionsButton, scoresButton}) {
        if (button != nullptr) button->mainCamera = mainCamera;
    }
    for (GravityFloater* floater : floaters) {
        if (floater != nullptr) floater->Activate();
    }
    for (MainMenuPlayer* player : players) {
        if (player != nullptr) player->PlayIdleAnimation();
    }
}

// Covers the flag and the buttons; floaters and idle animations are started in Start, not here.
void MainMenuManager::Enable() {
    isActive = true;
    screens::Listen<&MainMenuManager::StartButton_OnTouch>(startButton, this);
    screens::Listen<&MainMenuManager::DailyButton_OnTouch>(dailyButton, this);
    screens::Listen<&MainMenuManager::OptionsButton_OnTouch>(optionsButton, this);
    screens::Listen<&MainMenuManager::ScoresButton_OnTouch>(scoresButton, this);
}

void MainMenuManager::Disable() {
    isActive = false;
    // Each call names the same handler and button as its partner in Enable; a button added there
    // needs its line here too, or it stays subscribed.
    screens::StopListening<&MainMenuManager::StartButton_OnTouch>(startButton, this);
    screens::StopListening<&MainMenuManager::DailyButton_OnTouch>(dailyButton, this);
    screens::StopListening<&MainMenuManager::OptionsButton_OnTouch>(optionsButton, this);
    screens::StopListening<&MainMenuManager::ScoresButton_OnTouch>(scoresButton, this);
    for (GravityFloater* floater : floaters) {
        if (floater != nullptr) floater->DeActivate();
    }
    for (MainMenuPlayer* player : players) {
        if (player != nullptr) player->Deactivate();
    }
}

void MainMenuManager::MoveCameraToMenuPosition() {
    // Both transforms are needed: without either, the camera stays where it is.
    if (cameraPivot == nullptr || mainMenuPosition == nullptr) return;
    cameraPivot->SetPosition(mainMenuPosition->position());
}

void MainMenuManager::ResetCamera() {
    if (cameraPivot != nullptr) cameraPivot->SetPosition({0.0f, 0.0f, -10.0f});
}

void MainMenuManager::StartButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnStartGame.Raise(this, nullptr);
}

void MainMenuManager::DailyButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnDailyGame.Raise(this, nullptr);
}

void MainMenuManager::OptionsButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnOptions.Raise(this, nullptr);
}

void MainMenuManager::ScoresButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnScores.Raise(this, nullptr);
}

}  // namespace twintilt
