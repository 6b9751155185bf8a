/*
 * Checks the layout arithmetic behind a list view: which rows a scrolled viewport shows, which
 * cell and which point inside it a click lands on, where a dragged row would drop, and whether a
 * drag near an edge scrolls. Each test is a table of cases, named through SCOPED_TRACE. The
 * functions take plain numbers and column vectors, so no widget is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ListboxGeometry.h"

namespace {

// The cases agree with first = scrollY / rowHeight, and last = the row that holds the viewport's
// last pixel line, scrollY + viewportHeight - 1. For example, 10, 36, 18 gives first 10/18 = 0 and
// last 45/18 = 2.
TEST(ListboxGeometryTest, VisibleRowsAreThoseThatMeetTheViewport) {
    struct Case {
        const char* name;
        fw::Int32 scrollY, viewportHeight, rowHeight;
        fw::Int32 first, last;
    };
    const std::vector<Case> cases = {
        {"top, partial last row", 0, 100, 18, 0, 5},
        {"exactly two rows", 18, 36, 18, 1, 2},
        {"scrolled into a row", 10, 36, 18, 0, 2},
        {"one pixel of the next row", 0, 19, 18, 0, 1},
        {"one pixel high", 35, 1, 18, 1, 1},
        {"deep in a long list", 18 * 99999, 180, 18, 99999, 100008},
    };
    // Each case traces its own numbers from scratch, because VisibleRows keeps no state between
    // calls.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fw::RowRange range = fw::VisibleRows(c.scrollY, c.viewportHeight, c.rowHeight);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
    }
}

// A zero or negative height, of either the viewport or a row, is reported as an empty range with
// last below first. It is not reported as a special value.
TEST(ListboxGeometryTest, NoRowsAreVisibleWithoutHeight) {
    for (const auto& [viewport, row] :
         std::vector<std::pair<fw::Int32, fw::Int32>>{{0, 18}, {-5, 18}, {100, 0}, {100, -3}}) {
        SCOPED_TRACE(std::to_string(viewport) + " / " + std::to_string(row));
        const fw::RowRange range = fw::VisibleRows(0, viewport, row);
        EXPECT_LT(range.last, range.first);
    }
}

TEST(ListboxGeometryTest, HitTestGivesTheCellAndThePointInIt) {
    // Column 1 is hidden: zero wide, at the same place as column 2.
    const std::vector<fw::Int32> lefts = {0, 100, 100, 150};
    // The lefts are content coordinates. A column covers lefts[i] up to, but not including,
    // lefts[i] + widths[i].
    const std::vector<fw::Int32> widths = {100, 0, 50, 80};
    struct Case {
        const char* name;
        fw::Int32 x, y, scrollY;
        fw::CellHit expected;
    };
    // Rows are 18 high, and the hit's y is the point's offset inside its row after scrolling. For
    // example, "scrolled" gives 0 + 30 = 30, which is row 1 at 12; x 160 falls in column 3, which
    // starts at 150, so x is 10. Above the content, y = -1 floors to row -1 with 17 left over. A
    // point outside every column gives column -1 with x 0.
    const std::vector<Case> cases = {
        {"top-left corner", 0, 0, 0, {0, 0, 0, 0}},
        {"inside the first cell", 5, 7, 0, {0, 0, 5, 7}},
        {"last pixel of a row", 99, 17, 0, {0, 0, 99, 17}},
        {"first pixel of the next row", 99, 18, 0, {1, 0, 99, 0}},
        {"hidden column is skipped", 100, 40, 0, {2, 2, 0, 4}},
        {"last column", 229, 5, 0, {0, 3, 79, 5}},
        {"scrolled", 160, 0, 30, {1, 3, 10, 12}},
        {"far below the rows", 10, 1000, 0, {55, 0, 10, 10}},
        {"above the content", 10, -1, 0, {-1, 0, 10, 17}},
        {"right of every column", 230, 5, 0, {0, -1, 0, 5}},
        {"left of every column", -1, 5, 0, {0, -1, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row height of 18 is fixed here and is the same for every case.
        const fw::CellHit hit = fw::HitTest(c.x, c.y, c.scrollY, 18, lefts, widths);
        EXPECT_EQ(hit.row, c.expected.row);
        EXPECT_EQ(hit.column, c.expected.column);
        EXPECT_EQ(hit.x, c.expected.x);
        EXPECT_EQ(hit.y, c.expected.y);
    }
}

TEST(ListboxGeometryTest, ZeroWidthColumnIsNeverHit) {
    const std::vector<fw::Int32> lefts = {0, 50, 50};
    const std::vector<fw::Int32> widths = {50, 0, 50};
    // Sweeps every x from outside the left edge to past the right edge. Only the boundary at 50,
    // shared by columns 1 and 2, could ever land on the empty column.
    for (fw::Int32 x = -10; x < 120; ++x) {
        EXPECT_NE(fw::HitTest(x, 3, 0, 18, lefts, widths).column, 1) << "x = " << x;
    }
}

// A point in a row's upper half drops before that row, and a point in its lower half drops after
// it. With height 18, y 8 is still row 0's upper half, and y 9 already gives 1. With odd height
// 17, the split falls between 8 and 9 as well. Results are held to 0..rowCount. A row height of 0
// puts the drop at the end.
TEST(ListboxGeometryTest, DropIndexIsTheRowWhoseUpperHalfHoldsThePoint) {
    struct Case {
        const char* name;
        fw::Int32 y, scrollY, rowHeight, rowCount;
        fw::Int32 index;
    };
    const std::vector<Case> cases = {
        {"top of row 0", 0, 0, 18, 3, 0},
        {"end of the upper half of row 0", 8, 0, 18, 3, 0},
        {"lower half of row 0", 9, 0, 18, 3, 1},
        {"upper half of row 1", 26, 0, 18, 3, 1},
        {"lower half of row 1", 27, 0, 18, 3, 2},
        {"lower half of the last row", 53, 0, 18, 3, 3},
        {"below the last row", 500, 0, 18, 3, 3},
        {"above the content", -20, 0, 18, 3, 0},
        {"scrolled by a row", 0, 18, 18, 3, 1},
        {"odd row height, before the middle", 8, 0, 17, 3, 0},
        {"odd row height, after the middle", 9, 0, 17, 3, 1},
        {"empty list", 40, 0, 18, 0, 0},
        {"no row height", 40, 0, 0, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fw::DropIndexAt(c.y, c.scrollY, c.rowHeight, c.rowCount), c.index);
    }
}

// A viewport 200 wide and 100 high with a band of 16 along each edge.
TEST(ListboxGeometryTest, ADragScrollsOnlyInTheBandsAlongTheTopAndBottomEdges) {
    struct Case {
        const char* name;
        fw::Int32 x, y;
        fw::Int32 direction;
    };
    const std::vector<Case> cases = {
        {"top edge", 50, 0, -1},
        {"last line of the top band", 50, 15, -1},
        {"first line below the top band", 50, 16, 0},
        {"middle", 50, 50, 0},
        {"last line above the bottom band", 50, 83, 0},
        {"first line of the bottom band", 50, 84, 1},
        {"bottom edge", 50, 99, 1},
        {"left edge in the bottom band", 0, 90, 1},
        {"right edge in the top band", 199, 5, -1},
        // Outside the list a drag is given up when let go, so it scrolls nothing either.
        {"just above the viewport", 50, -1, 0},
        {"just below the viewport", 50, 100, 0},
        {"left of the viewport, at the top", -1, 5, 0},
        {"right of the viewport, at the bottom", 200, 95, 0},
    };
    // The band of 16 makes y 0..15 scroll up and y 84..99 scroll down, that is 100 - 16 onward. A
    // point outside the 200 by 100 viewport gives 0 whatever its band.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fw::DragScrollDirection(c.x, c.y, 200, 100, 16), c.direction);
    }
    // A view lower than both bands together scrolls up in its upper part.
    EXPECT_EQ(fw::DragScrollDirection(50, 10, 200, 20, 16), -1);
    // Here y 10 lies in both overlapping bands and the top one wins. y 19 is past the top band's
    // 16 lines, so only the bottom band holds it.
    EXPECT_EQ(fw::DragScrollDirection(50, 19, 200, 20, 16), 1);
}

}  // namespace
