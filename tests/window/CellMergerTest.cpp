/*
 * Checks how a grid of labels, listed row by row, is merged into rectangles that each hold one
 * label. A run of equal labels in a row starts a rectangle, which grows down while the next row
 * has a run with the same columns and label. Small grids are compared with the exact list of
 * rectangles, and a larger one is checked cell by cell. Column1 and row1 are exclusive, so
 * "0,0-3,2" covers three columns and two rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/gles2/CellMerger.h"

namespace twintilt {
namespace {

// Rectangles written "column0,row0-column1,row1:label" in the merger's order.
std::string Describe(const std::vector<CellRect>& rects) {
    std::string text;
    for (const CellRect& r : rects) {
        if (!text.empty()) text += ' ';
        text += std::to_string(r.column0) + ',' + std::to_string(r.row0) + '-' + std::to_string(r.column1) +
                ',' + std::to_string(r.row1) + ':' + std::to_string(r.label);
    }
    return text;
}

TEST(CellMerger, MergesRunsAlongRowsAndGrowsThemDownOnlyWhenSpanAndLabelMatch) {
    struct Case {
        const char* grid;
        int columns;
        std::vector<unsigned> labels;
        const char* expected;
    };
    // Rectangles come in order of their first row, then of their first column. In the block case
    // the middle row splits into three runs, so the full run above it cannot grow. The last row
    // equals the first in span and label, yet starts a new rectangle because the row between them
    // broke the chain.
    for (const Case& c : {
             Case{"one label everywhere", 3, {5, 5, 5, 5, 5, 5}, "0,0-3,2:5"},
             Case{"a block in the middle", 3, {0, 0, 0, 0, 1, 0, 0, 0, 0},
                  "0,0-3,1:0 0,1-1,2:0 1,1-2,2:1 2,1-3,2:0 0,2-3,3:0"},
             Case{"the same span under another label", 2, {1, 1, 2, 2}, "0,0-2,1:1 0,1-2,2:2"},
             Case{"a wider run below does not join", 3, {0, 0, 1, 0, 0, 0}, "0,0-2,1:0 2,0-3,1:1 0,1-3,2:0"},
             Case{"two columns grow side by side", 2, {1, 2, 1, 2, 1, 2}, "0,0-1,3:1 1,0-2,3:2"},
             Case{"a rectangle ends and a like one starts below a gap", 1, {1, 0, 1}, "0,0-1,1:1 0,1-1,2:0 0,2-1,3:1"},
             Case{"no cells", 4, {}, ""},
         }) {
        CellMerger merger;
        EXPECT_EQ(Describe(merger.Merge(c.labels, c.columns)), c.expected) << c.grid;
    }
}

TEST(CellMerger, EveryCellIsInExactlyOneRectangleOfItsLabel) {
    // A ring-like pattern of labels on a grid that is not square.
    const int columns = 13, rows = 7;
    std::vector<unsigned> labels;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int dx = column - 6, dy = row - 3;
            // Squared distances from 5 to 13 form the ring of label 3. The centre and the outside
            // share label 0 but are kept apart by the ring within the middle row, so a rectangle
            // spanning both would cover cells of the wrong label.
            labels.push_back(dx * dx + dy * dy < 5 ? 0u : dx * dx + dy * dy < 14 ? 3u : 0u);
        }
    }
    CellMerger merger;
    std::vector<int> covered(labels.size(), 0);
    for (const CellRect& r : merger.Merge(labels, columns)) {
        for (int row = r.row0; row < r.row1; ++row) {
            for (int column = r.column0; column < r.column1; ++column) {
                const auto cell = static_cast<std::size_t>(row * columns + column);
                ++covered[cell];
                EXPECT_EQ(labels[cell], r.label) << column << ", " << row;
            }
        }
    }
    // A count of 0 would be a gap and 2 an overlap; comparing labels alone would find neither.
    for (std::size_t cell = 0; cell < covered.size(); ++cell) EXPECT_EQ(covered[cell], 1) << cell;
}

TEST(CellMerger, MergingAgainKeepsItsBuffers) {
    CellMerger merger;
    const std::vector<unsigned> labels{1, 2, 1, 2, 3, 3};
    // The second merge must return its rectangles at the same address, so a result must be used
    // before the next call overwrites it.
    const CellRect* first = merger.Merge(labels, 2).data();
    EXPECT_EQ(merger.Merge(labels, 2).data(), first);
    EXPECT_EQ(merger.Merge(labels, 0).size(), 0u) << "no columns, no rectangles";
}

}  // namespace
}  // namespace twintilt
