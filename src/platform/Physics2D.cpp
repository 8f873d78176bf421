#include "platform/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/LayerTable.h"

namespace twintilt {

namespace {

Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

// Half the extent of a box's projection onto `axis` (axis need not be unit length).
float Radius(Vector2 halfX, Vector2 halfY, Vector2 axis) {
    return std::fabs(Vector2::Dot(halfX, axis)) + std::fabs(Vector2::Dot(halfY, axis));
}

}  // namespace

void Physics2D::Register(BoxCollider2D& box) { boxes.push_back(&box); }

bool Physics2D::Overlap(const BoxCollider2D& a, const BoxCollider2D& b) {
    return Intersect(ShapeOf(a), ShapeOf(b));
}

// Forced inline: the refresh runs it for every box in every frame.
[[gnu::always_inline]] inline Physics2D::WorldBox Physics2D::ShapeOf(const BoxCollider2D& box) {
    // From the corners as BoxCollider2D::WorldCorners makes them, without storing them.
    const BoxCollider2D::Frame frame = box.WorldFrame();
    const Vector2 c = frame.center;
    const Vector2 x = frame.halfX;
    const Vector2 y = frame.halfY;
    const Vector2 bottomLeft = c - x - y;
    const Vector2 bottomRight = c + x - y;
    const Vector2 topRight = c + x + y;
    const Vector2 topLeft = c - x + y;
    return {(bottomLeft + topRight) * 0.5f, (bottomRight - bottomLeft) * 0.5f, (topLeft - bottomLeft) * 0.5f};
}

bool Physics2D::Intersect(const WorldBox& a, const WorldBox& b) {
    // Separating axes: the edge normals of both parallelograms.
    const Vector2 axes[4] = {Perpendicular(a.halfX), Perpendicular(a.halfY), Perpendicular(b.halfX),
                             Perpendicular(b.halfY)};
    const Vector2 between = b.center - a.center;
    for (const Vector2 axis : axes) {
        const float distance = std::fabs(Vector2::Dot(between, axis));
        if (distance > Radius(a.halfX, a.halfY, axis) + Radius(b.halfX, b.halfY, axis)) return false;
    }
    return true;
}

void Physics2D::Step() {
    // Boxes stay registered, so with none there is nothing touching either.
    if (boxes.empty()) return;
    RefreshCandidates();
    SortCandidates();
    GroupByLayer();
    Sweep();
    CollectBegan();
    Report();
}

void Physics2D::RefreshCandidates() {
    shapes.resize(boxes.size());
    nearby.resize(boxes.size());
    // Room for as many contacts as boxes, taken when boxes are added, so that play never grows it.
    if (touchingNext.capacity() < boxes.size()) {
        touchingNext.reserve(boxes.size());
        touching.reserve(boxes.size());
        began.reserve(boxes.size());
    }
    slotCounts.fill(0);
    while (candidates.size() < boxes.size()) {
        Candidate added;
        added.index = static_cast<std::uint32_t>(candidates.size());
        positions.push_back(added.index);
        candidates.push_back(added);
    }
    // In registration order: the boxes and their objects were allocated in about that order, so
    // their loads stream instead of jumping about the heap in sweep order.
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        Candidate& candidate = candidates[positions[index]];
        const BoxCollider2D& box = *boxes[index];
        const GameObject& object = box.gameObject();
        // Boxes that sit out keep their last bounds, so the order stays nearly sorted.
        if (!box.EnabledAndActive()) {
            candidate.slot = kSitOut;
            ++slotCounts[kSitOut];
            continue;
        }
        candidate.object = &object;
        candidate.isTrigger = box.isTrigger;
        const WorldBox shape = ShapeOf(box);
        const float extentX = std::fabs(shape.halfX.x) + std::fabs(shape.halfY.x);
        const float extentY = std::fabs(shape.halfX.y) + std::fabs(shape.halfY.y);
        // Field by field: a copy of the whole record is read back from the stack in wider loads
        // than it was written with, and each one waits for the stores to drain.
        WorldBox& stored = shapes[candidate.index];
        stored.center.x = shape.center.x;
        stored.center.y = shape.center.y;
        stored.halfX.x = shape.halfX.x;
        stored.halfX.y = shape.halfX.y;
        stored.halfY.x = shape.halfY.x;
        stored.halfY.y = shape.halfY.y;
        candidate.minX = shape.center.x - extentX;
        candidate.maxX = shape.center.x + extentX;
        candidate.minY = shape.center.y - extentY;
        candidate.maxY = shape.center.y + extentY;
        const auto layer = static_cast<std::uint8_t>(object.layer());
        candidate.slot = layer;
        ++slotCounts[layer];
    }
}

void Physics2D::SortCandidates() {
    // Insertion sort: boxes move little between steps, so this is close to linear.
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i - 1].minX <= candidates[i].minX) continue;
        const Candidate moving = candidates[i];
        std::size_t j = i;
        while (j > 0 && candidates[j - 1].minX > moving.minX) {
            candidates[j] = candidates[j - 1];
            --j;
        }
        candidates[j] = moving;
    }
}

void Physics2D::GroupByLayer() {
    // A counting sort by slot that keeps the sweep order within each layer, from the counts the
    // refresh took; it also notes where each box's candidate went.
    usedLayers = 0;
    layerStart[0] = 0;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        layerStart[slot + 1] = layerStart[slot] + slotCounts[slot];
        if (slot != kSitOut && slotCounts[slot] != 0) usedLayers |= 1u << slot;
    }
    std::array<std::uint32_t, kSlots> next{};
    std::copy(layerStart.begin(), layerStart.end() - 1, next.begin());
    byLayer.resize(candidates.size());
    for (std::size_t position = 0; position < candidates.size(); ++position) {
        const Candidate& candidate = candidates[position];
        positions[candidate.index] = static_cast<std::uint32_t>(position);
        byLayer[next[candidate.slot]++] = static_cast<std::uint32_t>(position);
    }
}

void Physics2D::Sweep() {
    // Only pairs of layers that meet are swept: most neighbours in x share a layer.
    touchingNext.clear();
    for (std::uint32_t firsts = usedLayers; firsts != 0; firsts &= firsts - 1) {
        const int first = std::countr_zero(firsts);
        // The layers it meets from itself on, among those that have boxes.
        const std::uint32_t seconds = layerTable->MaskOf(first) & usedLayers & (~0u << first);
        for (std::uint32_t rest = seconds; rest != 0; rest &= rest - 1) {
            const int second = std::countr_zero(rest);
            if (first == second) {
                SweepWithin(static_cast<std::size_t>(first));
            } else {
                SweepAcross(static_cast<std::size_t>(first), static_cast<std::size_t>(second));
            }
        }
    }
}

void Physics2D::SweepWithin(std::size_t layer) {
    const std::uint32_t end = layerStart[layer + 1];
    for (std::uint32_t at = layerStart[layer]; at < end; ++at) TouchFollowing(byLayer[at], at + 1, end);
}

void Physics2D::SweepAcross(std::size_t layerA, std::size_t layerB) {
    // Merged in sweep order: each box meets the other layer's boxes that come after it.
    std::uint32_t a = layerStart[layerA];
    std::uint32_t b = layerStart[layerB];
    const std::uint32_t endA = layerStart[layerA + 1];
    const std::uint32_t endB = layerStart[layerB + 1];
    while (a < endA && b < endB) {
        if (byLayer[a] < byLayer[b]) {
            TouchFollowing(byLayer[a++], b, endB);
        } else {
            TouchFollowing(byLayer[b++], a, endA);
        }
    }
}

void Physics2D::TouchFollowing(std::uint32_t own, std::uint32_t from, std::uint32_t end) {
    const Candidate& a = candidates[own];
    // No branch for the cheap tests: most neighbours fail one of them, unpredictably. The ones
    // that pass them are noted and tested in full afterwards.
    std::size_t noted = 0;
    for (std::uint32_t at = from; at < end && candidates[byLayer[at]].minX <= a.maxX; ++at) {
        const Candidate& b = candidates[byLayer[at]];
        const bool overlapsY = !(b.minY > a.maxY) & !(b.maxY < a.minY);
        const bool pairs = (a.object != b.object) & (a.isTrigger | b.isTrigger);
        nearby[noted] = b.index;
        noted += static_cast<std::size_t>(overlapsY & pairs);
    }
    for (std::size_t k = 0; k < noted; ++k) {
        if (!Intersect(shapes[a.index], shapes[nearby[k]])) continue;
        BoxCollider2D* boxA = boxes[a.index];
        BoxCollider2D* boxB = boxes[nearby[k]];
        const bool aFirst = boxA->GetInstanceID() < boxB->GetInstanceID();
        BoxCollider2D* firstBox = aFirst ? boxA : boxB;
        BoxCollider2D* secondBox = aFirst ? boxB : boxA;
        const std::uint64_t key = (static_cast<std::uint64_t>(firstBox->GetInstanceID()) << 32) |
                                  static_cast<std::uint32_t>(secondBox->GetInstanceID());
        touchingNext.push_back({key, firstBox, secondBox});
    }
}

void Physics2D::CollectBegan() {
    std::sort(touchingNext.begin(), touchingNext.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    began.clear();
    std::size_t previous = 0;
    for (const Contact& contact : touchingNext) {
        while (previous < touching.size() && touching[previous] < contact.key) ++previous;
        if (previous == touching.size() || touching[previous] != contact.key) {
            began.emplace_back(contact.first, contact.second);
        }
    }
    touching.clear();
    for (const Contact& contact : touchingNext) touching.push_back(contact.key);
}

void Physics2D::Report() {
    for (std::size_t i = 0; i < began.size(); ++i) {
        auto [first, second] = began[i];
        ReportTo(*first, *second);
        ReportTo(*second, *first);
    }
}

void Physics2D::ReportTo(BoxCollider2D& own, BoxCollider2D& other) {
    const GameObject& object = own.gameObject();
    const auto& components = object.Components();
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < components.size() && object.activeInHierarchy(); ++i) {
        components[i]->OnTriggerEnter2D(other);
    }
}

}  // namespace twintilt
