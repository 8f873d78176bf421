/*
 * Animates the overlay's cutoff and sends it to the renderer through a property block. FadeIn and
 * FadeOut enable the renderer and give Fade its end points; the tween changes only the cutoff
 * field, and Update writes it out while a fade runs. Block covers without a tween, so the overlay
 * then stays up until a fade completes.
 */
#include "effects/Transition.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Shader.h"

namespace twintilt {

void Transition::Awake() {
    cutoffID = Shader::PropertyToID("_Cutoff");
    colorID = Shader::PropertyToID("_Color");
    transitionTexID = Shader::PropertyToID("_TransitionTex");
    transitionRenderer = gameObject().GetComponent<Renderer>();
    // Starts from the renderer's own block, so properties already set there survive the write
    // back.
    if (transitionRenderer) transitionRenderer->GetPropertyBlock(propertyBlock);
    propertyBlock.SetTexture(transitionTexID, texture);
    propertyBlock.SetColor(colorID, color);
    propertyBlock.SetFloat(cutoffID, 0.0f);
    if (transitionRenderer) {
        transitionRenderer->SetPropertyBlock(propertyBlock);
        transitionRenderer->enabled = false;
    }
}

void Transition::Update() {
    if (isTransitioning) WriteCutoff();
}

void Transition::FadeIn(float fadeTime, std::function<void()> callback, float delay) {
    if (transitionRenderer) transitionRenderer->enabled = true;
    Fade(fadeTime, std::move(callback), 0.0f, 1.0f, fadeInEase, delay);
}

void Transition::FadeOut(float fadeTime, std::function<void()> callback, float delay) {
    if (transitionRenderer) transitionRenderer->enabled = true;
    Fade(fadeTime, std::move(callback), 1.0f, 0.0f, fadeOutEase, delay);
}

void Transition::Fade(float fadeTime, std::function<void()> callback, float startValue, float endValue,
                      Ease ease, float delay) {
    cutoff = startValue;
    WriteCutoff();
    isTransitioning = true;
    engine()
        .tweens.To([this] { return cutoff; }, [this](float value) { cutoff = value; }, endValue, fadeTime)
        .SetEase(ease)
        .SetDelay(delay)
        .OnComplete([this, endValue, done = std::move(callback)] {
            // Update stops writing once this flag is cleared, so the final value is written here.
            isTransitioning = false;
            cutoff = endValue;
            WriteCutoff();
            if (transitionRenderer) transitionRenderer->enabled = false;
            // Runs last so that it may start another fade: hiding the renderer after it would
            // switch that new fade's overlay off.
            if (done) done();
        });
}

void Transition::Block() {
    if (transitionRenderer) transitionRenderer->enabled = true;
    cutoff = 1.0f;
    // Written directly, because Update writes only during a fade.
    WriteCutoff();
}

void Transition::WriteCutoff() {
    propertyBlock.SetFloat(cutoffID, cutoff);
    if (transitionRenderer) transitionRenderer->SetPropertyBlock(propertyBlock);
}

}  // namespace twintilt
