/*
 * Moves an enemy along a circle by smoothing its angle towards one of two chase angles that turn
 * with the gyro. The spawn hooks prepare the start angle and side, OnPosition() sets up the chase,
 * and UpdateCustomLogic() then applies the roll change and moves the enemy.
 */
#include "enemies/EnemySpin.h"

#include "combat/Gyro.h"
#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "enemies/EnemyManager.h"
#include "enemies/SpawnAngleManager.h"
#include "platform/Engine.h"
#include "platform/SmoothDamp.h"
#include "platform/Transform.h"

namespace twintilt {

float EnemySpin::GyroAngle() const {
    const Gyro* gyro = manager ? manager->gyro : nullptr;
    return gyro ? gyro->eulerAngles.z : 0.0f;
}

void EnemySpin::OnBeforeSpawn() {
    // Spawn() computes the walk-in goal after this hook, so the enemy walks straight to its own
    // circle.
    areaRadius = spinRadius;
    currentChaseAngle = nullptr;
    upperChaseAngle = ChaseAngle{};
    lowerChaseAngle = ChaseAngle{};
}

void EnemySpin::OnSpawn() {
    currentVelocity = 0.0f;
    currentAngle = static_cast<float>(spawnAngle);
    const SpawnAngleManager* angles = manager ? manager->spawnAngleManager : nullptr;
    isOnLeft = angles && angles->IsAngleOnLeft(spawnAngle);
    // An entry at 300 becomes -60, which is 20 degrees from a lower chase angle of -40 instead of
    // 340.
    if (!isOnLeft && currentAngle > 270.0f) currentAngle -= 360.0f;
}

void EnemySpin::OnPosition() {
    if (SpawnAngleManager* angles = manager ? manager->spawnAngleManager : nullptr) {
        angles->ReturnAngleToSpawnPool(spawnAngle);
    }
    // It holds no angle from now on, so its death gives back nothing: by then another enemy or a
    // pickup may hold this one, and a second return would hand it out twice.
    spawnAngle = -1;
    SetChaseAngles();
    Enemy::OnPosition();
}

// With no roll and the defaults, the right half chases 40 (out above 60) or -40 (out below -60),
// the left half 140 (out below 120) or 220 (out above 240).
void EnemySpin::SetChaseAngles() {
    const float g = GyroAngle();
    const float c = chaseAngle;
    if (isOnLeft) {
        upperChaseAngle = {g + 180.0f - c, 90.0f, restrictionAngle, false};
        lowerChaseAngle = {g + 180.0f + c, 270.0f, restrictionAngle, true};
        currentChaseAngle = &upperChaseAngle;
    } else {
        upperChaseAngle = {g + c, 90.0f, restrictionAngle, true};
        lowerChaseAngle = {g - c, -90.0f, restrictionAngle, false};
        currentChaseAngle = &lowerChaseAngle;
    }
    previousGyroAngle = g;
}

float EnemySpin::GetGyroDelta() const { return GyroAngle() - previousGyroAngle; }

void EnemySpin::HandleChaseAngle() {
    const float d = GetGyroDelta();
    // Both angles move, so they keep their distance. On the right, a roll of 25 takes 40 to 65,
    // past 60, and the chase switches to -15.
    upperChaseAngle.chaseAngle += d;
    lowerChaseAngle.chaseAngle += d;
    if (currentChaseAngle && currentChaseAngle->IsOutsideRange()) {
        currentChaseAngle = currentChaseAngle == &upperChaseAngle ? &lowerChaseAngle : &upperChaseAngle;
    }
}

Vector2 EnemySpin::GetCurrentPosition() const {
    const float radians = currentAngle * math::kDeg2Rad;
    return {detmath::Cos(radians) * areaRadius, detmath::Sin(radians) * areaRadius};
}

void EnemySpin::UpdateCustomLogic() {
    if (isActive && isInPosition && currentChaseAngle) {
        HandleChaseAngle();
        const float damping = isAggressive ? aggressiveSpinDamping : normalSpinDamping;
        currentAngle = SmoothDamp(currentAngle, currentChaseAngle->chaseAngle, currentVelocity, damping,
                                  engine().time.deltaTime());
        transform().SetPosition(Vector3(GetCurrentPosition()));
    }
    // Also updated during the walk-in, and only after HandleChaseAngle() has used the old value
    // for its difference.
    previousGyroAngle = GyroAngle();
}

}  // namespace twintilt
