/*
 * Moves a cursor right along the shelf, then down to a new shelf, then on to a new page, without
 * returning to gaps left behind.
 */
#include "backends/gles2/ShelfPacker.h"

#include <algorithm>

namespace twintilt {

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int width, int height) {
    if (width <= 0 || height <= 0 || width > side || height > side) return std::nullopt;
    if (x + width > side) {
        y += shelfHeight;
        x = 0;
        shelfHeight = 0;
    }
    // Tested after the shelf change, which may have moved y too far down.
    if (y + height > side) {
        ++page;
        x = 0;
        y = 0;
        shelfHeight = 0;
    }
    const Spot spot{page, x, y};
    x += width;
    shelfHeight = std::max(shelfHeight, height);
    return spot;
}

}  // namespace twintilt
