/*
 * Raises OnTouch when a touch begins inside a flat rectangle in the world. Start computes that
 * rectangle once from the collider, and Update, while the button is active, converts each new
 * touch to world coordinates and tests it. The optional debug text and sprite show the area and
 * the touches read.
 */
#include "widgets/TouchWorldButton.h"

#include <cstdio>
#include <vector>

#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"

namespace twintilt {

void TouchWorldButton::Activate() {
    isActive = true;
    if (debugText != nullptr) {
        std::snprintf(debugLine.data(), debugLine.size(), "(%.1f, %.1f, %.1f)",
                      static_cast<double>(bounds.center.x), static_cast<double>(bounds.center.y),
                      static_cast<double>(bounds.center.z));
        debugText->text.assign(debugLine.data());
    }
}

void TouchWorldButton::Deactivate() { isActive = false; }

void TouchWorldButton::Show() { gameObject().SetActive(true); }

void TouchWorldButton::Hide() { gameObject().SetActive(false); }

// Later moves of the button or changes to its collider leave the touch area where it was, as
// nothing else calls UpdateBounds.
void TouchWorldButton::Start() { UpdateBounds(); }

void TouchWorldButton::UpdateBounds() {
    if (box == nullptr) return;
    const Vector3 p = transform().position();
    const Vector2 offset = box->offset;
    const Vector2 size = box->size;
    // With no offset, a 2 by 1 box at (3, 1) gets its centre at (2, 1.5); the extents below then
    // stretch the area from 0 to 4 in x and from 0.5 to 2.5 in y.
    bounds.center =
        Vector3{p.x - offset.x / 2.0f - size.x / 2.0f, p.y + offset.y / 2.0f + size.y / 2.0f, 0.0f};
    bounds.extents = Vector3{size.x, size.y, 0.0f};
}

Vector3 TouchWorldButton::GetTouchWorldPosition(Vector2 screenPosition) const {
    const Vector3 p = mainCamera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
    // The depth is dropped because the area is flat at z = 0 and a touch must lie in that plane to
    // be inside.
    return {p.x, p.y, 0.0f};
}

void TouchWorldButton::Update() {
    if (!isActive) return;
    CheckPress();
    if (debugSprite != nullptr) {
        debugSprite->transform().localScale = bounds.Size() * 14.0f;
        debugSprite->transform().SetPosition(bounds.center);
    }
}

void TouchWorldButton::CheckPress() {
    const Engine& e = engine();
    if (debugKeycode && e.isDevelopmentBuild() && e.input.GetKeyDown(*debugKeycode)) {
        OnTouch.Raise(this, nullptr);
    }
    if (mainCamera == nullptr) return;

    for (const Touch& touch : e.input.Touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        const Vector3 position = GetTouchWorldPosition(touch.position);
        if (debugText != nullptr) {
            std::snprintf(debugLine.data(), debugLine.size(), "(%.1f, %.1f)", static_cast<double>(position.x),
                          static_cast<double>(position.y));
            debugText->text.assign(debugLine.data());
        }
        if (bounds.Contains(position)) {
            OnTouch.Raise(this, nullptr);
            // Stopping at the first hit means two fingers landing together raise the event once.
            return;
        }
    }
}

}  // namespace twintilt
