#pragma once

#include "core/Vector2.h"

namespace twintilt {

// One shockwave ring of the wave effect: it grows from radius 0 to `size` over `time` seconds.
// Radii are in units of the camera's orthographic size (half the view height).
class Wave {
public:
    Vector2 position;  // centre, world units
    float radius = 0.0f;
    float time = 0.0f;  // lifetime, seconds
    float size = 0.0f;  // final radius

    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] float ActiveTime() const { return activeTime; }
    void Activate() { isActive = true; }
    void DeActivate() { isActive = false; }
    void SetActiveTime(float _time) { activeTime = _time; }

private:
    float activeTime = 0.0f;  // seconds since the ring started
    bool isActive = false;
};

}  // namespace twintilt
