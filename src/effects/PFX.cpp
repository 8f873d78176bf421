/*
 * Plays a particle burst and marks itself idle once it has died out. The longer Activate overloads
 * set the tilt or tint, then call the shorter ones; Update polls the system and calls Deactivate
 * at the end.
 */
#include "effects/PFX.h"

#include "core/Vector3.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Transform.h"

namespace twintilt {

void PFX::Awake() {
    system = gameObject().GetComponent<ParticleSystem>();
    gameObject().GetComponentsInChildren(systems, true);
}

void PFX::Activate(Vector2 position) {
    isActive = true;
    transform().SetPosition({position.x, position.y, 0.0f});
    if (system) system->Play(true);
}

void PFX::Activate(Vector2 position, Color color) {
    // The tint stays on the systems, so a later Activate without a colour plays in this one.
    for (ParticleSystem* each : systems) each->startColor = color;
    Activate(position);
}

void PFX::Activate(Vector2 position, Color color, float angle) {
    const Vector3 euler = transform().eulerAngles();
    transform().SetEulerAngles({angle, euler.y, euler.z});
    Activate(position, color);
}

void PFX::Deactivate() {
    isActive = false;
    if (system) system->Stop(true);
}

void PFX::Update() {
    // Without a system there is nothing to wait for.
    if (isActive && (!system || !system->IsAlive(true))) Deactivate();
}

}  // namespace twintilt
