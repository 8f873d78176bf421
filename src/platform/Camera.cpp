/*
 * Converts points between world, viewport and screen space for an orthographic view, with the
 * viewport as the middle step between the other two. Pixel size comes from the target texture if
 * one is set, otherwise from the screen, and the aspect ratio derived from it sets the view's
 * width.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RenderTexture.h"
#include "platform/Scene.h"

namespace twintilt {

void Camera::OnAttach() { gameObject().scene().RegisterCamera(*this); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : engine().input.screenWidth(); }
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height : engine().input.screenHeight();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A target without height yields 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    // Undoes position before rotation, the reverse of the order in ViewportToWorldPoint. With a
    // size of 5 and an aspect of 2 the view is 20 wide, so a local x of 5 gives 0.75.
    const Vector3 local = t.rotation().Inverse() * (world - t.position());
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    return {local.x / (2.0f * halfWidth) + 0.5f, local.y / (2.0f * halfHeight) + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * aspect();
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight,
                        viewport.z};
    return t.rotation() * local + t.position();
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace twintilt
