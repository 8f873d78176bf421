#pragma once

#include "effects/CamShake.h"
#include "platform/Component.h"

namespace twintilt {

class Transform;

// The scene's one shake driver. One shake runs at a time; a request replaces it only with an
// equal or higher priority. Deactivation refuses new requests, but a running shake finishes.
class CamShakeManager : public Component {
public:
    Transform* cameraTransform = nullptr;  // scene-set; its local position is the shake offset
    CamShake currentShake;

    // _bounces moves of _bounceTimeInSeconds each, up to _radius world units from rest.
    void Shake(int _bounces, float _radius, float _bounceTimeInSeconds, int _priority);
    void Activate();
    void DeActivate(bool _clear);
    // Forgets the running shake; the camera stays at its current offset.
    void Clear();

    [[nodiscard]] bool IsActive() const { return isActive; }

    void Start() override;
    void Update() override;

private:
    bool isActive = false;
};

}  // namespace twintilt
