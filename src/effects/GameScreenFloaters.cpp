/*
 * Passes one on or off switch to each floater in the scene's list, stepping over empty slots.
 */
#include "effects/GameScreenFloaters.h"

#include "effects/GravityFloater.h"

namespace twintilt {

void GameScreenFloaters::Activate() {
    for (GravityFloater* floater : floaters) {
        if (floater) floater->Activate();
    }
}

void GameScreenFloaters::Deactivate() {
    for (GravityFloater* floater : floaters) {
        if (floater) floater->DeActivate();
    }
}

}  // namespace twintilt
