#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

class Camera;
class Sprite;
class TouchUIButton;

// The game-over screen: retry, options and scores. Passive: its buttons only raise the screen's
// events (sender: the screen, args null). Retry and scores are switched on and off on their own
// (Enable/Disable), independently of showing the screen.
class GameOverManager : public Component {
public:
    Camera* mainCamera = nullptr;  // handed to the three buttons when created
    TouchUIButton* retryButton = nullptr;
    TouchUIButton* optionsButton = nullptr;
    TouchUIButton* scoresButton = nullptr;
    Sprite* backUI = nullptr;
    float timerSize = 0.0f;  // fraction of the safe UI viewport's width
    Vector2 timerPosition;   // fractions of the safe UI viewport
    Event<MenuEventArgs> OnRetryPressed;
    Event<MenuEventArgs> OnOptionsPressed;
    Event<MenuEventArgs> OnScoresPressed;
    bool isActive = false;
    bool retryEnabled = false;
    bool scoresEnabled = false;

    [[nodiscard]] bool RetryEnabled() const { return retryEnabled; }
    [[nodiscard]] bool ScoresEnabled() const { return scoresEnabled; }

    // Shows the screen with options live; retry and scores keep their own switches.
    void Activate();
    // Hides the screen with retry and options dead; the switches, scores and backdrop stay.
    void Deactivate();
    void EnableRetry();
    void DisableRetry();
    void EnableScores();
    void DisableScores();

    void OptionsButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void RetryButton_OnTouch(Object* sender, const TouchEventArgs* args);
    void ScoresButton_OnTouch(Object* sender, const TouchEventArgs* args);

    void Awake() override;
};

}  // namespace twintilt
