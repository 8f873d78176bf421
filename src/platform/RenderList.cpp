/*
 * Builds the list of renderers one camera draws, in drawing order. For first lets Refresh pick up
 * components created since the last call, then filters by visibility and layer, sorts, and copies
 * the entries out. The returned list is refilled by the next call, so it must be used before
 * asking for another camera's.
 */
#include "platform/RenderList.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/TextMesh.h"

namespace twintilt {

namespace {

RenderList::Kind KindOf(const Renderer& renderer) {
    if (dynamic_cast<const Sprite*>(&renderer)) return RenderList::Kind::Sprite;
    if (dynamic_cast<const TextMesh*>(&renderer)) return RenderList::Kind::Text;
    if (dynamic_cast<const ParticleSystem*>(&renderer)) return RenderList::Kind::Particles;
    if (dynamic_cast<const MeshRenderer*>(&renderer)) return RenderList::Kind::Mesh;
    return RenderList::Kind::Other;
}

}  // namespace

void RenderList::Refresh(const Scene& scene) {
    const std::vector<Component*>& components = scene.ComponentsInCreationOrder();
    // Comparing sizes is enough only while the scene's list grows at its end and the same scene is
    // passed each time.
    if (components.size() == componentsSeen) return;
    for (std::size_t i = componentsSeen; i < components.size(); ++i) {
        if (auto* renderer = dynamic_cast<Renderer*>(components[i]))
            all.push_back({renderer, KindOf(*renderer)});
    }
    componentsSeen = components.size();
    items.reserve(all.size());
    visible.reserve(all.size());
}

const std::vector<RenderList::Entry>& RenderList::For(const Scene& scene, const Camera& camera) {
    Refresh(scene);
    items.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Renderer& renderer = *all[i].renderer;
        if (renderer.IsVisible() && camera.Draws(renderer.gameObject().layer())) {
            items.push_back({renderer.sortingOrder, i});
        }
    }
    // Equal orders fall back to the index, since std::sort does not keep ties in place: orders 1,
    // 0, 1 give indices 1, 0, 2.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    visible.clear();
    for (const Item& item : items) visible.push_back(all[item.index]);
    return visible;
}

}  // namespace twintilt
