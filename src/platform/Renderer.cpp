/*
 * Decides visibility by following the shownWith chain, which must not loop.
 */
#include "platform/Renderer.h"

namespace twintilt {

bool Renderer::IsVisible() const {
    return EnabledAndActive() && (shownWith == nullptr || shownWith->IsVisible());
}

}  // namespace twintilt
