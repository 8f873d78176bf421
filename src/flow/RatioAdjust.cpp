/*
 * Fits the view to the screen's shape. DoAdjustment places a block above and below on screens
 * narrower than maxAspectRatio, then computes the UI viewport on any screen. SetTargetResolution
 * only stores the size, so it must come before DoAdjustment to count.
 */
#include "flow/RatioAdjust.h"

#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

void RatioAdjust::SetTargetResolution(Vector2 target) {
    targetX = target.x;
    targetY = target.y;
}

void RatioAdjust::DoAdjustment() {
    const Input& input = engine().input;
    // The casts keep the fraction: 1200 by 1000 gives 1.2, where integer division would give 1.
    screenRatio = static_cast<float>(input.screenWidth()) / static_cast<float>(input.screenHeight());
    targetRatio = targetX / targetY;

    if (maxAspectRatio > screenRatio + epsilon) {
        targetHeight = screenRatio * targetY / maxAspectRatio;
        // Target 1200 by 800, maxAspectRatio 1.5 and screen ratio 1.2 give targetHeight 640 and
        // blockHeight 80 * 1.25 = 100.
        blockHeight = (targetY - targetHeight) * 0.5f * (targetRatio / screenRatio);
        defaultHeight = targetX / maxAspectRatio;
        defaultBlockHeight = (targetY - defaultHeight) * 0.5f;
        heightDiff = (defaultBlockHeight - blockHeight) * 2.0f;
        DoBlockAdjusment(upperBlock, true);
        DoBlockAdjusment(lowerBlock, false);
    }

    const float ex = units * targetRatio;
    const float ey = units * targetRatio / maxAspectRatio;
    // Shrunk on every axis by a tenth of the half-height, so widgets keep clear of the edges.
    const float shrink = 0.1f * ey;
    viewport.center = Vector3::Zero();
    viewport.extents = Vector3{ex - shrink, ey - shrink, -shrink};
}

void RatioAdjust::DoBlockAdjusment(Sprite* block, bool up) const {
    if (block == nullptr) return;
    Transform& t = block->transform();
    t.localScale = Vector3{targetX, blockHeight, 0.0f};
    // With those numbers heightDiff is -200, so the upper block sits at 1.25 * units and the lower
    // at -1.0 * units.
    const float v = (targetY - (up ? 0.0f : 2.0f * blockHeight) - heightDiff) / targetY * units;
    t.localPosition = Vector3{-(targetX / targetY) * units, up ? v : -v, 0.0f};
}

}  // namespace twintilt
