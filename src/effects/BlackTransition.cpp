/*
 * Drives an overlay's opacity through a renderer property block. A tween changes only the alpha
 * field; Update copies it to the renderer each frame while a fade runs, and completion writes the
 * end value itself. Awake must come first, as it looks up the property IDs and the renderer that
 * the other methods use.
 */
#include "effects/BlackTransition.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Shader.h"

namespace twintilt {

void BlackTransition::Awake() {
    alphaID = Shader::PropertyToID("_Alpha");
    colorID = Shader::PropertyToID("_Color");
    transitionRenderer = gameObject().GetComponent<Renderer>();
    if (transitionRenderer) transitionRenderer->GetPropertyBlock(propertyBlock);
    propertyBlock.SetFloat(alphaID, 0.0f);
    propertyBlock.SetColor(colorID, color);
    if (transitionRenderer) {
        transitionRenderer->SetPropertyBlock(propertyBlock);
        // Hidden until a fade or Block enables it.
        transitionRenderer->enabled = false;
    }
}

void BlackTransition::Update() {
    if (isTransitioning) WriteAlpha();
}

void BlackTransition::FadeIn(float fadeTime, std::function<void()> callback, float delay) {
    if (transitionRenderer) transitionRenderer->enabled = true;
    Fade(fadeTime, std::move(callback), 0.0f, 1.0f, fadeInEase, delay);
}

void BlackTransition::FadeOut(float fadeTime, std::function<void()> callback, float delay) {
    if (transitionRenderer) transitionRenderer->enabled = true;
    Fade(fadeTime, std::move(callback), 1.0f, 0.0f, fadeOutEase, delay);
}

void BlackTransition::Fade(float fadeTime, std::function<void()> callback, float startValue, float endValue,
                           Ease ease, float delay) {
    alpha = startValue;
    WriteAlpha();
    isTransitioning = true;
    // The tween's functions hold this component, so it must outlive the fade.
    engine()
        .tweens.To([this] { return alpha; }, [this](float value) { alpha = value; }, endValue, fadeTime)
        .SetEase(ease)
        .SetDelay(delay)
        .OnComplete([this, endValue, done = std::move(callback)] {
            isTransitioning = false;
            if (transitionRenderer) transitionRenderer->enabled = false;
            // Update no longer writes once isTransitioning is false, so the exact end value is
            // sent here.
            alpha = endValue;
            WriteAlpha();
            // Runs last so that a callback may call Block or start another fade without this
            // cleanup hiding the overlay again. The test is needed because calling an empty
            // std::function throws.
            if (done) done();
        });
}

void BlackTransition::Block() {
    if (transitionRenderer) transitionRenderer->enabled = true;
    alpha = 1.0f;
    WriteAlpha();
}

void BlackTransition::WriteAlpha() {
    propertyBlock.SetFloat(alphaID, alpha);
    if (transitionRenderer) transitionRenderer->SetPropertyBlock(propertyBlock);
}

}  // namespace twintilt
