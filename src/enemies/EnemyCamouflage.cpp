/*
 * Ties an enemy's visibility and its firing to how well it lines up with the gyro. The per-frame
 * hook turns alignment into alpha, while the replaced CheckShooting() compares the same alignment
 * with a firing threshold.
 */
#include "enemies/EnemyCamouflage.h"

#include "combat/Gyro.h"
#include "enemies/EnemyManager.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

float EnemyCamouflage::GetAlignment() const {
    const Gyro* gyro = manager ? manager->gyro : nullptr;
    return gyro ? gyro->GetAlignmentFactor(transform().position().XY()) : 0.0f;
}

float EnemyCamouflage::GetAlpha() const {
    const float f = GetAlignment();
    const float v = visibilityThreshold;
    if (f < v) return 0.0f;
    // A threshold of 1 leaves no fade range: the enemy shows only when fully aligned.
    if (v >= 1.0f) return 1.0f;
    // With v = 0.2, an alignment of 0.6 gives 1 - 0.4 / 0.8 = 0.5.
    return 1.0f - (1.0f - f) / (1.0f - v);
}

void EnemyCamouflage::SetAlpha(float modelAlpha, float signalAlpha) {
    if (animation) animation->alpha = modelAlpha;
    if (aggressiveSignal) aggressiveSignal->SetAlpha(signalAlpha);
}

void EnemyCamouflage::UpdateCustomLogic() {
    const float a = GetAlpha();
    SetAlpha(a, a);
}

// Hides the model before activation, so the last life's alpha doesn't show.
void EnemyCamouflage::OnBeforeSpawn() { SetAlpha(0.0f, 1.0f); }

void EnemyCamouflage::CheckShooting() {
    if (!CanShoot()) return;
    // Both default thresholds lie below the visibility threshold, so it can fire while still
    // invisible.
    const float threshold = isAggressive ? aggresiveShootingThreshold : normalShootingThreshold;
    if (GetAlignment() >= threshold) EnemyShoot();
}

}  // namespace twintilt
