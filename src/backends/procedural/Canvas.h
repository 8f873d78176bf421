#pragma once

#include <vector>

#include "backends/procedural/Affine.h"
#include "backends/procedural/Image.h"
#include "backends/procedural/Shape.h"
#include "backends/procedural/ZeroedFloats.h"

namespace twintilt {

// An antialiased vector rasteriser into a premultiplied float buffer. Drawing units: origin at the
// picture's centre, y up, `pixelsPerUnit` pixels per unit; Save/Restore and the transform calls
// move, turn and scale what is drawn next. Coverage comes from signed distances, so every edge
// is smooth and glows fall off evenly.
class Canvas {
public:
    Canvas(int widthPixels, int heightPixels, float pixelsPerUnit);

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] float PixelsPerUnit() const { return unitPixels; }
    // Half the picture in drawing units.
    [[nodiscard]] Vector2 HalfExtent() const;

    void Save() { stack.push_back(stack.back()); }
    void Restore() {
        if (stack.size() > 1) stack.pop_back();
    }
    void Translate(Vector2 by);
    void Rotate(float radians);
    void Scale(float sx, float sy);

    void Draw(const Shape& shape, const Style& style);
    // Paints every pixel with `color` under what is there.
    void Background(Color color);

    [[nodiscard]] Image ToImage() const;

private:
    struct Bounds {
        int x0, y0, x1, y1;
    };
    static constexpr int kTile = 16;  // pixels a side

    // Paints the pixels of `bounds` by their signed distance in pixels; `span` gives the least and
    // greatest distance over a tile (x0, y0, x1, y1), so that tiles beyond reach are passed over.
    template <typename Span, typename Distance>
    void Paint(Bounds bounds, const Style& style, float unitScale, Span&& span, Distance&& distance);
    void Blend(int x, int y, float r, float g, float b, float a);
    [[nodiscard]] Bounds PixelBounds(Vector2 minUnits, Vector2 maxUnits, float marginUnits) const;
    [[nodiscard]] const Affine& Current() const { return stack.back(); }

    int width;
    int height;
    float unitPixels;
    std::vector<Affine> stack;
    bool blank = true;    // nothing painted yet: the buffer is all 0
    ZeroedFloats buffer;  // premultiplied RGBA, rows from the top
};

}  // namespace twintilt
