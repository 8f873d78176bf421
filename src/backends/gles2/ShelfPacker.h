#pragma once

#include <optional>

namespace twintilt {

// Places rectangles on square pages in rows ("shelves") as tall as their tallest rectangle, each
// page filled from the top left before the next is opened. Nothing is ever taken away.
class ShelfPacker {
public:
    struct Spot {
        int page = 0, x = 0, y = 0;
    };

    explicit ShelfPacker(int pageSide) : side(pageSide) {}

    // Where a rectangle of this size goes; nothing when it is larger than a page.
    [[nodiscard]] std::optional<Spot> Place(int width, int height);
    [[nodiscard]] int Pages() const { return page + 1; }

private:
    int side;
    int page = 0, x = 0, y = 0, shelfHeight = 0;
};

}  // namespace twintilt
