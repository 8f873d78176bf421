/*
 * Turns touches into button presses and plays the matching animation. Awake settles whether the
 * button is animated and fixes its touch area; from then on Update polls the engine's touches
 * while the button is active. A touch that begins inside raises OnTouch, and an animated button
 * then stays Pressed with that finger's id until the finger lifts, is cancelled or moves out. Off
 * matches neither branch of the polling, so it lasts until SetIdle runs.
 */
#include "widgets/TouchUIButton.h"

#include "flow/RatioAdjust.h"
#include "platform/AnimationState.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Transform.h"

namespace twintilt {

void TouchUIButton::Awake() {
    state = animation != nullptr ? TouchUIButtonState::Idle : TouchUIButtonState::Static;
    isActive = false;
    SetIdle();
    SetBounds();
}

// SetIdle also brings an animated button back from Off, so TurnOff has to come after this call to
// last.
void TouchUIButton::Activate() {
    isActive = true;
    SetIdle();
}

void TouchUIButton::Deactivate() {
    isActive = false;
    SetIdle();
}

void TouchUIButton::SetIdle() {
    // Leaving here keeps a button without an animation in Static, where no finger is tracked.
    if (animation == nullptr) return;
    state = TouchUIButtonState::Idle;
    PlayAnimation("idle", true);
    touchID.reset();
}

void TouchUIButton::TurnOff() {
    if (animation == nullptr) return;
    state = TouchUIButtonState::Off;
    PlayAnimation("off", false);
    touchID.reset();
}

void TouchUIButton::PlayAnimation(std::string_view animationName, bool loop) {
    if (animation == nullptr) return;
    animation->state().SetAnimation(0, animationName, loop);
    animation->SetToSetupPose();
}

void TouchUIButton::UpdateAnimation(float deltaTime) {
    if (animation != nullptr) animation->Advance(deltaTime);
}

void TouchUIButton::SetBounds() {
    if (mainCamera == nullptr || box == nullptr) return;
    const Vector3 half = RatioAdjust::SafeUIViewport().extents;
    const Vector3 position = transform().position();
    const Vector3 p =
        mainCamera->WorldToViewportPoint({position.x, position.y, mainCamera->transform().position().z});
    bounds.center = Vector3{p.x, p.y, 0.0f};
    // A box 2 wide against a half width of 10 gives 2 / 20 = 0.1 to each side of the centre, so
    // 0.2 of the viewport in all.
    bounds.extents = Vector3{box->size.x / (2.0f * half.x), box->size.y / (2.0f * half.y), 0.0f};
}

Vector3 TouchUIButton::GetTouchViewportPosition(Vector2 screenPosition) const {
    const Vector3 p = mainCamera->ScreenToViewportPoint({screenPosition.x, screenPosition.y, 0.0f});
    return {p.x, p.y, 0.0f};
}

void TouchUIButton::Update() {
    if (isActive) CheckPress();
}

void TouchUIButton::CheckPress() {
    const Engine& e = engine();
    if (debugKeycode && e.isDevelopmentBuild() && e.input.GetKeyDown(*debugKeycode)) {
        OnTouch.Raise(this, nullptr);
    }
    if (mainCamera == nullptr) return;

    const std::vector<Touch>& touches = e.input.Touches();
    if (state == TouchUIButtonState::Static || state == TouchUIButtonState::Idle) {
        for (const Touch& touch : touches) {
            if (touch.phase != TouchPhase::Began) continue;
            if (!bounds.Contains(GetTouchViewportPosition(touch.position))) continue;
            if (!OnTouch.HasHandlers()) return;
            // State and finger are set before the event goes out, so a handler that calls TurnOff
            // or Deactivate has the last word.
            if (state != TouchUIButtonState::Static) {
                state = TouchUIButtonState::Pressed;
                PlayAnimation("push", false);
                touchID = touch.fingerId;
            }
            OnTouch.Raise(this, nullptr);
            return;
        }
    }

    if (state == TouchUIButtonState::Pressed && !touches.empty()) {
        bool stillPressed = true;
        for (const Touch& touch : touches) {
            if (touch.fingerId != touchID) continue;
            if (touch.phase == TouchPhase::Moved) {
                if (!bounds.Contains(GetTouchViewportPosition(touch.position))) stillPressed = false;
            } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                stillPressed = false;
            }
        }
        // A finger that slid out cannot press again by sliding back, since a press needs a touch
        // in its Began phase.
        if (!stillPressed) SetIdle();
    }
}

}  // namespace twintilt
