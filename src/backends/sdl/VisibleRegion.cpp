#include "backends/sdl/VisibleRegion.h"

#include <algorithm>
#include <cstddef>

namespace twintilt {

namespace {

struct Span {
    int first = 0, last = 0;  // cells, inclusive
    int top = 0;              // the row the rectangle started in
};

}  // namespace

std::vector<UvRect> VisibleRegion::Of(const Image& image) {
    const int width = image.Width(), height = image.Height();
    if (image.Empty()) return {};
    const int cell = std::max(kMinCell, (std::max(width, height) + kMaxCellsAcross - 1) / kMaxCellsAcross);
    const int columns = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    std::vector<char> shows(static_cast<std::size_t>(columns * rows), 0);
    auto mark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        shows[static_cast<std::size_t>(y / cell * columns + x / cell)] = 1;
    };
    const Image::Pixel clear{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (image.At(x, y) == clear) continue;
            // Linear filtering reads a texel from up to one texel away.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) mark(x + dx, y + dy);
        }
    }
    std::vector<UvRect> rects;
    auto close = [&](const Span& span, int endRow) {
        rects.push_back(
            {static_cast<float>(span.first * cell) / static_cast<float>(width),
             static_cast<float>(span.top * cell) / static_cast<float>(height),
             static_cast<float>(std::min((span.last + 1) * cell, width)) / static_cast<float>(width),
             static_cast<float>(std::min(endRow * cell, height)) / static_cast<float>(height)});
    };
    std::vector<Span> open, next;
    for (int row = 0; row < rows; ++row) {
        next.clear();
        for (int c = 0; c < columns;) {
            if (!shows[static_cast<std::size_t>(row * columns + c)]) {
                ++c;
                continue;
            }
            Span span{c, c, row};
            while (span.last + 1 < columns && shows[static_cast<std::size_t>(row * columns + span.last + 1)])
                ++span.last;
            c = span.last + 1;
            // A run under one of the same width grows that rectangle down.
            const auto above = std::find_if(open.begin(), open.end(), [&](const Span& o) {
                return o.first == span.first && o.last == span.last;
            });
            if (above != open.end()) {
                span.top = above->top;
                open.erase(above);
            }
            next.push_back(span);
        }
        for (const Span& ended : open) close(ended, row);
        open.swap(next);
    }
    for (const Span& ended : open) close(ended, rows);
    return rects;
}

}  // namespace twintilt
