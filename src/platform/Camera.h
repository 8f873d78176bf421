#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

struct RenderTexture;

// Orthographic camera looking along +z from its transform. `orthographicSize` is half the view
// height in world units; the width follows the target's aspect. Viewport coordinates run 0..1
// from the bottom left; screen coordinates are pixels from the bottom left (as touches are).
class Camera : public Component {
public:
    float orthographicSize = 5.0f;
    float depth = 0.0f;                       // cameras render in ascending depth
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // layers it draws
    Color backgroundColor = Color::Black();
    bool clearColor = true;
    RenderTexture* targetTexture = nullptr;  // null: the screen

    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const;

    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    [[nodiscard]] bool Draws(int layer) const { return (cullingMask >> layer) & 1u; }

protected:
    void OnAttach() override;
};

}  // namespace twintilt
