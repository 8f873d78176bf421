#pragma once

#include <memory>
#include <vector>

#include "backends/procedural/Affine.h"
#include "backends/procedural/Image.h"
#include "backends/procedural/Shape.h"

namespace twintilt {

// An antialiased vector rasteriser into a premultiplied float buffer. Drawing units: origin at the
// picture's centre, y up, `pixelsPerUnit` pixels per unit; Save/Restore and the transform calls
// move, turn and scale what is drawn next. Coverage comes from signed distances, so every edge
// is smooth and glows fall off evenly. The buffer is kept in tiles made the first time something
// is painted on them, so a large picture with little on it costs little memory on any system.
// A canvas may keep only a band of the picture's rows: drawing elsewhere is passed over, and each
// pixel of the band gets what it would on the whole picture, so a large picture can be painted
// a band at a time in a fraction of the memory.
class Canvas {
public:
    Canvas(int widthPixels, int heightPixels, float pixelsPerUnit);
    // Keeps rows [firstRow, endRow) of the picture only.
    Canvas(int widthPixels, int heightPixels, float pixelsPerUnit, int firstRow, int endRow);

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
    // Writes the kept rows into `image`, a picture of this canvas's size.
    void CopyRowsTo(Image& image) const;

private:
    struct Bounds {
        int x0, y0, x1, y1;
    };
    static constexpr int kTile = 16;  // pixels a side
    static constexpr std::size_t kTileFloats = static_cast<std::size_t>(kTile) * kTile * 4;

    // Paints the pixels of `bounds` by their signed distance in pixels; `span` gives the least and
    // greatest distance over a tile (x0, y0, x1, y1), so that tiles beyond reach are passed over.
    template <typename Span, typename Distance>
    void Paint(Bounds bounds, const Style& style, float unitScale, Span&& span, Distance&& distance);
    void Blend(int x, int y, float r, float g, float b, float a);
    // The pixel's premultiplied RGBA, its tile made (clear) if it had none.
    [[nodiscard]] float* PixelAt(int x, int y);
    [[nodiscard]] Bounds PixelBounds(Vector2 minUnits, Vector2 maxUnits, float marginUnits) const;
    [[nodiscard]] const Affine& Current() const { return stack.back(); }

    int width;
    int height;
    int firstRow;
    int endRow;
    float unitPixels;
    std::vector<Affine> stack;
    int tilesAcross;
    // kTile x kTile pixels each from the first row kept, premultiplied RGBA, rows from the top; null
    // where nothing was painted.
    std::vector<std::unique_ptr<float[]>> tiles;
};

}  // namespace twintilt
