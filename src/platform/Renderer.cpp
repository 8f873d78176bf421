#include "platform/Renderer.h"

#include "platform/GameObject.h"

namespace twintilt {

bool Renderer::IsVisible() const { return enabled && gameObject().activeInHierarchy(); }

}  // namespace twintilt
