#pragma once

#include <functional>

#include "platform/Component.h"

namespace twintilt {

class BlackTransition;
class Transition;

// The game flow's one entry to the screen overlays: a black fade and a patterned spiral cover.
// Each callback runs once, when its fade completes; with an overlay missing it runs at once.
class TransitionManager : public Component {
public:
    BlackTransition* toBlackTransition = nullptr;  // scene-set
    Transition* spiralTransition = nullptr;        // scene-set
    float blackTransitionTime = 0.0f;              // seconds, scene-set
    float spiralTransitionTime = 0.0f;             // seconds, scene-set

    void StartBlack();
    void FadeInBlack(std::function<void()> callback, float delay);
    void FadeOutBlack(std::function<void()> callback, float delay);
    void FadeInSpiral(std::function<void()> callback, float delay);
    void FadeOutSpiral(std::function<void()> callback, float delay);
};

}  // namespace twintilt
