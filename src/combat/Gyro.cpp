/*
 * Each active frame turns a gravity reading into a target roll, closes part of the gap from the
 * current roll and gives the result to the camera. Start() decides which sensor is read: the
 * gyroscope's gravity where there is one, otherwise the accelerometer. The stored angles carry the
 * blend from frame to frame and also feed GetAlignmentFactor().
 */
#include "combat/Gyro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {
constexpr float kDebugRollSpeed = 22.5f;  // degrees per second while an arrow key is held
}

void Gyro::Start() {
    eulerAngles = Vector3::Zero();
    supportsGyro = engine().input.supportsGyroscope();
}

void Gyro::Restart() {
    eulerAngles = Vector3::Zero();
    if (cameraTransform) cameraTransform->SetRotation(Quaternion::Identity());
}

Vector3 Gyro::ReadGravity() {
    Input& input = engine().input;
    if (supportsGyro) {
        input.gyroEnabled = true;
        return input.gravity();
    }
    return input.acceleration();
}

float Gyro::GyroSpin() {
    const float t = (ReadGravity().x + 1.0f) * 0.5f;
    if (t < 0.0f) return 90.0f;
    // Gravity x of -1 gives 90 degrees, 0 gives 0, 0.5 gives -45 and 1 gives -90; readings beyond
    // either end stay at that end.
    return -(-90.0f + 180.0f * std::min(t, 1.0f));
}

float Gyro::GyroLayedTilt() { return ReadGravity().z; }

void Gyro::Update() {
    if (!active) return;
    if (engine().isDevelopmentBuild()) {
        const Input& input = engine().input;
        const float step = kDebugRollSpeed * engine().time.deltaTime();
        if (input.GetKey(KeyCode::UpArrow)) {
            debugEulerAngles.z += step;
        } else if (input.GetKey(KeyCode::DownArrow)) {
            debugEulerAngles.z -= step;
        }
    }
    const float spin = GyroSpin();
    const float f = std::clamp(dampingTime, 0.0f, 1.0f);
    // With a share of 0.1 and a target of 90, the roll goes 0, 9, 17.1 and so on. The debug angles
    // come in anew each frame, so 1 degree there settles 10 degrees off the target.
    eulerAngles = eulerAngles + (Vector3{0.0f, 0.0f, spin} - eulerAngles) * f + debugEulerAngles;
    if (cameraTransform) cameraTransform->SetRotation(Quaternion::Euler(eulerAngles));
    if (debugText) {
        const Vector3 g = ReadGravity();
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", g.x, g.y, g.z);
        debugText->text.assign(buffer);
    }
}

float Gyro::GetAlignmentFactor(Vector2 _position) const {
    const Vector2 n = _position.Normalized();
    const float z = eulerAngles.z * math::kDeg2Rad;
    // Dot product of two unit vectors: at z = 0 the point (1, 0) gives 1, (1, 1) about 0.71 and
    // (0, 1) gives 0.
    return std::abs(n.x * detmath::Cos(z) + n.y * detmath::Sin(z));
}

}  // namespace twintilt
