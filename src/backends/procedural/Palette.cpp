/*
 * Picks colours for content names: a word table is tried first, and a name that matches nothing
 * gets a hue from its hash.
 */
#include "backends/procedural/Palette.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/ArtName.h"

namespace twintilt {

Color Palette::Hue(float hue) {
    // Keeps the fraction, so hues outside 0..1 wrap: -0.25 becomes 0.75.
    const float h = (hue - std::floor(hue)) * 6.0f;
    auto channel = [h](float offset) {
        // Each channel is the same trapezoid, shifted. At hue 0, k is 5, 3 and 1, which gives 1, 0
        // and 0: red.
        const float k = std::fmod(offset + h, 6.0f);
        return 1.0f - std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

Color Palette::FromHash(std::string_view name) {
    const Color pure = Hue(static_cast<float>(ArtName::Hash(name) % 360u) / 360.0f);
    // Towards white a little, so hashed colours sit with the neon set.
    return Color::Lerp(pure, kWhite, 0.2f);
}

Color Palette::Dim(Color color, float brightness) {
    return {color.r * brightness, color.g * brightness, color.b * brightness, color.a};
}

Color Palette::ForName(std::string_view name) {
    struct Entry {
        const char* word;
        Color color;
    };
    static constexpr Entry kEntries[] = {
        {"teleport", kViolet}, {"camouflage", kGreen}, {"chameleon", kGreen}, {"spin", kYellow},
        {"brute", kRed},       {"grunt", kOrange},     {"enemy", kOrange},    {"health", kGreen},
        {"heal", kGreen},      {"rocket", kOrange},    {"lance", kBlue},      {"rapid", kYellow},
        {"weapon", kYellow},   {"two", kMagenta},      {"right", kMagenta},   {"one", kCyan},
        {"left", kCyan},       {"player", kCyan},      {"target", kWhite},    {"blood", kRed},
    };
    // The first match wins, so table order matters: a name matching both "teleport" and "enemy"
    // turns violet, not orange.
    for (const Entry& entry : kEntries) {
        if (ArtName::Has(name, entry.word)) return entry.color;
    }
    return FromHash(name);
}

}  // namespace twintilt
