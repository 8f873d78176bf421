#pragma once

#include <cstddef>
#include <vector>

namespace twintilt {

class Camera;
class Renderer;
class Scene;

// The renderers a camera draws this frame, in drawing order: ascending sorting order, creation
// order among equals. The scene's renderers are found again only when components were added, and
// the lists are reused, so a steady scene allocates nothing per frame.
class RenderList {
public:
    [[nodiscard]] const std::vector<Renderer*>& For(const Scene& scene, const Camera& camera);

private:
    struct Item {
        int order = 0;
        std::size_t index = 0;
        Renderer* renderer = nullptr;
    };
    void Refresh(const Scene& scene);

    std::vector<Renderer*> all;  // creation order
    std::size_t componentsSeen = 0;
    std::vector<Item> items;
    std::vector<Renderer*> visible;
};

}  // namespace twintilt
