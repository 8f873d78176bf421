#pragma once

#include <string_view>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/StrokeFont.h"

namespace twintilt {

// Shared strokes of the neon look: outlined panels, glowing labels, and how much room a frame
// leaves for glow.
class NeonKit {
public:
    // Drawing units between the frame's edge and the canvas edge (the glow may use them).
    [[nodiscard]] static float GlowRoom(const Canvas& canvas, Vector2 half);
    // A dark translucent rounded panel with a neon outline.
    static void Panel(Canvas& canvas, Vector2 center, Vector2 half, float corner, Color color,
                      float lineWidth, float glow);
    // Text in neon strokes; `capHeight` in drawing units. Shrinks to fit `maxWidth` when it is > 0.
    static void Label(Canvas& canvas, std::string_view text, Vector2 anchor, float capHeight, Color color,
                      float maxWidth = 0.0f, TextAlign align = TextAlign::Center);
    // A regular polygon's outline points, first corner at `startRadians`.
    [[nodiscard]] static Path RegularPolygon(Vector2 center, float radius, int sides, float startRadians);
    // A star of `points` tips between two radii.
    [[nodiscard]] static Path Star(Vector2 center, float outer, float inner, int points, float startRadians);
};

}  // namespace twintilt
