#pragma once

#include <optional>
#include <string_view>

#include "core/Box.h"
#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Input.h"

namespace twintilt {

class Camera;
class SkeletonAnimation;
class BoxCollider2D;

// Visual state of a screen button; Static marks a button without an animation.
enum class TouchUIButtonState { Static = 0, Idle = 1, Pressed = 2, Off = 3 };

// A screen-space button. Its touch area, fixed when it is created, lies in the camera's viewport
// coordinates and is twice the collider's box, measured against the safe UI viewport; so the
// owning screen must set `mainCamera` before the button is created. While active it raises
// OnTouch (sender: the button, args null) on the frame a touch begins inside the area, and an
// animated button tracks that finger in "push" until it lifts or slides out.
class TouchUIButton : public Component {
public:
    Camera* mainCamera = nullptr;            // set by the owning screen
    SkeletonAnimation* animation = nullptr;  // optional: present means animated
    BoxCollider2D* box = nullptr;            // only its size (world units) is used
    std::optional<KeyCode> debugKeycode;     // development builds: presses the button
    bool isActive = false;
    Box3 bounds;  // viewport coordinates, z parts 0
    Event<TouchEventArgs> OnTouch;
    TouchUIButtonState state = TouchUIButtonState::Static;
    std::optional<int> touchID;  // finger that pressed the button

    [[nodiscard]] bool IsStaticButton() const { return state == TouchUIButtonState::Static; }

    void Activate();
    void Deactivate();
    // Animated buttons only: "idle" looping, finger forgotten.
    void SetIdle();
    // Animated buttons only: "off" once, finger forgotten; ignores touches until SetIdle.
    void TurnOff();
    void PlayAnimation(std::string_view animationName, bool loop);
    // Steps the animation by an explicit time (paused screens pass real time).
    void UpdateAnimation(float deltaTime);

    void Awake() override;
    void Update() override;

private:
    void SetBounds();
    void CheckPress();
    [[nodiscard]] Vector3 GetTouchViewportPosition(Vector2 screenPosition) const;
};

}  // namespace twintilt
