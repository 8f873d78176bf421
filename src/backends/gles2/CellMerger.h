#pragma once

#include <cstddef>
#include <vector>

namespace twintilt {

// A rectangle of grid cells, [column0, column1) x [row0, row1), all of one label.
struct CellRect {
    int column0 = 0, row0 = 0, column1 = 0, row1 = 0;
    unsigned label = 0;
};

// Merges the cells of a grid that share a label into rectangles: runs along each row, grown
// down while the next row has a run of the same span and label. llvmpipe sets up every
// triangle on the calling thread and shades a whole tile fastest when one triangle covers it,
// so a few large quads beat many small ones. The buffers are kept between calls: merging a grid
// no larger than before does not allocate.
class CellMerger {
public:
    // `labels` row by row, `columns` to a row; every label gets its rectangles, in the order of
    // their top-left cells.
    const std::vector<CellRect>& Merge(const std::vector<unsigned>& labels, int columns);

private:
    std::vector<CellRect> rects;
    std::vector<std::size_t> open, next;  // rectangles reaching the last row, by column
};

}  // namespace twintilt
