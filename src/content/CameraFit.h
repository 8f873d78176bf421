#pragma once

#include "platform/Component.h"

namespace twintilt {

class Camera;

// Keeps a camera showing a fixed width on every screen: its orthographic size (half the view
// height) follows the screen's aspect. Fitted when created, before any button maps a point
// through the camera, and again every frame so a resized window keeps the width.
class CameraFit : public Component {
public:
    Camera* target = nullptr;  // the camera on the same object
    float halfWidth = 1.0f;    // world units shown either side of the centre

    void Fit();

    void Awake() override;
    void Update() override;
};

}  // namespace twintilt
