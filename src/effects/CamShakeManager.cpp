/*
 * Runs one camera shake at a time and copies its offset to the camera transform each frame. Shake
 * requests are filtered by active state and priority.
 */
#include "effects/CamShakeManager.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Transform.h"

namespace twintilt {

void CamShakeManager::Shake(int _bounces, float _radius, float _bounceTimeInSeconds, int _priority) {
    if (!isActive) return;
    // Keeps requests above the idle value of -1.
    const int priority = std::max(_priority, 0);
    // An equal priority replaces the running shake; only a lower one is dropped.
    if (currentShake.IsBouncing() && priority < currentShake.priority) return;
    currentShake.bounces = _bounces;
    currentShake.radius = _radius;
    currentShake.bounceTimeInSeconds = _bounceTimeInSeconds;
    currentShake.priority = priority;
    currentShake.DoShake(engine().random);
}

void CamShakeManager::Activate() {
    isActive = true;
    Clear();
}

void CamShakeManager::DeActivate(bool _clear) {
    // Blocks new requests only: without _clear, a running shake plays to its end.
    isActive = false;
    if (_clear) Clear();
}

void CamShakeManager::Clear() { currentShake = CamShake{}; }

void CamShakeManager::Start() { Clear(); }

void CamShakeManager::Update() {
    if (!currentShake.IsBouncing()) return;
    currentShake.UpdateShake(engine().time.deltaTime(), engine().random);
    if (cameraTransform) {
        const Vector2 offset = currentShake.BouncePosition();
        // Also written on the frame the shake ends, which brings the camera back to rest.
        cameraTransform->localPosition = {offset.x, offset.y, 0.0f};
    }
}

}  // namespace twintilt
