#include "platform/Renderer.h"

namespace twintilt {

bool Renderer::IsVisible() const { return EnabledAndActive(); }

}  // namespace twintilt
