#pragma once

#include <vector>

#include "platform/Component.h"

namespace twintilt {

class Powerup;

// A fixed set of pickups of one kind; a pickup is free while it is not active.
class PoolOfPowerups : public Component {
public:
    std::vector<Powerup*> powerups;  // scene-set

    // A free pickup chosen uniformly at random, or null when all are out. Does not activate it.
    [[nodiscard]] Powerup* GetRandomPowerup();

    void Awake() override;

private:
    std::vector<Powerup*> freePowerups;  // scratch, kept to avoid allocating per call
};

}  // namespace twintilt
