/*
 * Splits an image into rectangles, in fractions of its size, that cover the parts which show: one
 * list for fully opaque areas, one for areas with some alpha below 255. Of lays a grid of square
 * cells over the image, marks each cell from its texels, gives it one Kind, then has Rectangles
 * merge the cells of either kind. Clear cells land in neither list, and as a cell has a single
 * kind the two lists don't overlap.
 */
#include "backends/sdl/VisibleRegion.h"

#include <algorithm>
#include <cstddef>

namespace twintilt {

namespace {

enum Kind : char { kClear, kTranslucent, kOpaque };

struct Span {
    int first = 0, last = 0;  // cells, inclusive
    int top = 0;              // the row the rectangle started in
};

struct Grid {
    int width = 0, height = 0;  // texels
    int cell = 0, columns = 0, rows = 0;
    std::vector<Kind> kinds;

    [[nodiscard]] Kind At(int column, int row) const {
        return kinds[static_cast<std::size_t>(row * columns + column)];
    }
};

// The cells of one kind, merged along rows and then down.
std::vector<UvRect> Rectangles(const Grid& grid, Kind kind) {
    std::vector<UvRect> rects;
    const auto w = static_cast<float>(grid.width), h = static_cast<float>(grid.height);
    auto close = [&](const Span& span, int endRow) {
        // The last cell may reach past the image, so far edges are clamped: at width 100 with
        // cells of 16, column 6 would end at 112 and ends at 100, giving 1.0.
        rects.push_back({static_cast<float>(span.first * grid.cell) / w,
                         static_cast<float>(span.top * grid.cell) / h,
                         static_cast<float>(std::min((span.last + 1) * grid.cell, grid.width)) / w,
                         static_cast<float>(std::min(endRow * grid.cell, grid.height)) / h});
    };
    std::vector<Span> open, next;
    for (int row = 0; row < grid.rows; ++row) {
        next.clear();
        for (int c = 0; c < grid.columns;) {
            if (grid.At(c, row) != kind) {
                ++c;
                continue;
            }
            Span span{c, c, row};
            while (span.last + 1 < grid.columns && grid.At(span.last + 1, row) == kind) ++span.last;
            c = span.last + 1;
            // A run under one of the same width grows that rectangle down.
            const auto above = std::find_if(open.begin(), open.end(), [&](const Span& o) {
                // Both ends must match. Runs 2..5 in rows 0 and 1 form one rectangle; 2..4 in row
                // 2 starts another.
                return o.first == span.first && o.last == span.last;
            });
            if (above != open.end()) {
                span.top = above->top;
                // What stays in `open` after the row is then just the rectangles that nothing
                // continued, which end above this row.
                open.erase(above);
            }
            next.push_back(span);
        }
        for (const Span& ended : open) close(ended, row);
        open.swap(next);
    }
    // Rectangles that reach the bottom row have no later row to close them.
    for (const Span& ended : open) close(ended, grid.rows);
    return rects;
}

}  // namespace

VisibleRegion VisibleRegion::Of(const Image& image) {
    if (image.Empty()) return {};
    Grid grid;
    grid.width = image.Width();
    grid.height = image.Height();
    grid.cell =
        std::max(kMinCell, (std::max(grid.width, grid.height) + kMaxCellsAcross - 1) / kMaxCellsAcross);
    grid.columns = (grid.width + grid.cell - 1) / grid.cell;
    grid.rows = (grid.height + grid.cell - 1) / grid.cell;
    const auto cells = static_cast<std::size_t>(grid.columns * grid.rows);
    std::vector<char> shows(cells, 0), seesThrough(cells, 0);
    // Linear filtering reads a texel from up to one texel away, so each texel counts for the
    // cells around it too.
    auto mark = [&](std::vector<char>& marks, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= grid.width || ny >= grid.height) continue;
                marks[static_cast<std::size_t>(ny / grid.cell * grid.columns + nx / grid.cell)] = 1;
            }
        }
    };
    const Image::Pixel clear{};
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            const Image::Pixel texel = image.At(x, y);
            if (texel != clear) mark(shows, x, y);
            // Clear texels count here too, so an opaque cell touching one becomes translucent.
            // Neighbours outside the image are skipped, so a fully opaque image stays opaque up to
            // its border.
            if (texel.a != 255) mark(seesThrough, x, y);
        }
    }
    grid.kinds.resize(cells);
    // `shows` is tested first because a cell of clear texels has `seesThrough` set as well.
    for (std::size_t i = 0; i < cells; ++i)
        grid.kinds[i] = !shows[i] ? kClear : seesThrough[i] ? kTranslucent : kOpaque;
    return {Rectangles(grid, kOpaque), Rectangles(grid, kTranslucent)};
}

}  // namespace twintilt
