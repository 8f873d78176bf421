/*
 * Gathers the inactive pickups afresh on each request and draws one of them, so a pickup becomes
 * available again simply by ending its life.
 */
#include "powerups/PoolOfPowerups.h"

#include "platform/Engine.h"
#include "powerups/Powerup.h"

namespace twintilt {

void PoolOfPowerups::Awake() { freePowerups.reserve(powerups.size()); }

Powerup* PoolOfPowerups::GetRandomPowerup() {
    freePowerups.clear();
    for (Powerup* powerup : powerups) {
        if (!powerup->IsActive()) freePowerups.push_back(powerup);
    }
    if (freePowerups.empty()) return nullptr;
    const int index = engine().random.Range(0, static_cast<int>(freePowerups.size()));
    return freePowerups[static_cast<std::size_t>(index)];
}

}  // namespace twintilt
