#pragma once

#include <vector>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/Shape.h"

namespace twintilt {

// A picture kept as the shapes it is drawn from, in drawing units, so a renderer can draw them
// itself where a texture of the picture would cost more to read than the shapes cost to draw.
class Sketch {
public:
    struct Mark {
        Shape shape;
        Style style;
    };

    void Draw(const Shape& shape, const Style& style) { marks.push_back({shape, style}); }
    // Draws every mark on the canvas in order: the picture the shapes make.
    void PaintOn(Canvas& canvas) const {
        for (const Mark& mark : marks) canvas.Draw(mark.shape, mark.style);
    }
    [[nodiscard]] const std::vector<Mark>& Marks() const { return marks; }

private:
    std::vector<Mark> marks;
};

// A sprite frame as a sketch: its shapes, the size the picture covers in world units, and the
// pixels per unit its picture would be drawn at (which sets how soft its edges are).
struct SketchArt {
    Sketch sketch;
    Vector2 size;
    float pixelsPerUnit = 1.0f;
};

}  // namespace twintilt
