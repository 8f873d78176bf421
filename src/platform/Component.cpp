/*
 * Looks up a component's transform through its owner and its engine through the owner's scene.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace twintilt {

Transform& Component::transform() const { return owner->transform(); }
Engine& Component::engine() const { return owner->scene().engine(); }

}  // namespace twintilt
