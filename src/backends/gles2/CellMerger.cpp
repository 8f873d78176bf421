/*
 * Sweeps the grid a row at a time, splitting it into runs of equal labels and growing a rectangle
 * down when the next row repeats its run exactly, with `open` and `next` holding indices into
 * `rects`.
 */
#include "backends/gles2/CellMerger.h"

namespace twintilt {

const std::vector<CellRect>& CellMerger::Merge(const std::vector<unsigned>& labels, int columns) {
    rects.clear();
    open.clear();
    if (columns <= 0) return rects;
    const auto width = static_cast<std::size_t>(columns);
    // The division drops an incomplete last row.
    const int rows = static_cast<int>(labels.size() / width);
    for (int row = 0; row < rows; ++row) {
        const unsigned* line = labels.data() + static_cast<std::size_t>(row) * width;
        next.clear();
        std::size_t above = 0;
        for (int first = 0; first < columns;) {
            const unsigned label = line[first];
            int end = first + 1;
            while (end < columns && line[end] == label) ++end;
            // Runs of both rows come in column order, so the candidate above is found walking on.
            while (above < open.size() && rects[open[above]].column0 < first) ++above;
            if (above < open.size()) {
                CellRect& r = rects[open[above]];
                // With three columns, rows 1 1 2 and 1 1 3 give one rectangle two cells wide and
                // two high for label 1, and single cells for 2 and 3.
                if (r.column0 == first && r.column1 == end && r.label == label) {
                    r.row1 = row + 1;
                    next.push_back(open[above++]);
                    first = end;
                    continue;
                }
            }
            rects.push_back({first, row, end, row + 1, label});
            next.push_back(rects.size() - 1);
            first = end;
        }
        open.swap(next);
    }
    return rects;
}

}  // namespace twintilt
