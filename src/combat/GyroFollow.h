#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

class Gyro;

// Turns its object against the gyro's angles, blending by `dampingTime` per frame.
class GyroFollow : public Component {
public:
    Gyro* gyro = nullptr;
    float dampingTime = 0.0f;  // share per frame, clamped to [0, 1]

    void Update() override;

private:
    Vector3 eulerAngles;  // degrees
};

}  // namespace twintilt
