#pragma once

#include <string_view>

#include "backends/procedural/Shape.h"
#include "core/Vector2.h"

namespace twintilt {

enum class TextAlign { Left, Center, Right };

// Our own monospaced vector font: capitals, digits and common punctuation drawn as strokes on a
// grid 4 wide and 6 tall (the cap height). Lower case draws as capitals; characters it lacks draw
// as '?'. Lines split on '\n'.
class StrokeFont {
public:
    static constexpr float kGlyphWidth = 4.0f;    // grid units
    static constexpr float kCapHeight = 6.0f;     // grid units
    static constexpr float kAdvance = 6.0f;       // grid units from one glyph to the next
    static constexpr float kLineAdvance = 10.0f;  // grid units from one line to the next

    // True when the font has its own glyph for `c` (lower case counts through its capital).
    [[nodiscard]] static bool HasGlyph(char c);
    // Width of the widest line and the height of all lines, for capitals `capHeight` tall.
    [[nodiscard]] static Vector2 Measure(std::string_view text, float capHeight);
    // Appends the text's strokes. `anchor` is the middle of the text block's height, on its left
    // edge, centre or right edge as `align` says; each line is aligned on its own.
    static void AppendText(std::string_view text, Vector2 anchor, float capHeight, TextAlign align,
                           Path& out);
    [[nodiscard]] static Path Text(std::string_view text, Vector2 anchor, float capHeight,
                                   TextAlign align = TextAlign::Center);
    // One glyph with its bottom-left at `origin`.
    static void AppendGlyph(char c, Vector2 origin, float capHeight, Path& out);
};

}  // namespace twintilt
