#pragma once

#include "enemies/EnemyManager.h"
#include "platform/Component.h"
#include "powerups/PowerupManager.h"

namespace twintilt::testing {

// What the game flow does for the managers during a session: the session clock, handed to the
// enemy manager and then, where a rig has one, to the powerup manager every frame. Create it before
// the managers, as the game flow is, so that it runs first in each frame.
class SessionDriver : public Component {
public:
    EnemyManager* enemies = nullptr;
    PowerupManager* powerups = nullptr;
    bool running = false;
    float sessionTime = 0.0f;  // seconds

    void Begin() {
        sessionTime = 0.0f;
        running = true;
        enemies->OnSessionStart();
    }
    void End() {
        running = false;
        enemies->OnSessionEnd();
    }
    void Update() override {
        if (!running) return;
        sessionTime += engine().time.deltaTime();
        enemies->OnSessionUpdate(sessionTime);
        if (powerups) powerups->UpdateTime(sessionTime);
    }
};

}  // namespace twintilt::testing
