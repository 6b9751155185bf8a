/*
 * Tests sorting the file list by its rating and progress columns through heading clicks, ascending
 * then descending. It also checks that reordering, whether by sorting or MoveRows, carries each
 * row's cell objects and number along. A snapshot keyed by file name records the shared cell
 * pointers and number of every row before a reorder. ExpectRowsKept then finds each row by name
 * and demands the very same objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/ListTestUtil.h"
#include "support/MainFixture.h"

using listtest::CellAt;
using listtest::ClickHeading;
using listtest::ColumnTexts;

namespace {

using Names = std::vector<std::string>;

class CellSortingTest : public MainFixture {
protected:
    struct RowCells {
        std::shared_ptr<CustomListboxCell> rating, progress, buttons;
        std::string number;
    };

    // What every row holds, by file name, so that it can be found again after a reorder.
    std::map<std::string, RowCells> Snapshot() {
        std::map<std::string, RowCells> out;
        for (fw::Int32 r = 0; r < List().ListCount(); ++r) {
            out[List().Cell(r, column::kName)] = {
                CellAt(List(), r, column::kRating), CellAt(List(), r, column::kProgress),
                CellAt(List(), r, column::kButtons), List().Cell(r, column::kNumber)};
        }
        return out;
    }
    void ExpectRowsKept(const std::map<std::string, RowCells>& before) {
        ASSERT_EQ(static_cast<std::size_t>(List().ListCount()), before.size());
        for (fw::Int32 r = 0; r < List().ListCount(); ++r) {
            const std::string name = List().Cell(r, column::kName);
            SCOPED_TRACE(name);
            const auto& cells = before.at(name);
            // Pointer equality: the same cell object must move with the row, not a new one with an
            // equal value.
            EXPECT_EQ(CellAt(List(), r, column::kRating), cells.rating);
            EXPECT_EQ(CellAt(List(), r, column::kProgress), cells.progress);
            EXPECT_EQ(CellAt(List(), r, column::kButtons), cells.buttons);
            // The number column is not renumbered either; it travels with its row.
            EXPECT_EQ(List().Cell(r, column::kNumber), cells.number);
        }
    }
    void SetValues(fw::Int32 column, const std::vector<fw::Int32>& values) {
        for (std::size_t r = 0; r < values.size(); ++r) {
            CellAt(List(), static_cast<fw::Int32>(r), column)->setValue(values[r]);
        }
    }
    Names Order() { return ColumnTexts(List(), column::kName); }
};

TEST_F(CellSortingTest, HeadingClicksSortByRatingThenReverse) {
    AddRows({"a.wav", "b.wav", "c.wav"});
    SetValues(column::kRating, {3, 1, 2});
    const auto before = Snapshot();

    ClickHeading(List(), column::kRating);
    // Ratings 3, 1, 2 sort ascending as b(1), c(2), a(3); the second click reverses that order.
    EXPECT_EQ(Order(), (Names{"b.wav", "c.wav", "a.wav"}));
    ExpectRowsKept(before);

    ClickHeading(List(), column::kRating);
    EXPECT_EQ(Order(), (Names{"a.wav", "c.wav", "b.wav"}));
    ExpectRowsKept(before);
}

// A progress above the maximum sorts above a finished row: keys are compared uncapped.
TEST_F(CellSortingTest, HeadingClicksSortByProgressThenReverse) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav"});
    SetValues(column::kProgress, {50, 130, 0, 100});
    const auto before = Snapshot();

    ClickHeading(List(), column::kProgress);
    // Values 0, 50, 100, 130 give c, a, d, b; b's 130 stays above d's finished 100.
    EXPECT_EQ(Order(), (Names{"c.wav", "a.wav", "d.wav", "b.wav"}));
    ExpectRowsKept(before);

    ClickHeading(List(), column::kProgress);
    EXPECT_EQ(Order(), (Names{"b.wav", "d.wav", "a.wav", "c.wav"}));
    ExpectRowsKept(before);
}

TEST_F(CellSortingTest, EqualRatingsCompareEqualAndUnequalByTheirDifference) {
    AddRows({"a.wav", "b.wav", "c.wav"});
    SetValues(column::kRating, {3, 1, 1});
    struct Case {
        fw::Int32 row1, row2, result;
    };
    // The result is row1's rating minus row2's: 3 - 1 = 2, 1 - 3 = -2, and 1 - 1 = 0.
    for (const auto& c : std::vector<Case>{{0, 1, 2}, {1, 0, -2}, {1, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.row1) + " vs " + std::to_string(c.row2));
        fw::Int32 result = 99;
        EXPECT_TRUE(List().Event_CompareRows(c.row1, c.row2, column::kRating, result));
        EXPECT_EQ(result, c.result);
    }
    ClickHeading(List(), column::kRating);
    EXPECT_EQ(Order().back(), "a.wav");
}

TEST_F(CellSortingTest, MovedRowsTakeTheirCellsAlong) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav"});
    SetValues(column::kRating, {1, 2, 3, 1});
    SetValues(column::kProgress, {10, 20, 30, 40});
    const auto before = Snapshot();

    // Rows a and c move to before index 4, the end, giving b, d, a, c; then row 3, which is c,
    // moves to the top.
    List().MoveRows({0, 2}, 4);
    EXPECT_EQ(Order(), (Names{"b.wav", "d.wav", "a.wav", "c.wav"}));
    ExpectRowsKept(before);

    List().MoveRows({3}, 0);
    EXPECT_EQ(Order(), (Names{"c.wav", "b.wav", "d.wav", "a.wav"}));
    ExpectRowsKept(before);
    // c now leads with rating 3 and progress 30, the values set for it before both moves.
    EXPECT_EQ(CellAt(List(), 0, column::kRating)->getValue(), 3);
    EXPECT_EQ(CellAt(List(), 0, column::kProgress)->compareValue(), 30);
}

}  // namespace
