/*
 * Tests the delete-button cell of the file list. The cell paints a disc and a cross at fixed
 * coordinates whatever the cell size. It removes its row only when a click lands in a narrow
 * horizontal band, and the click's return value reports whether it consumed the click. It refuses
 * to remove a row whose status is "Converting...", and it compares every pair of rows as equal
 * when sorting. MainFixture supplies the list, the row helpers, the status text and the recorded
 * messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listview/ButtonsCell.h"
#include "support/ListTestUtil.h"
#include "support/MainFixture.h"
#include "support/RecordingGraphics.h"

using listtest::ClickCell;
using listtest::ColumnTexts;
using listtest::SelectedRows;

namespace {

// The one message expected when the button of a converting row is clicked.
const std::string kRefusal = "변환중인 파일은 삭제할 수 없습니다.";

using Names = std::vector<std::string>;

class ButtonsCellTest : public MainFixture {
protected:
    Names Rows() { return ColumnTexts(List(), column::kName); }
};

TEST_F(ButtonsCellTest, PaintsAGreyDiscWithAWhiteBoldCrossAtFixedPlaces) {
    AddRows({"a.wav", "b.wav"});
    List().SetListIndex(0);
    struct Size {
        fw::Int32 width, height, row;
    };
    // Cell sizes from 5x5 to 120x40, on either row, all give the same disc at 12,3 of size 12: the
    // drawing ignores the cell's size and row.
    for (const auto& s : std::vector<Size>{{38, 18, 0}, {38, 18, 1}, {120, 40, 0}, {5, 5, 1}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " row " +
                     std::to_string(s.row));
        ButtonsCell cell;
        RecordingGraphics g(s.width, s.height);
        // A different font, size and weight set beforehand show that the cell sets arial, 9 and
        // bold itself.
        g.SetTextFont("Courier");
        g.SetTextSize(20);
        g.SetBold(false);
        cell.cellPaint(g, s.row);

        // Exactly three calls, in order: the filled disc, its outline, then the cross as text.
        ASSERT_EQ(g.calls.size(), 3u);
        const auto& disc = g.calls[0];
        EXPECT_EQ(disc.op, "FillOval");
        EXPECT_EQ(disc.color, fw::RGB(0xBBBBBB));
        EXPECT_EQ((std::vector<fw::Int32>{disc.x, disc.y, disc.width, disc.height}),
                  (std::vector<fw::Int32>{12, 3, 12, 12}));
        const auto& outline = g.calls[1];
        EXPECT_EQ(outline.op, "DrawOval");
        EXPECT_EQ(outline.color, fw::RGB(0x888888));
        EXPECT_EQ((std::vector<fw::Int32>{outline.x, outline.y, outline.width, outline.height}),
                  (std::vector<fw::Int32>{12, 3, 12, 12}));
        const auto& cross = g.calls[2];
        EXPECT_EQ(cross.op, "DrawString");
        EXPECT_EQ(cross.text, "X");
        EXPECT_EQ(cross.x, 15);
        EXPECT_EQ(cross.y, 12);
        EXPECT_EQ(cross.color, fw::RGB(0xFFFFFF));
        EXPECT_TRUE(cross.bold);
        EXPECT_EQ(cross.font, "arial");
        EXPECT_EQ(cross.size, 9);
        // Nothing is restored.
        EXPECT_EQ(g.ForeColor(), fw::RGB(0xFFFFFF));
        EXPECT_TRUE(g.Bold());
        EXPECT_EQ(g.TextFont(), "arial");
        EXPECT_EQ(g.TextSize(), 9);
    }
}

// The reacting band is x 13 to 25 at any height, one pixel right of the disc's left edge.
TEST_F(ButtonsCellTest, ClickRemovesTheRowOnlyInsideTheReactingBand) {
    struct Case {
        int x, y;
        bool removes;
    };
    // 12 and 26 lie just outside the band, and 13 and 25 on its edges; y values of 0 and 17 show
    // that the height does not matter.
    const std::vector<Case> cases = {
        {12, 9, false}, {13, 9, true}, {25, 9, true},  {26, 9, false}, {0, 9, false},
        {18, 9, true},  {13, 0, true}, {25, 17, true}, {37, 9, false}, {18, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + ", y " + std::to_string(c.y));
        List().DeleteAllRows();
        AddRows({"a.wav", "b.wav", "c.wav"});
        List().SetListIndex(0);
        ui->requests.clear();

        ClickCell(List(), 1, column::kButtons, c.x, c.y);

        if (c.removes) {
            EXPECT_EQ(Rows(), (Names{"a.wav", "c.wav"}));
            EXPECT_TRUE(SelectedRows(List()).empty()) << "the other rows lost their selection";
            // After a removal no row stays selected, and the status counts selected rows over
            // remaining rows.
            EXPECT_EQ(Status(), "0 / 2 선택됨");
        } else {
            // Not consumed: an ordinary click on the row.
            EXPECT_EQ(Rows(), (Names{"a.wav", "b.wav", "c.wav"}));
            EXPECT_EQ(SelectedRows(List()), std::vector<fw::Int32>{1});
            EXPECT_EQ(Status(), "1 / 3 선택됨");
        }
        EXPECT_TRUE(ui->Messages().empty());
    }
}

TEST_F(ButtonsCellTest, ClickAnswersWhetherItWasConsumed) {
    for (const auto& [x, consumed] : std::vector<std::pair<fw::Int32, bool>>{
             {12, false}, {13, true}, {25, true}, {26, false}, {-13, false}}) {
        SCOPED_TRACE(x);
        List().DeleteAllRows();
        AddRows({"a.wav", "b.wav"});
        // A y of 40 lies below any row and an x of -13 left of the cell; only x decides, and a
        // consumed click is the one that removed a row.
        EXPECT_EQ(List().Event_CellClick(0, column::kButtons, x, 40), consumed);
        EXPECT_EQ(List().ListCount(), consumed ? 1 : 2);
    }
}

TEST_F(ButtonsCellTest, ClickOnTheLastRowRemovesIt) {
    AddRows({"a.wav", "b.wav", "c.wav"});
    ClickCell(List(), 2, column::kButtons, 18, 9);
    EXPECT_EQ(Rows(), (Names{"a.wav", "b.wav"}));
    EXPECT_EQ(Status(), "0 / 2 선택됨");
    // The cell that repaints now lies below the rows; painting that must be harmless.
    QCoreApplication::processEvents();
    // The remaining rows are removed from the bottom up, down to an empty list.
    ClickCell(List(), 1, column::kButtons, 18, 9);
    ClickCell(List(), 0, column::kButtons, 18, 9);
    EXPECT_EQ(List().ListCount(), 0);
    EXPECT_EQ(Status(), "0 / 0 선택됨");
}

TEST_F(ButtonsCellTest, WithSeveralRowsSelectedOnlyTheClickedRowGoes) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav"});
    ClickCell(List(), 0, column::kName, 20, 9);
    ClickCell(List(), 2, column::kName, 20, 9, Qt::ControlModifier);
    ClickCell(List(), 3, column::kName, 20, 9, Qt::ControlModifier);
    // Ctrl+clicks build the selection a, c, d before the button is tried.
    ASSERT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{0, 2, 3}));

    ClickCell(List(), 2, column::kButtons, 20, 9);
    EXPECT_EQ(Rows(), (Names{"a.wav", "b.wav", "d.wav"}));
    EXPECT_TRUE(SelectedRows(List()).empty());
    EXPECT_EQ(Status(), "0 / 3 선택됨");

    // Also the button of a row that was not selected.
    ClickCell(List(), 0, column::kName, 20, 9);
    ClickCell(List(), 2, column::kName, 20, 9, Qt::ControlModifier);
    // Rows are now a, b, d, with a and d selected; row 1 is b, which is not selected, and it still
    // goes.
    ClickCell(List(), 1, column::kButtons, 20, 9);
    EXPECT_EQ(Rows(), (Names{"a.wav", "d.wav"}));
    EXPECT_EQ(Status(), "0 / 2 선택됨");
    EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ButtonsCellTest, ClickOnTheConvertingRowKeepsItAndSaysSoOnce) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav"});
    List().SetCell(1, column::kStatus, "Converting...");
    ClickCell(List(), 0, column::kName, 20, 9);
    ClickCell(List(), 3, column::kName, 20, 9, Qt::ControlModifier);

    // b's status is "Converting...", so the click removes nothing; it replaces the earlier
    // selection of a and d with b alone.
    ClickCell(List(), 1, column::kButtons, 20, 9);
    EXPECT_EQ(Rows(), (Names{"a.wav", "b.wav", "c.wav", "d.wav"}));
    EXPECT_EQ(ui->Messages(), std::vector<std::string>{kRefusal});
    EXPECT_EQ(SelectedRows(List()), std::vector<fw::Int32>{1});
    EXPECT_EQ(Status(), "1 / 4 선택됨");
    EXPECT_EQ(List().Cell(1, column::kStatus), "Converting...");
}

TEST_F(ButtonsCellTest, EveryPairComparesEqualOnTheButtonColumn) {
    AddRows({"a.wav", "b.wav", "c.wav"});
    for (const auto& [a, b] : std::vector<std::pair<fw::Int32, fw::Int32>>{{0, 1}, {2, 0}}) {
        // Preset to 5 so the check proves the handler writes 0 rather than leaving the value as it
        // was.
        fw::Int32 result = 5;
        EXPECT_TRUE(List().Event_CompareRows(a, b, column::kButtons, result));
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
