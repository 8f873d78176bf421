/*
 * Switches the in-use flag, the game object and its renderer together, so a pool can tell from the
 * flag alone whether a member is free.
 */
#include "combat/PooledSprite.h"

#include "core/Quaternion.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"

namespace twintilt {

void PooledSprite::Awake() {
    sprite = gameObject().GetComponent<twintilt::Sprite>();
    meshRenderer = gameObject().GetComponent<Renderer>();
    // Comes after both lookups so that an override can already use their results.
    OnAwake();
}

void PooledSprite::Activate(Vector3 _position, Vector3 _orientation) {
    isActive = true;
    gameObject().SetActive(true);
    if (meshRenderer) meshRenderer->enabled = true;
    transform().SetPosition(_position);
    transform().SetRotation(Quaternion::Euler(_orientation));
}

void PooledSprite::DeActivate() {
    isActive = false;
    if (meshRenderer) meshRenderer->enabled = false;
    gameObject().SetActive(false);
}

}  // namespace twintilt
