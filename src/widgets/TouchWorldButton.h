#pragma once

#include <array>
#include <optional>

#include "core/Box.h"
#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"
#include "platform/Input.h"

namespace twintilt {

class Camera;
class BoxCollider2D;
class TextMesh;
class Sprite;

// A world-space button without visual states. Its touch area, fixed on its first frame, is a
// rectangle in world units: the collider's full size around the box's top-left corner shifted
// by half the offset. While active it raises OnTouch (sender: the button, args null) on the frame
// a touch begins inside the area.
class TouchWorldButton : public Component {
public:
    Camera* mainCamera = nullptr;  // set by the main menu on its first frame
    BoxCollider2D* box = nullptr;  // offset and size define the area
    TextMesh* debugText = nullptr;
    Sprite* debugSprite = nullptr;  // visualises the area
    std::optional<KeyCode> debugKeycode;
    Box3 bounds;  // world units, z parts 0
    bool isActive = false;
    Event<TouchEventArgs> OnTouch;

    void Activate();
    void Deactivate();
    // Switch the whole scene object: a hidden button runs no per-frame code.
    void Show();
    void Hide();

    void Start() override;
    void Update() override;

private:
    void UpdateBounds();
    void CheckPress();
    [[nodiscard]] Vector3 GetTouchWorldPosition(Vector2 screenPosition) const;

    std::array<char, 64> debugLine{};
};

}  // namespace twintilt
