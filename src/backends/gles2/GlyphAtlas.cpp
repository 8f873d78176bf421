/*
 * Draws the glyphs into a grid of equal cells, uploads the picture once, and then answers which
 * cell belongs to a character. Build must run before For, whose cells are all zero until then.
 */
#include "backends/gles2/GlyphAtlas.h"

#include <cmath>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/StrokeFont.h"

namespace twintilt {

void GlyphAtlas::Build() {
    constexpr int kColumns = 12;
    // Rounds up: (95 + 11) / 12 gives 8 rows, the last with one cell unused.
    constexpr int kRows = (kCount + kColumns - 1) / kColumns;
    const float glyphWidth = kCapPixels * StrokeFont::kGlyphWidth / StrokeFont::kCapHeight;
    const int cellW = static_cast<int>(std::ceil(glyphWidth + 2.0f * kPadPixels));
    const int cellH = static_cast<int>(std::ceil(kCapPixels + 2.0f * kPadPixels));
    const int width = cellW * kColumns, height = cellH * kRows;
    // One unit per pixel; the canvas origin is its centre with y up.
    Canvas canvas(width, height, 1.0f);
    Path strokes;
    for (int i = 0; i < kCount; ++i) {
        const int column = i % kColumns, row = i / kColumns;
        const float left = static_cast<float>(column * cellW), top = static_cast<float>(row * cellH);
        // Cells are measured down from the top left, the canvas up from its centre. The origin is
        // the bottom left of the glyph's box: in the first row 12 + 48 = 60 pixels below the top
        // edge.
        const Vector2 origin{left + kPadPixels - static_cast<float>(width) * 0.5f,
                             static_cast<float>(height) * 0.5f - (top + kPadPixels + kCapPixels)};
        StrokeFont::AppendGlyph(static_cast<char>(kFirst + i), origin, kCapPixels, strokes);
        cells[static_cast<std::size_t>(i)] = {left / static_cast<float>(width),
                                              top / static_cast<float>(height),
                                              (left + static_cast<float>(cellW)) / static_cast<float>(width),
                                              (top + static_cast<float>(cellH)) / static_cast<float>(height)};
    }
    // White lets the vertex colour tint the text freely.
    canvas.Draw(strokes, Style::Neon(Color::White(), kCapPixels * 0.13f, kPadPixels * 0.7f));
    texture.Upload(canvas.ToImage());
}

const GlyphAtlas::Cell& GlyphAtlas::For(char c) const {
    const int index = static_cast<unsigned char>(c) - kFirst;
    // Going through unsigned char turns bytes from 128 up into indices from 96 up, which are
    // rejected here; control characters come out negative. Printable characters the font lacks
    // also fall back to '?'.
    if (index < 0 || index >= kCount || !StrokeFont::HasGlyph(c)) return cells['?' - kFirst];
    return cells[static_cast<std::size_t>(index)];
}

}  // namespace twintilt
