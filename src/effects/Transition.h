#pragma once

#include <functional>

#include "core/Color.h"
#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

class Renderer;

// Full-screen overlay that covers the screen in the order of a pattern texture as "_Cutoff" rises
// from 0 (clear) to 1 (covered). A fade shows its start value at once, through its delay; when it
// completes the overlay is hidden before the callback runs.
class Transition : public Component {
public:
    Color color = Color::Black();     // scene-set, sent as "_Color"
    int texture = 0;                  // scene-set: texture handle of the pattern, sent as "_TransitionTex"
    Ease fadeInEase = Ease::Linear;   // scene-set
    Ease fadeOutEase = Ease::Linear;  // scene-set

    [[nodiscard]] float Cutoff() const { return cutoff; }
    void SetCutoff(float value) { cutoff = value; }
    [[nodiscard]] bool IsTransitioning() const { return isTransitioning; }

    // Clear to covered over fadeTime seconds, after delay seconds.
    void FadeIn(float fadeTime, std::function<void()> callback, float delay);
    // Covered to clear.
    void FadeOut(float fadeTime, std::function<void()> callback, float delay);
    void Fade(float fadeTime, std::function<void()> callback, float startValue, float endValue, Ease ease,
              float delay);
    // Covers the screen at once.
    void Block();

    void Awake() override;
    void Update() override;

private:
    void WriteCutoff();

    int cutoffID = 0;
    int colorID = 0;
    int transitionTexID = 0;
    float cutoff = 0.0f;
    bool isTransitioning = false;
    PropertyBlock propertyBlock;
    Renderer* transitionRenderer = nullptr;
};

}  // namespace twintilt
