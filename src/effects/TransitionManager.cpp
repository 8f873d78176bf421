/*
 * Forwards cover and uncover requests to the black or spiral overlay, adding the duration set for
 * that overlay. The callback is moved into the fade that will run it.
 */
#include "effects/TransitionManager.h"

#include <utility>

#include "effects/BlackTransition.h"
#include "effects/Transition.h"

namespace twintilt {

// Without its overlay a fade completes at once, so the flow still moves on (uncovered).

void TransitionManager::StartBlack() {
    if (toBlackTransition) toBlackTransition->Block();
}

void TransitionManager::FadeInBlack(std::function<void()> callback, float delay) {
    if (toBlackTransition) {
        toBlackTransition->FadeIn(blackTransitionTime, std::move(callback), delay);
    } else if (callback) {
        // The delay is skipped too, and the callback runs before this method returns, so callers
        // must have their own state ready before asking for a fade.
        callback();
    }
}

void TransitionManager::FadeOutBlack(std::function<void()> callback, float delay) {
    if (toBlackTransition) {
        toBlackTransition->FadeOut(blackTransitionTime, std::move(callback), delay);
    } else if (callback) {
        callback();
    }
}

void TransitionManager::FadeInSpiral(std::function<void()> callback, float delay) {
    if (spiralTransition) {
        // Transition hides itself before calling back, so the spiral is no longer drawn when the
        // callback starts.
        spiralTransition->FadeIn(spiralTransitionTime, std::move(callback), delay);
    } else if (callback) {
        callback();
    }
}

void TransitionManager::FadeOutSpiral(std::function<void()> callback, float delay) {
    if (spiralTransition) {
        spiralTransition->FadeOut(spiralTransitionTime, std::move(callback), delay);
    } else if (callback) {
        callback();
    }
}

}  // namespace twintilt
