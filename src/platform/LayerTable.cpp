/*
 * Gives layer names small indices in order of registration and keeps one bit mask per layer for
 * the pairs that meet.
 */
#include "platform/LayerTable.h"

namespace twintilt {

LayerTable::LayerTable() { names.emplace_back("Default"); }

int LayerTable::Register(std::string_view name) {
    const int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    if (static_cast<int>(names.size()) >= kMaxLayers) return -1;
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

int LayerTable::NameToLayer(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void LayerTable::SetMeets(int a, int b, bool meet) {
    // Register's -1 for a full table ends here, so such a pair is ignored.
    if (a < 0 || b < 0) return;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (meet) {
        // Both masks change so that Meets gives the same answer either way round: for layers 1 and
        // 3, masks[1] gains 8 and masks[3] gains 2.
        masks[ua] |= 1u << b;
        masks[ub] |= 1u << a;
    } else {
        masks[ua] &= ~(1u << b);
        masks[ub] &= ~(1u << a);
    }
}

}  // namespace twintilt
