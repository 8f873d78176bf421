#pragma once

#include <cstdint>
#include <vector>

namespace twintilt {

class BoxCollider2D;
class LayerTable;

// Trigger contacts between 2D boxes. Step() reports each pair that began to overlap since the
// last step once (OnTriggerEnter2D on the components of both objects), and again only after the
// pair has separated. Pairs are filtered by the layer table before any geometry is tested.
class Physics2D {
public:
    explicit Physics2D(const LayerTable& layers) : layerTable(&layers) {}

    void Register(BoxCollider2D& box);
    void Step();

    [[nodiscard]] std::size_t BoxCount() const { return boxes.size(); }
    [[nodiscard]] static bool Overlap(const BoxCollider2D& a, const BoxCollider2D& b);

private:
    struct Candidate {
        BoxCollider2D* box;
        float minX;
        float maxX;
        float minY;
        float maxY;
        std::uint32_t meetMask;
        std::uint32_t layerBit;
    };

    const LayerTable* layerTable;
    std::vector<BoxCollider2D*> boxes;
    std::vector<Candidate> candidates;
    std::vector<std::uint64_t> touching;
    std::vector<std::uint64_t> touchingNext;
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> began;
};

}  // namespace twintilt
