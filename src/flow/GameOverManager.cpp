/*
 * Turns touches on the retry, options and scores buttons into events for whoever subscribed.
 * Options is listened to from Activate to Deactivate, while retry and scores are switched by their
 * own enable and disable calls, independently of the screen being shown. Handlers check these
 * flags again before raising.
 */
#include "flow/GameOverManager.h"

#include <initializer_list>

#include "flow/ScreenButtons.h"
#include "platform/GameObject.h"
#include "widgets/TouchUIButton.h"

namespace twintilt {

void GameOverManager::Awake() {
    for (TouchUIButton* button : {retryButton, optionsButton, scoresButton}) {
        if (button != nullptr) button->mainCamera = mainCamera;
    }
    // Until EnableRetry or EnableScores is called, activating the screen starts listening to
    // options alone.
    DisableRetry();
    DisableScores();
}

void GameOverManager::Activate() {
    isActive = true;
    screens::ShowObject(backUI, true);
    gameObject().SetActive(true);
    screens::Listen<&GameOverManager::OptionsButton_OnTouch>(optionsButton, this);
}

// Leaves retryEnabled, scoresEnabled and their subscriptions as they were; isActive alone makes
// those handlers ignore touches. Unless DisableRetry and DisableScores are called too, both
// choices work again after the next Activate.
void GameOverManager::Deactivate() {
    isActive = false;
    if (retryButton != nullptr) retryButton->Deactivate();
    screens::StopListening<&GameOverManager::OptionsButton_OnTouch>(optionsButton, this);
    gameObject().SetActive(false);
}

void GameOverManager::EnableRetry() {
    retryEnabled = true;
    screens::Listen<&GameOverManager::RetryButton_OnTouch>(retryButton, this);
}

void GameOverManager::DisableRetry() {
    retryEnabled = false;
    screens::StopListening<&GameOverManager::RetryButton_OnTouch>(retryButton, this);
    if (retryButton != nullptr) retryButton->TurnOff();
}

void GameOverManager::EnableScores() {
    scoresEnabled = true;
    screens::Listen<&GameOverManager::ScoresButton_OnTouch>(scoresButton, this);
}

void GameOverManager::DisableScores() {
    scoresEnabled = false;
    screens::StopListening<&GameOverManager::ScoresButton_OnTouch>(scoresButton, this);
    if (scoresButton != nullptr) scoresButton->TurnOff();
}

void GameOverManager::OptionsButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive) OnOptionsPressed.Raise(this, nullptr);
}

void GameOverManager::RetryButton_OnTouch(Object*, const TouchEventArgs*) {
    if (isActive && retryEnabled) OnRetryPressed.Raise(this, nullptr);
}

void GameOverManager::ScoresButton_OnTouch(Object*, const TouchEventArgs*) {
    // Without a subscriber the touch ends here, so SetIdle is skipped as well.
    if (!isActive || !scoresEnabled || !OnScoresPressed.HasHandlers()) return;
    OnScoresPressed.Raise(this, nullptr);
    if (scoresButton != nullptr) scoresButton->SetIdle();
}

}  // namespace twintilt
