#pragma once

#include <functional>

#include "core/Color.h"
#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

class Renderer;

// Full-screen solid-colour overlay faded through the "_Alpha" shader value (0 clear, 1 covered).
// A fade shows its start value at once, through its delay; when it completes the overlay is
// hidden before the callback runs.
class BlackTransition : public Component {
public:
    Color color = Color::Black();     // scene-set, sent as "_Color"
    Ease fadeInEase = Ease::Linear;   // scene-set
    Ease fadeOutEase = Ease::Linear;  // scene-set

    [[nodiscard]] float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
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
    void WriteAlpha();

    float alpha = 0.0f;
    bool isTransitioning = false;
    int alphaID = 0;
    int colorID = 0;
    PropertyBlock propertyBlock;
    Renderer* transitionRenderer = nullptr;
};

}  // namespace twintilt
