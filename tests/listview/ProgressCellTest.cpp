/*
 * Tests the progress cell by painting it into a recording graphics object that logs each drawing
 * call, and once inside the main window's list. BarThenFrame is the shared check. It requires
 * every paint to be exactly one bar fill followed by one frame outline, both inset by 3 pixels,
 * and returns the bar's width so each case can compare it. The paint cases vary value, max and
 * cell size. The value and click tests check that values are stored as given and that clicks are
 * declined, and the fixture test shows a declined click falling through to ordinary row selection.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "listview/ProgressCell.h"
#include "support/ListTestUtil.h"
#include "support/MainFixture.h"
#include "support/RecordingGraphics.h"

namespace {

constexpr fw::Color kBar = fw::RGB(0x99CCFF);
constexpr fw::Color kFrame = fw::RGB(0x888888);
// The extremes of the value type, used to push the cell's share arithmetic to its limits.
constexpr fw::Int32 kMaxInt = std::numeric_limits<fw::Int32>::max();
constexpr fw::Int32 kMinInt = std::numeric_limits<fw::Int32>::min();

// Checks that the cell drew the bar and then the frame over it, and gives the bar's width.
fw::Int32 BarThenFrame(const RecordingGraphics& g) {
    // A wrong call count is recorded as a failure, and -1 is then returned for the bar, so the
    // indexing below never runs on a short list.
    EXPECT_EQ(g.calls.size(), 2u);
    if (g.calls.size() != 2u) {
        return -1;
    }
    const auto& bar = g.calls[0];
    const auto& frame = g.calls[1];
    EXPECT_EQ(bar.op, "FillRect");
    EXPECT_EQ(bar.color, kBar);
    EXPECT_EQ(bar.x, 3);
    EXPECT_EQ(bar.y, 3);
    EXPECT_EQ(bar.height, g.Height() - 6);
    EXPECT_EQ(frame.op, "DrawRect");
    EXPECT_EQ(frame.color, kFrame);
    EXPECT_EQ(frame.x, 3);
    EXPECT_EQ(frame.y, 3);
    // The frame is the cell width less 9, so a 111-wide cell gives 102, which is also the width of
    // a full bar.
    EXPECT_EQ(frame.width, g.Width() - 9);
    EXPECT_EQ(frame.height, g.Height() - 6);
    // The frame colour is checked here because the cell does not put the caller's colour back.
    EXPECT_EQ(g.ForeColor(), kFrame) << "the colour is left at the frame's";
    return bar.width;
}

TEST(ProgressCellPaint, BarIsTheValuesShareOfTheFrame) {
    struct Case {
        const char* name;
        fw::Int32 value, max, width, height, bar;
    };
    // The bar width is the value's share of the frame, capped at the full frame. For example, 50
    // of 100 in a 111 cell is 102 * 50 / 100 = 51, a 59 cell has a 50 frame and gives 25, 3 of 12
    // in a 109 cell is 100 * 3 / 12 = 25, and 130 or 5000 of 100 stays at 102.
    const std::vector<Case> cases = {
        {"nothing done: a frame alone", 0, 100, 111, 18, 0},
        {"done: the bar fills the frame exactly", 100, 100, 111, 18, 102},
        {"half of a 111-pixel cell", 50, 100, 111, 18, 51},
        {"beyond the end: a full bar", 130, 100, 111, 18, 102},
        {"far beyond the end", 5000, 100, 111, 18, 102},
        {"half of another size", 50, 100, 59, 30, 25},
        {"a share of another max", 3, 12, 109, 18, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCell cell(c.value, c.max);
        RecordingGraphics g(c.width, c.height);
        cell.cellPaint(g, 0);
        EXPECT_EQ(BarThenFrame(g), c.bar);
    }
}

TEST(ProgressCellPaint, DrawingDependsOnNeitherRowNorSelectionState) {
    ProgressCell cell(40, 100);
    RecordingGraphics reference(111, 18);
    cell.cellPaint(reference, 0);
    // The drawing is compared against row 0 for rows 1, 7 and the out-of-range -1. Bold and a
    // white fore colour set beforehand must not change the ops, widths or colours.
    for (fw::Int32 row : {1, 7, -1}) {
        for (bool bold : {false, true}) {
            SCOPED_TRACE(row);
            RecordingGraphics g(111, 18);
            g.SetBold(bold);
            g.SetForeColor(fw::RGB(0xFFFFFF));
            cell.cellPaint(g, row);
            ASSERT_EQ(g.calls.size(), reference.calls.size());
            for (std::size_t i = 0; i < g.calls.size(); ++i) {
                EXPECT_EQ(g.calls[i].op, reference.calls[i].op);
                EXPECT_EQ(g.calls[i].width, reference.calls[i].width);
                EXPECT_EQ(g.calls[i].color, reference.calls[i].color);
            }
        }
    }
}

// Values the program never makes must still paint without faulting (the sanitizer build
// checks the arithmetic); what the bar then shows is open, the frame is not.
TEST(ProgressCellPaint, DegenerateValuesStillDrawTheFrame) {
    struct Case {
        const char* name;
        fw::Int32 value, max, width;
    };
    const std::vector<Case> cases = {
        {"max 0, value 0", 0, 0, 111},
        {"max 0, value 50", 50, 0, 111},
        {"max 0, negative value", -50, 0, 111},
        {"negative value", -50, 100, 111},
        {"negative max", 50, -100, 111},
        {"largest value", kMaxInt, 100, 111},
        {"lowest value", kMinInt, 100, 111},
        {"lowest value of max -1", kMinInt, -1, 111},
        {"cell narrower than its margins", 50, 100, 4},
        {"cell of no width", 100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCell cell(c.value, c.max);
        RecordingGraphics g(c.width, 18);
        cell.cellPaint(g, 0);
        // Only the call shape is checked here and the returned bar width is ignored, but the
        // stored value must still come back unchanged.
        BarThenFrame(g);
        EXPECT_EQ(cell.compareValue(), c.value);
    }
}

TEST(ProgressCellValue, StoresValuesUnclampedAndSortsByThem) {
    // The values 130 and the largest value are kept as they are, not cut to max.
    for (fw::Int32 v : {0, 50, 100, 130, -5, kMaxInt}) {
        SCOPED_TRACE(v);
        ProgressCell made(v, 100);
        EXPECT_EQ(made.compareValue(), v);
        EXPECT_EQ(made.value, v);
        ProgressCell set(0, 100);
        set.setValue(v);
        EXPECT_EQ(set.compareValue(), v);
        EXPECT_EQ(set.value, v);
    }
}

TEST(ProgressCellClick, NoClickIsConsumed) {
    ProgressCell cell(30, 100);
    // The positions run from left of the cell to x 110, at the top, middle and bottom rows, and
    // the value must still read 30 afterwards.
    for (fw::Int32 x : {0, 3, 50, 105, 110, -1}) {
        for (fw::Int32 y : {0, 9, 17}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_FALSE(cell.cellClick(2, 4, x, y));
        }
    }
    EXPECT_EQ(cell.compareValue(), 30);
}

class ProgressCellInList : public MainFixture {};

// A declined click goes on to the list's own handling: the row is selected as usual.
TEST_F(ProgressCellInList, ClickOnTheBarSelectsItsRow) {
    AddRows({"a.wav", "b.wav", "c.wav"});
    // Row 2 gets a value of 60 so that a bar lies under the click at x 20, yet the click selects
    // row 2 alone.
    listtest::CellAt(List(), 2, column::kProgress)->setValue(60);
    List().SetListIndex(0);

    listtest::ClickCell(List(), 2, column::kProgress, 20, 9);
    EXPECT_EQ(listtest::SelectedRows(List()), std::vector<fw::Int32>{2});
    EXPECT_EQ(Status(), "1 / 3 선택됨");

    // A control-click on another row's bar adds that row to the selection, just as on any other
    // column.
    listtest::ClickCell(List(), 1, column::kProgress, 100, 2, Qt::ControlModifier);
    EXPECT_EQ(listtest::SelectedRows(List()), (std::vector<fw::Int32>{1, 2}));
    EXPECT_EQ(Status(), "2 / 3 선택됨");

    // Neither click changed the cell's value or the number of rows.
    EXPECT_EQ(listtest::CellAt(List(), 2, column::kProgress)->getValue(), 60);
    EXPECT_EQ(List().ListCount(), 3);
}

}  // namespace
