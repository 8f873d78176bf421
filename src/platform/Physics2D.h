#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Vector2.h"
#include "platform/LayerTable.h"

namespace twintilt {

class BoxCollider2D;
class GameObject;

// Trigger contacts between 2D boxes. Step() (frame step 8) reports each pair that began to overlap
// since the last step once (OnTriggerEnter2D on every component of both objects: first the object
// of the older box, then the other), and again only after the pair has separated; a box that is
// disabled or whose object is inactive counts as separated. Boxes of the same object never pair,
// and a pair needs at least one trigger box. Pairs are filtered by the layer table before any
// geometry is tested. Reports run after the whole detection pass, in the order of the boxes'
// instance ids; one to an object that a handler has deactivated meanwhile is skipped. Boxes stay
// registered for the scene's lifetime; after warm-up a step allocates nothing.
class Physics2D {
public:
    explicit Physics2D(const LayerTable& layers) : layerTable(&layers) {}
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    void Register(BoxCollider2D& box);
    void Step();

    [[nodiscard]] std::size_t BoxCount() const { return boxes.size(); }
    // Geometry only (layers, enabled flags and activity are not consulted); touching edges overlap.
    [[nodiscard]] static bool Overlap(const BoxCollider2D& a, const BoxCollider2D& b);

private:
    // A box in world space: centre and the two half-edge vectors (a parallelogram in general).
    struct WorldBox {
        Vector2 center;
        Vector2 halfX;
        Vector2 halfY;
    };

    // World bounds, layer, object and trigger flag of one registered box (`index` into `boxes`),
    // so that the sweep need not visit the box; the array is kept sorted by minX across steps. A
    // box that sits out is in slot kSitOut. Small, as the sort moves them and the sweep reads them.
    struct Candidate {
        float minX = 0.0f;
        float maxX = 0.0f;
        float minY = 0.0f;
        float maxY = 0.0f;
        const GameObject* object = nullptr;
        std::uint32_t index = 0;
        std::uint8_t slot = 0;
        bool isTrigger = false;
    };

    // Pair key: the two box instance ids, lower in the high half.
    struct Contact {
        std::uint64_t key = 0;
        BoxCollider2D* first = nullptr;
        BoxCollider2D* second = nullptr;
    };

    [[nodiscard]] static WorldBox ShapeOf(const BoxCollider2D& box);
    [[nodiscard]] static bool Intersect(const WorldBox& a, const WorldBox& b);
    void RefreshCandidates();
    void SortCandidates();
    void GroupByLayer();
    void Sweep();
    void SweepWithin(std::size_t layer);
    void SweepAcross(std::size_t layerA, std::size_t layerB);
    // Notes the contacts of candidate `own` with the boxes at byLayer[from, end), the run of them
    // that starts no further right than it ends.
    void TouchFollowing(std::uint32_t own, std::uint32_t from, std::uint32_t end);
    void CollectBegan();
    void Report();
    static void ReportTo(BoxCollider2D& own, BoxCollider2D& other);

    const LayerTable* layerTable;
    std::vector<BoxCollider2D*> boxes;
    std::vector<WorldBox> shapes;
    std::vector<Candidate> candidates;
    std::vector<std::uint32_t> positions;  // of each box's candidate in `candidates`
    // Positions in `candidates` grouped by layer (the boxes of layer L at byLayer[layerStart[L],
    // layerStart[L + 1])), each layer in sweep order.
    static constexpr std::size_t kSitOut = LayerTable::kMaxLayers;  // the slot after the layers
    static constexpr std::size_t kSlots = kSitOut + 1;
    std::array<std::uint32_t, kSlots> slotCounts{};  // boxes in each slot, counted by the refresh
    std::vector<std::uint32_t> byLayer;
    std::array<std::uint32_t, kSlots + 1> layerStart{};
    std::uint32_t usedLayers = 0;       // bits of the layers that have boxes taking part
    std::vector<std::uint32_t> nearby;  // sweep scratch: indices of the boxes one box may touch
    std::vector<std::uint64_t> touching;
    std::vector<Contact> touchingNext;
    std::vector<std::pair<BoxCollider2D*, BoxCollider2D*>> began;
};

}  // namespace twintilt
