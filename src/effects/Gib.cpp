/*
 * Launches one gib and later fades it away. Awake caches the components on its object; Activate
 * rolls a fresh position, spin, travel and bob, and the GravityFloater does the moving from then
 * on. DeActivate only queues a tween, whose completion hides the renderer and stops the floater.
 */
#include "effects/Gib.h"

#include "core/DetMath.h"
#include "core/MathUtil.h"
#include "core/Vector3.h"
#include "effects/GravityFloater.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace twintilt {

void Gib::Awake() {
    sprite = gameObject().GetComponent<Sprite>();
    meshRenderer = gameObject().GetComponent<Renderer>();
    floater = gameObject().GetComponent<GravityFloater>();
    if (meshRenderer) meshRenderer->enabled = false;
    // The instance id keeps this tag apart from other gibs' tags, so killing one fade leaves
    // theirs running.
    fadeTag = "gibFade_" + std::to_string(GetInstanceID());
}

void Gib::Activate() {
    // A death soon after the last one must not have the old fade hide these gibs early.
    engine().tweens.Kill(fadeTag);
    if (meshRenderer) meshRenderer->enabled = true;
    if (sprite) sprite->SetAlpha(1.0f);
    if (floater) floater->Activate();
    SetRandomPosition();
    SetRandomRotation();
    SetRandomMovement();
    SetRandomYoyo();
}

void Gib::DeActivate(float delay, float fade) {
    if (!sprite) return;
    engine()
        .tweens.Fade(*sprite, 0.0f, fade)
        .SetEase(Ease::OutCubic)
        .SetDelay(delay)
        .SetId(fadeTag)
        .OnComplete([this] {
            if (meshRenderer) meshRenderer->enabled = false;
            if (floater) floater->DeActivate();
        });
}

void Gib::SetSprite(SpriteCollection& collection, std::string_view name) {
    if (sprite) sprite->SetSprite(collection, name);
}

// Works from the current position, so the gib must be placed before each Activate or repeated
// launches would wander. An angle of 90 with a distance of 2 moves it 2 units up.
void Gib::SetRandomPosition() {
    Random& random = engine().random;
    const float angle = random.Range(0.0f, 360.0f) * math::kDeg2Rad;
    const float distance = random.Range(0.0f, 2.0f);
    transform().SetPosition(transform().position() +
                            Vector3{detmath::Cos(angle) * distance, detmath::Sin(angle) * distance, 0.0f});
}

void Gib::SetRandomRotation() {
    if (!floater) return;
    floater->rotationActive = true;
    floater->rotationSpeed = engine().random.Range(90.0f, 360.0f);
}

void Gib::SetRandomMovement() {
    if (!floater) return;
    Random& random = engine().random;
    const float angle = random.Range(0.0f, 360.0f) * math::kDeg2Rad;
    floater->movementActive = true;
    floater->movementVector = Vector2{detmath::Cos(angle), detmath::Sin(angle)};
    floater->movementSpeed = random.Range(0.05f, 5.0f);
}

void Gib::SetRandomYoyo() {
    if (!floater) return;
    floater->yoyoActive = GetRandomBool();
    if (!floater->yoyoActive) return;
    Random& random = engine().random;
    floater->yoyoLength = random.Range(1.0f, 5.0f);
    // Dividing by the length makes longer bobs slower: a draw of 1.5 with length 3 gives 0.5 units
    // per second.
    floater->yoyoSpeed = random.Range(1.0f, 2.0f) / floater->yoyoLength;
}

// The integer draw is 0 or 1, as the upper bound is excluded.
bool Gib::GetRandomBool() { return engine().random.Range(0, 2) != 0; }

}  // namespace twintilt
