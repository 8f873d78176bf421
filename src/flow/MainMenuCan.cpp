/*
 * Launches a menu can and recycles it: Activate shows the sprite and starts a randomised climb and
 * spin, then Update checks the height every frame and switches both off at the top.
 */
#include "flow/MainMenuCan.h"

#include "combat/PooledSprite.h"
#include "effects/GravityFloater.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"

namespace twintilt {

void MainMenuCan::Awake() {
    sprite = gameObject().GetComponent<PooledSprite>();
    floater = gameObject().GetComponent<GravityFloater>();
}

void MainMenuCan::Activate(Vector3 position) {
    if (sprite != nullptr) sprite->Activate(position, Vector3::Zero());
    if (floater == nullptr) return;
    Random& random = engine().random;
    floater->rotationActive = true;
    floater->rotationSpeed = random.Range(45.0f, 75.0f);
    floater->movementActive = true;
    floater->movementVector = {0.0f, 1.0f};
    floater->movementSpeed = random.Range(3.5f, 5.0f);
    floater->Activate();
}

void MainMenuCan::Update() {
    // An inactive sprite is skipped, so a can resting in its pool is left alone whatever its
    // height.
    if (sprite == nullptr || !sprite->IsActive() || transform().position().y < releaseHeight) return;
    sprite->DeActivate();
    if (floater != nullptr) floater->DeActivate();
}

}  // namespace twintilt
