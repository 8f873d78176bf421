/*
 * Picks and sorts the renderers one camera draws. Refresh keeps a growing list of the scene's
 * renderers, and For filters it into items, sorts those and copies out the pointers. The returned
 * list is overwritten by the next call.
 */
#include "backends/gles2/RenderList.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"

namespace twintilt {

void RenderList::Refresh(const Scene& scene) {
    const std::vector<Component*>& components = scene.ComponentsInCreationOrder();
    if (components.size() == componentsSeen) return;
    // Only the new tail is scanned, so the scene's list must grow at its end and keep its earlier
    // entries.
    for (std::size_t i = componentsSeen; i < components.size(); ++i) {
        if (auto* renderer = dynamic_cast<Renderer*>(components[i])) all.push_back(renderer);
    }
    componentsSeen = components.size();
    items.reserve(all.size());
    visible.reserve(all.size());
}

const std::vector<Renderer*>& RenderList::For(const Scene& scene, const Camera& camera) {
    Refresh(scene);
    items.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Renderer* renderer = all[i];
        if (renderer->IsVisible() && camera.Draws(renderer->gameObject().layer())) {
            items.push_back({renderer->sortingOrder, i, renderer});
        }
    }
    // std::sort may reorder equals, so the index in creation order breaks ties and keeps the
    // drawing order steady between frames.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    visible.clear();
    for (const Item& item : items) visible.push_back(item.renderer);
    return visible;
}

}  // namespace twintilt
