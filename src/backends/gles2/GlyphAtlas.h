#pragma once

#include <array>

#include "backends/gles2/GlTexture.h"

namespace twintilt {

// The stroke font's printable ASCII glyphs drawn once into one glowing white texture, for text
// meshes. Each cell holds a glyph's 4 x 6 box (cap height 1 in glyph units) with room for glow
// around it.
class GlyphAtlas {
public:
    static constexpr float kCapPixels = 48.0f;
    static constexpr float kPadPixels = 12.0f;
    // Room around the glyph box, in cap heights.
    static constexpr float kPad = kPadPixels / kCapPixels;

    struct Cell {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top
    };

    void Build();
    [[nodiscard]] const GlTexture& Texture() const { return texture; }
    // Characters outside printable ASCII use '?'.
    [[nodiscard]] const Cell& For(char c) const;

private:
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;

    GlTexture texture;
    std::array<Cell, kCount> cells{};
};

}  // namespace twintilt
