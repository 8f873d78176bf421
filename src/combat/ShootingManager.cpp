/*
 * Turns new touches into left and right shot events, asking DetectShot() once for each side in
 * every active frame.
 */
#include "combat/ShootingManager.h"

#include "platform/Engine.h"

namespace twintilt {

bool ShootingManager::DetectShot(bool _left) const {
    const Input& input = engine().input;
    const float w = static_cast<float>(input.screenWidth());
    const float h = static_cast<float>(input.screenHeight());
    if (w <= 0.0f || h <= 0.0f) return false;
    // Converts world units to pixels: on a 2000 x 1000 screen the width is 28 units, so an offset
    // of 1.4 becomes 100 pixels and the dead band runs from 900 to 1100.
    const float offset = touchDistanceOffset / (w / h * kScreenHeightUnits) * w;
    for (const Touch& touch : input.Touches()) {
        if (touch.phase != TouchPhase::Began || !(touch.position.y < kShootableHeight * h)) continue;
        // The first new touch decides for both sides.
        return _left ? touch.position.x < w * 0.5f - offset : touch.position.x > w * 0.5f + offset;
    }
    return false;
}

void ShootingManager::Update() {
    if (!isActive) return;
    if (DetectShot(true)) OnShotLeft.Raise(this, nullptr);
    if (DetectShot(false)) OnShotRight.Raise(this, nullptr);
}

}  // namespace twintilt
