#pragma once

#include "platform/Component.h"

namespace twintilt {

// Hit points of a target, an enemy or a pickup. No bounds: AddHealth may exceed healthPoints and
// DiminishHealth may go below zero. Current health is 0 until the first ReplenishHealth().
class Health : public Component {
public:
    int healthPoints = 3;  // full health
    bool isInvincible = false;

    [[nodiscard]] int CurrentHealth() const { return currentHealth; }
    [[nodiscard]] bool IsDead() const { return currentHealth <= 0; }

    void ReplenishHealth() { currentHealth = healthPoints; }
    void AddHealth(int _healthPoints) { currentHealth += _healthPoints; }
    // Ignored while invincible.
    void DiminishHealth(int _healthPoints) {
        if (!isInvincible) currentHealth -= _healthPoints;
    }

private:
    int currentHealth = 0;
};

}  // namespace twintilt
