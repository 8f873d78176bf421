#pragma once

#include <variant>
#include <vector>

#include "core/Color.h"
#include "core/Vector2.h"

namespace twintilt {

// Shapes the Canvas draws, in drawing units (y up).
struct Circle {
    Vector2 center;
    float radius = 0.5f;
};

struct RoundRect {
    Vector2 center;
    Vector2 halfSize{0.5f, 0.5f};
    float cornerRadius = 0.0f;
};

// Lines and polygons: open subpaths are strokes only; closed ones also fill (even-odd).
// A subpath of one point is a dot.
struct Path {
    struct Subpath {
        std::vector<Vector2> points;
        bool closed = false;
    };
    std::vector<Subpath> subpaths;

    Path& MoveTo(Vector2 p);
    Path& LineTo(Vector2 p);
    Path& Close();
    // Appends points along a circular arc (radians, counter-clockwise from +x) to the current
    // subpath, starting one if there is none.
    Path& ArcTo(Vector2 center, float radius, float fromRadians, float toRadians, int segments = 16);
    [[nodiscard]] static Path Line(Vector2 from, Vector2 to);
    [[nodiscard]] static Path Polygon(std::initializer_list<Vector2> points);
    [[nodiscard]] static Path Polyline(std::initializer_list<Vector2> points);
    // An open arc stroke.
    [[nodiscard]] static Path Arc(Vector2 center, float radius, float fromRadians, float toRadians,
                                  int segments = 24);
};

using Shape = std::variant<Circle, RoundRect, Path>;

// How a shape is painted: glow under fill under stroke. Widths in drawing units.
struct Style {
    Color fill = Color::Clear();
    Color stroke = Color::Clear();
    float strokeWidth = 0.0f;
    float glow = 0.0f;           // halo reach beyond the outline
    float glowStrength = 0.55f;  // halo opacity at the outline
    float whiteCore = 0.45f;     // how far the stroke's centre line goes towards white

    [[nodiscard]] static Style Neon(Color color, float width, float glowReach) {
        return {Color::Clear(), color, width, glowReach, 0.55f, 0.45f};
    }
    [[nodiscard]] static Style Filled(Color color) { return {color, Color::Clear(), 0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static Style NeonFilled(Color fillColor, Color color, float width, float glowReach) {
        return {fillColor, color, width, glowReach, 0.55f, 0.45f};
    }
};

}  // namespace twintilt
