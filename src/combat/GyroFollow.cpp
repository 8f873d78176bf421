/*
 * Blends its own angles towards the negated gyro angles; at the default dampingTime of 0 it stays
 * unturned.
 */
#include "combat/GyroFollow.h"

#include <algorithm>

#include "combat/Gyro.h"
#include "core/Quaternion.h"
#include "platform/Transform.h"

namespace twintilt {

void GyroFollow::Update() {
    if (!gyro) return;
    const float f = std::clamp(dampingTime, 0.0f, 1.0f);
    eulerAngles = eulerAngles + (-gyro->eulerAngles - eulerAngles) * f;
    transform().SetRotation(Quaternion::Euler(eulerAngles));
}

}  // namespace twintilt
