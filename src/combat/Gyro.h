#pragma once

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

class TextMesh;
class Transform;

// Steering: turns the sideways gravity into a roll between +90 and -90 degrees, blends towards it
// by `dampingTime` per frame (not per second) and rolls the camera by the result. Only an active
// Gyro reads the sensors; `eulerAngles` is the aim the rest of the game reads.
class Gyro : public Component {
public:
    Transform* cameraTransform = nullptr;
    float dampingTime = 0.1f;  // share of the remaining angle covered per frame, clamped to [0, 1]
    Vector3 eulerAngles;       // degrees; written only by Gyro
    Vector3 debugEulerAngles;  // degrees, added after the blend every frame
    TextMesh* debugText = nullptr;

    void Activate(bool _activate) { active = _activate; }
    // Angles and camera back to no rotation.
    void Restart();
    // 1 on the line of fire through the centre (either direction), 0 at right angles and at the centre.
    [[nodiscard]] float GetAlignmentFactor(Vector2 _position) const;
    // Gravity z: how flat the device lies (enables the gyroscope when there is one).
    [[nodiscard]] float GyroLayedTilt();

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] Vector3 ReadGravity();
    // Target roll in degrees from gravity x.
    [[nodiscard]] float GyroSpin();

    bool active = false;
    bool supportsGyro = false;
};

}  // namespace twintilt
