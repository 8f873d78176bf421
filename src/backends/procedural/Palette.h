#pragma once

#include <string_view>

#include "core/Color.h"

namespace twintilt {

// The neon colours of the art, and the colour a name stands for.
class Palette {
public:
    static constexpr Color kCyan{0.15f, 0.9f, 1.0f, 1.0f};
    static constexpr Color kMagenta{1.0f, 0.2f, 0.8f, 1.0f};
    static constexpr Color kYellow{1.0f, 0.9f, 0.2f, 1.0f};
    static constexpr Color kOrange{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr Color kRed{1.0f, 0.2f, 0.25f, 1.0f};
    static constexpr Color kGreen{0.3f, 1.0f, 0.45f, 1.0f};
    static constexpr Color kViolet{0.6f, 0.35f, 1.0f, 1.0f};
    static constexpr Color kBlue{0.25f, 0.5f, 1.0f, 1.0f};
    static constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kInk{0.03f, 0.02f, 0.08f, 1.0f};  // the dark of panels and bodies

    // A bright colour picked by the name's hash, stable across runs.
    [[nodiscard]] static Color FromHash(std::string_view name);
    // The colour a content name suggests (enemy kinds, players, health, weapons), else FromHash.
    [[nodiscard]] static Color ForName(std::string_view name);
    // A colour at `brightness` of itself, alpha kept.
    [[nodiscard]] static Color Dim(Color color, float brightness);
    // Hue 0..1 around the colour wheel, full saturation.
    [[nodiscard]] static Color Hue(float hue);
};

}  // namespace twintilt
