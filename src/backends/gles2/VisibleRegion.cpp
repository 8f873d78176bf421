#include "backends/gles2/VisibleRegion.h"

#include <algorithm>
#include <cstddef>

#include "backends/gles2/CellMerger.h"

namespace twintilt {

namespace {

enum Kind : unsigned { kClear, kTranslucent, kOpaque };

}  // namespace

VisibleRegion VisibleRegion::Of(const Image& image) {
    if (image.Empty()) return {};
    const int width = image.Width(), height = image.Height();
    const int cell = std::max(kMinCell, (std::max(width, height) + kMaxCellsAcross - 1) / kMaxCellsAcross);
    const int columns = (width + cell - 1) / cell;
    const int rows = (height + cell - 1) / cell;
    const auto cells = static_cast<std::size_t>(columns * rows);
    std::vector<char> shows(cells, 0), seesThrough(cells, 0);
    // Linear filtering reads a texel from up to one texel away, so each texel counts for the
    // cells around it too.
    auto mark = [&](std::vector<char>& marks, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                marks[static_cast<std::size_t>(ny / cell * columns + nx / cell)] = 1;
            }
        }
    };
    const Image::Pixel clear{};
    const Image::Pixel first = image.At(0, 0);
    bool alike = first.a == 255;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Image::Pixel texel = image.At(x, y);
            if (texel != clear) mark(shows, x, y);
            if (texel.a != 255) mark(seesThrough, x, y);
            alike = alike && texel == first;
        }
    }
    std::vector<unsigned> kinds(cells);
    for (std::size_t i = 0; i < cells; ++i) kinds[i] = !shows[i] ? kClear : seesThrough[i] ? kTranslucent : kOpaque;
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
    if (alike) region.uniform = first;
    return region;
}

}  // namespace twintilt
