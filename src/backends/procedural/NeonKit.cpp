/*
 * Builds the shapes and styles of the neon look and hands them to a canvas. Panels and labels are
 * drawn at once, while the polygon and star helpers return paths for the caller to draw.
 */
#include "backends/procedural/NeonKit.h"

#include <algorithm>
#include <cmath>

#include "backends/procedural/Palette.h"
#include "core/MathUtil.h"

namespace twintilt {

float NeonKit::GlowRoom(const Canvas& canvas, Vector2 half) {
    const Vector2 extent = canvas.HalfExtent();
    // The tighter axis decides; a frame as large as the canvas leaves 0.
    return std::max(0.0f, std::min(extent.x - half.x, extent.y - half.y));
}

void NeonKit::Panel(Canvas& canvas, Vector2 center, Vector2 half, float corner, Color color, float lineWidth,
                    float glow) {
    const Color fill = Color::Lerp(Palette::kInk, color, 0.12f).WithAlpha(0.88f);
    canvas.Draw(RoundRect{center, half, corner}, Style::NeonFilled(fill, color, lineWidth, glow));
}

void NeonKit::Label(Canvas& canvas, std::string_view text, Vector2 anchor, float capHeight, Color color,
                    float maxWidth, TextAlign align) {
    if (text.empty()) return;
    float height = capHeight;
    if (maxWidth > 0.0f) {
        const float width = StrokeFont::Measure(text, height).x;
        // Scales in proportion: a label 80 wide with 40 allowed drops from height 10 to 5.
        if (width > maxWidth) height *= maxWidth / width;
    }
    // Taken from the shrunk height, so strokes thin with the text, but kept at 1.2 pixels or more
    // so small labels stay visible.
    const float line = std::max(height * 0.14f, 1.2f / canvas.PixelsPerUnit());
    canvas.Draw(StrokeFont::Text(text, anchor, height, align), Style::Neon(color, line, line * 2.2f));
}

Path NeonKit::RegularPolygon(Vector2 center, float radius, int sides, float startRadians) {
    Path path;
    path.subpaths.push_back({{}, true});
    for (int i = 0; i < sides; ++i) {
        const float a = startRadians + 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(sides);
        path.subpaths.back().points.push_back(center + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    return path;
}

Path NeonKit::Star(Vector2 center, float outer, float inner, int points, float startRadians) {
    Path path;
    path.subpaths.push_back({{}, true});
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at half the tip spacing: 5 points give 10 corners, 36 degrees
        // apart, starting on a tip.
        const float a = startRadians + math::kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        path.subpaths.back().points.push_back(center + Vector2{std::cos(a), std::sin(a)} * r);
    }
    return path;
}

}  // namespace twintilt
