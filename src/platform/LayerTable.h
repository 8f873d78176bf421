#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace twintilt {

// Named layers (at most 32) and which pairs of them meet in the 2D trigger test.
// Layer 0 is "Default". Pairs meet only when the table says so.
class LayerTable {
public:
    static constexpr int kMaxLayers = 32;

    LayerTable();

    // Index of the named layer, registering it when new; -1 when the table is full.
    int Register(std::string_view name);
    // Index of the named layer, or -1.
    [[nodiscard]] int NameToLayer(std::string_view name) const;
    [[nodiscard]] const std::string& LayerToName(int layer) const {
        return names[static_cast<std::size_t>(layer)];
    }

    void SetMeets(int a, int b, bool meet);
    void SetMeets(std::string_view a, std::string_view b, bool meet) {
        SetMeets(Register(a), Register(b), meet);
    }
    [[nodiscard]] bool Meets(int a, int b) const { return (masks[static_cast<std::size_t>(a)] >> b) & 1u; }
    [[nodiscard]] std::uint32_t MaskOf(int layer) const { return masks[static_cast<std::size_t>(layer)]; }

private:
    std::vector<std::string> names;
    std::array<std::uint32_t, kMaxLayers> masks{};
};

}  // namespace twintilt
