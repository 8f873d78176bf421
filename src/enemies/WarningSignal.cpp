/*
 * Shows, pulses and hides a marker with tweens that are killed by tag. Activate restores the
 * scales and starts the pulse; DeActivate replaces the pulse with a flattening tween, whose
 * completion runs FinishDeactivation and clears isActive. The scales read in OnAwake are the base
 * for each later activation.
 */
#include "enemies/WarningSignal.h"

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

void WarningSignal::OnAwake() {
    showTag = GetEventName(showEvent);
    hideTag = GetEventName(hideEvent);
    hideBackTag = GetEventName(hideBackEvent);
    if (back) backNormalScale = back->transform().localScale.XY();
    if (sprite) signalNormalScale = sprite->transform().localScale.XY();
}

std::string WarningSignal::GetEventName(std::string_view eventName) const {
    std::string name = std::to_string(GetInstanceID());
    name += '-';
    name += eventName;
    return name;
}

void WarningSignal::Activate(Vector3 _position, Vector3 _orientation) {
    // A hide still pending (from a pool clearing a free signal) must not hide the signal later.
    KillHide();
    engine().tweens.Kill(showTag);
    isActive = true;
    // An earlier hide leaves the y scale at 0, and a pulse cut short leaves the front anywhere
    // between normal and double size, so both scales are set afresh.
    if (back) back->transform().localScale = {backNormalScale.x, backNormalScale.y, 0.0f};
    if (sprite) sprite->transform().localScale = {signalNormalScale.x, signalNormalScale.y, 0.0f};
    gameObject().SetActive(true);
    if (meshRenderer) meshRenderer->enabled = true;
    if (back) back->enabled = true;
    transform().SetPosition(_position);
    if (back) back->transform().SetRotation(Quaternion::Euler(_orientation));
    ScaleSignal();
}

void WarningSignal::ScaleSignal() {
    if (!sprite) return;
    // Swings between normal and double size without end; only killing showTag stops it.
    engine()
        .tweens
        .Scale(sprite->transform(), {2.0f * signalNormalScale.x, 2.0f * signalNormalScale.y, 0.0f},
               kAnimationTime)
        .SetEase(Ease::InQuad)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId(showTag);
}

void WarningSignal::DeActivate() {
    // The pulse has to stop first, since it drives the same sprite scale that Hide flattens.
    engine().tweens.Kill(showTag);
    Hide();
}

void WarningSignal::Hide() {
    if (back) {
        Transform& backTransform = back->transform();
        engine()
            .tweens.Scale(backTransform, {backTransform.localScale.x, 0.0f, 0.0f}, kAnimationTime)
            .SetEase(Ease::InQuad)
            .SetId(hideBackTag);
    }
    if (sprite) {
        Transform& front = sprite->transform();
        engine()
            .tweens.Scale(front, {front.localScale.x, 0.0f, 0.0f}, kAnimationTime)
            .SetEase(Ease::InQuad)
            .SetId(hideTag)
            .OnComplete([this] { FinishDeactivation(); });
    } else {
        // Without a front sprite a timer of the same length takes over, so the signal is still
        // switched off after the back plate has flattened.
        engine().tweens.Timer(kAnimationTime).SetId(hideTag).OnComplete([this] { FinishDeactivation(); });
    }
}

void WarningSignal::FinishDeactivation() {
    isActive = false;
    if (meshRenderer) meshRenderer->enabled = false;
    if (back) back->enabled = false;
    gameObject().SetActive(false);
    KillHide();
}

void WarningSignal::KillHide() {
    engine().tweens.Kill(hideTag);
    engine().tweens.Kill(hideBackTag);
}

}  // namespace twintilt
