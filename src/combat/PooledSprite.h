#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

class Sprite;
class Renderer;

// Base of every pooled scene sprite (projectiles, markers, splats, cans). `isActive` is the
// pool's notion of "in use"; the object is shown and hidden with it.
class PooledSprite : public Component {
public:
    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] twintilt::Sprite* Sprite() const { return sprite; }

    virtual void OnAwake() {}
    // Shows the member at a world position, rotated by Euler angles in degrees.
    virtual void Activate(Vector3 _position, Vector3 _orientation);
    virtual void DeActivate();

    void Awake() override;

protected:
    twintilt::Sprite* sprite = nullptr;
    Renderer* meshRenderer = nullptr;
    bool isActive = false;
};

}  // namespace twintilt
