#include "backends/gles2/VisibleRegion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "backends/gles2/CellMerger.h"

namespace twintilt {

namespace {

enum Kind : unsigned { kClear, kTranslucent, kOpaque };

std::uint32_t Bits(Image::Pixel pixel) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &pixel, sizeof bits);
    return bits;
}

// What the texels of a rectangle hold, gathered with bitwise operations alone, so that a large
// picture is read at memory speed.
struct Texels {
    std::uint32_t any = 0;     // or of all: 0 when every texel is clear
    std::uint32_t all = ~0u;   // and of all: holds the alpha bits when every texel is opaque
    std::uint32_t unlike = 0;  // or of each xor the first texel: 0 when all are alike

    void Add(const std::uint8_t* row, int from, int to, std::uint32_t first) {
        for (int x = from; x < to; ++x) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof bits);
            any |= bits;
            all &= bits;
            unlike |= bits ^ first;
        }
    }
};

}  // namespace

VisibleRegion VisibleRegion::Of(const Image& image) {
    if (image.Empty()) return {};
    const int width = image.Width(), height = image.Height();
    const int cell = std::max(kMinCell, (std::max(width, height) + kMaxCellsAcross - 1) / kMaxCellsAcross);
    const int columns = (width + cell - 1) / cell;
    const int rows = (height + cell - 1) / cell;
    const auto cells = static_cast<std::size_t>(columns * rows);
    const std::uint32_t alpha = Bits({0, 0, 0, 255});
    const Image::Pixel firstTexel = image.At(0, 0);
    const std::uint32_t first = Bits(firstTexel);
    const std::uint8_t* data = image.Data();
    const auto stride = static_cast<std::ptrdiff_t>(width) * 4;
    std::uint32_t unlike = 0;
    // Linear filtering reads a texel from up to one texel away, so a cell counts the texels
    // around it too.
    std::vector<unsigned> kinds(cells);
    for (int row = 0; row < rows; ++row) {
        const int y0 = std::max(0, row * cell - 1), y1 = std::min(height, (row + 1) * cell + 1);
        for (int column = 0; column < columns; ++column) {
            const int x0 = std::max(0, column * cell - 1), x1 = std::min(width, (column + 1) * cell + 1);
            Texels texels;
            for (int y = y0; y < y1; ++y) texels.Add(data + y * stride, x0, x1, first);
            unlike |= texels.unlike;
            kinds[static_cast<std::size_t>(row * columns + column)] = texels.any == 0 ? kClear
                                                                      : (texels.all & alpha) != alpha
                                                                          ? kTranslucent
                                                                          : kOpaque;
        }
    }
    CellMerger merger;
    VisibleRegion region;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (const CellRect& r : merger.Merge(kinds, columns)) {
        if (r.label == kClear) continue;
        const UvRect uv{static_cast<float>(r.column0 * cell) / w, static_cast<float>(r.row0 * cell) / h,
                        static_cast<float>(std::min(r.column1 * cell, width)) / w,
                        static_cast<float>(std::min(r.row1 * cell, height)) / h};
        (r.label == kOpaque ? region.opaque : region.translucent).push_back(uv);
    }
    if (firstTexel.a == 255 && unlike == 0) region.uniform = firstTexel;
    return region;
}

}  // namespace twintilt
