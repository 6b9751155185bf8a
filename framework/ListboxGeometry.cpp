/*
 * Maps between a point in a list's viewport and its rows and columns, for rows of one fixed height
 * scrolled vertically. Each function turns a viewport point into content coordinates by adding the
 * scroll offset. It then divides by the row height with FloorDiv, so points above the content give
 * negative rows rather than row 0. A row height or viewport height of zero or less yields an empty
 * or fallback result instead of a division.
 */
#include "framework/ListboxGeometry.h"

#include <algorithm>

namespace fw {

namespace {

// Floor division, so that a point above the content's top counts as row -1, not 0.
Int32 FloorDiv(Int32 a, Int32 b) {
    const Int32 q = a / b;
    // Truncating division rounds toward zero, so it is stepped down one when there is a remainder
    // and the signs differ. Example: FloorDiv(-1, 20) gives q = 0 with remainder -1, so it returns
    // -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

RowRange VisibleRows(Int32 scrollY, Int32 viewportHeight, Int32 rowHeight) {
    if (rowHeight <= 0 || viewportHeight <= 0) {
        return {};
    }
    const Int32 first = std::max(FloorDiv(scrollY, rowHeight), 0);
    // The last pixel row of the viewport decides the last row. Example: scrollY 30, height 50, row
    // height 20 gives first 1 and last 79 / 20 = 3.
    const Int32 last = FloorDiv(scrollY + viewportHeight - 1, rowHeight);
    return {first, last};
}

CellHit HitTest(Int32 viewportX, Int32 viewportY, Int32 scrollY, Int32 rowHeight,
                const std::vector<Int32>& columnLefts, const std::vector<Int32>& columnWidths) {
    CellHit hit;
    if (rowHeight <= 0) {
        return hit;
    }
    const Int32 contentY = viewportY + scrollY;
    hit.row = FloorDiv(contentY, rowHeight);
    hit.y = contentY - hit.row * rowHeight;
    for (std::size_t c = 0; c < columnLefts.size() && c < columnWidths.size(); ++c) {
        if (columnWidths[c] > 0 && viewportX >= columnLefts[c] &&
            viewportX < columnLefts[c] + columnWidths[c]) {
            hit.column = static_cast<Int32>(c);
            hit.x = viewportX - columnLefts[c];
            break;
        }
    }
    return hit;
}

Int32 DropIndexAt(Int32 viewportY, Int32 scrollY, Int32 rowHeight, Int32 rowCount) {
    if (rowHeight <= 0) {
        return rowCount;
    }
    const Int32 contentY = viewportY + scrollY;
    // Adding half a row rounds to the nearest row boundary. Example: row height 20 and contentY 29
    // give 39 / 20 = 1 (before row 1), while 31 gives 41 / 20 = 2.
    const Int32 index = FloorDiv(contentY + rowHeight / 2, rowHeight);
    return std::clamp(index, 0, rowCount);
}

Int32 DragScrollDirection(Int32 viewportX, Int32 viewportY, Int32 viewportWidth,
                          Int32 viewportHeight, Int32 margin) {
    if (viewportX < 0 || viewportX >= viewportWidth || viewportY < 0 ||
        viewportY >= viewportHeight) {
        return 0;
    }
    // The top band is tested first, so when margin exceeds half the height, a point in both bands
    // scrolls up.
    if (viewportY < margin) {
        return -1;
    }
    if (viewportY >= viewportHeight - margin) {
        return 1;
    }
    return 0;
}

}  // namespace fw
