#pragma once

#include "platform/Component.h"

namespace twintilt {

class GameManager;
class TextMesh;

// The running session time at the top of the play screen, with the player's best time beside it
// once there is one: the best the game services have stored (read as each session begins) or of
// this run's sessions, whichever is higher. Shown only while the controller is in Session: the
// tutorial has no clock, and the pause and tilt screens show the time with the digit timer.
// Its texts keep room for the longest time, so a frame never allocates.
class SessionTimeHUD : public Component {
public:
    GameManager* gameManager = nullptr;
    TextMesh* timeText = nullptr;
    TextMesh* bestText = nullptr;
    float bestTime = -1.0f;  // seconds; negative until there is a best time

    void Awake() override;
    void Update() override;

private:
    void Show(bool show);
    void TakeStoredBest();
    static void Write(TextMesh& text, const char* prefix, float seconds);

    bool countingSession = false;  // a session began and has not ended yet
};

}  // namespace twintilt
