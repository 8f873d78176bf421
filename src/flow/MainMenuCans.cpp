/*
 * Spreads the spin of the listed floaters by drawing 35 to 55 for each, skipping empty entries.
 */
#include "flow/MainMenuCans.h"

#include "effects/GravityFloater.h"
#include "platform/Engine.h"
#include "platform/Random.h"

namespace twintilt {

void MainMenuCans::Start() {
    for (GravityFloater* floater : floaters) {
        if (floater != nullptr) floater->rotationSpeed = engine().random.Range(35.0f, 55.0f);
    }
}

}  // namespace twintilt
