#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace twintilt {

class Camera;
class Renderer;
class Scene;

// The renderers a camera draws this frame, in drawing order: ascending sorting order, creation
// order among equals, each with its kind, told once when the renderer is first seen. The scene's
// renderers are found again only when components were added, and the lists are reused, so a
// steady scene allocates nothing per frame.
class RenderList {
public:
    enum class Kind : std::uint8_t { Sprite, Text, Particles, Mesh, Other };
    struct Entry {
        Renderer* renderer = nullptr;
        Kind kind = Kind::Other;
    };

    [[nodiscard]] const std::vector<Entry>& For(const Scene& scene, const Camera& camera);
    // Every renderer of the scene, visible or not, in creation order.
    [[nodiscard]] const std::vector<Entry>& All(const Scene& scene) {
        Refresh(scene);
        return all;
    }

private:
    struct Item {
        int order = 0;
        std::size_t index = 0;
    };
    void Refresh(const Scene& scene);

    std::vector<Entry> all;  // creation order
    std::size_t componentsSeen = 0;
    std::vector<Item> items;
    std::vector<Entry> visible;
};

}  // namespace twintilt
