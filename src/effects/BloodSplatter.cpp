/*
 * Places pooled splats where a world position appears on screen and fades them with tweens. Each
 * fade carries this component's tag, so Deactivate can cancel them together before it clears the
 * pool.
 */
#include "effects/BloodSplatter.h"

#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

// The instance ID keeps one component's Kill from cancelling another's fades.
void BloodSplatter::Awake() { fadeTag = "bloodSplat_" + std::to_string(GetInstanceID()); }

void BloodSplatter::Start() { Deactivate(); }

void BloodSplatter::Deactivate() {
    // The fades of cleared splats must not return them to the pool again once reused.
    engine().tweens.Kill(fadeTag);
    if (bloodPool) bloodPool->Deactivate();
}

void BloodSplatter::ShowBloodSplat(Vector3 position, Color color) {
    if (!bloodPool) return;
    PooledSprite* splat = bloodPool->GetRandomSprite();
    if (!splat) {
        engine().log.Warning("[BloodSplatter] Active blood not found");
        return;
    }
    Sprite* sprite = splat->Sprite();
    if (!sprite) return;
    Random& random = engine().random;
    splat->Activate({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, static_cast<float>(random.Range(0, 360))});

    Vector3 point = position;
    if (mainCamera && uiCamera) {
        // Viewport coordinates link the two cameras: a point in the middle of the game view lands
        // in the middle of the interface view. Without both cameras the position is used
        // unchanged.
        point = uiCamera->ViewportToWorldPoint(mainCamera->WorldToViewportPoint(position));
    }
    // Each axis is drawn separately, so splats scatter over a square: with 2, a corner lies about
    // 2.8 away.
    const float offsetX = random.Range(-positionRandomOffsetRadius, positionRandomOffsetRadius);
    const float offsetY = random.Range(-positionRandomOffsetRadius, positionRandomOffsetRadius);
    splat->transform().localPosition = {point.x + offsetX, point.y + offsetY, 0.0f};

    // A completed fade leaves a sprite transparent, so a reused one needs its colour set before
    // the next fade.
    sprite->color = color;
    engine()
        .tweens.Color(*sprite, color.WithAlpha(0.0f), showTime)
        .SetEase(Ease::OutQuad)
        .SetId(fadeTag)
        .OnComplete([splat] { splat->DeActivate(); });
}

}  // namespace twintilt
