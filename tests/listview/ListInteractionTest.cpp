#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

#include "framework/ListboxGeometry.h"
#include "listview/RatingCell.h"
#include "support/ListTestUtil.h"
#include "support/MainFixture.h"

namespace {

using listtest::DragRow;
using listtest::DragRowAlong;
using listtest::SelectedRows;
using listtest::View;

class ListInteractionTest : public MainFixture {
protected:
    void DoubleClickCell(fw::Int32 row, fw::Int32 col, int x, int y) {
        listtest::DoubleClickCell(List(), row, col, x, y);
    }
};

// The second press of a double-click must not press the button of the row that moved up.
TEST_F(ListInteractionTest, DoubleClickOnADeleteButtonRemovesOneRow) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
    DoubleClickCell(1, column::kButtons, 18, 9);
    EXPECT_EQ(listtest::ColumnTexts(List(), column::kName),
              (std::vector<std::string>{"a.wav", "c.wav", "d.wav", "e.wav"}));
    EXPECT_EQ(Status(), "0 / 4 선택됨");
}

// A rating cell that counts the clicks it is given.
class CountingRatingCell : public RatingCell {
public:
    CountingRatingCell() : RatingCell(1, 3) {}
    bool cellClick(fw::Int32 row, fw::Int32 column, fw::Int32 x, fw::Int32 y) override {
        ++clicks;
        return RatingCell::cellClick(row, column, x, y);
    }
    int clicks = 0;
};

TEST_F(ListInteractionTest, DoubleClickOnAStarSetsTheRatingOnce) {
    AddRows({"a.wav", "b.wav"});
    // A second click on the same star would set the same rating: count the clicks instead.
    auto cell = std::make_shared<CountingRatingCell>();
    List().SetCellTag(0, column::kRating, fw::Variant(std::static_pointer_cast<fw::Object>(cell)));
    DoubleClickCell(0, column::kRating, 35, 9);
    EXPECT_EQ(cell->clicks, 1);
    EXPECT_EQ(cell->getValue(), 3);
    EXPECT_TRUE(SelectedRows(List()).empty());
}

TEST_F(ListInteractionTest, DoubleClickOnTextReportsTheDoubleClickWithTheRowSelected) {
    AddRows({"a.wav", "b.wav"});
    int doubleClicks = 0;
    fw::Int32 selectedThen = -2;
    List().Connect("DoubleClick", "(  )", std::function<void(fw::Listbox&)>([&](fw::Listbox& l) {
                       ++doubleClicks;
                       selectedThen = l.ListIndex();
                   }));
    DoubleClickCell(1, column::kName, 10, 9);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(selectedThen, 1);
}

TEST_F(ListInteractionTest, ShiftArrowGrowsTheSelectionRowByRow) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
    listtest::ClickCell(List(), 1, column::kName, 10, 9);
    auto* view = View(List());
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{1, 2, 3}));
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{1, 2}));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{3}));
    EXPECT_EQ(Status(), "1 / 5 선택됨");
}

// Rows added in one go set the scroll range once, afterwards; it must still come out right.
TEST_F(ListInteractionTest, ScrollRangeFollowsTheRowsOnceTheHandlerReturns) {
    for (int i = 0; i < 200; ++i) {
        window->AddAudioRow(std::make_shared<fw::FolderItem>("/m/" + std::to_string(i) + ".wav"));
    }
    QCoreApplication::processEvents();
    auto* view = View(List());
    const int rowsHeight = 200 * List().DefaultRowHeight();
    EXPECT_EQ(view->verticalScrollBar()->maximum(), rowsHeight - view->viewport()->height());
    for (fw::Int32 i = 199; i >= 10; --i) {
        List().RemoveRow(i);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->maximum(),
              std::max(0, 10 * List().DefaultRowHeight() - view->viewport()->height()));
}

// Records the parts of the list's viewport that are painted.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Rows that come or go in one handler tell the view once; what it then repaints must still be
// all that changed, and a cell written later is repainted on its own, where it can be seen.
TEST_F(ListInteractionTest, ViewRepaintsWhatRowsAndCellsChanged) {
    auto* view = View(List());
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    PaintRecorder recorder(view->viewport());
    AddRows({"a.wav", "b.wav", "c.wav"});
    QCoreApplication::processEvents();
    const QRect rows(0, 0, view->viewport()->width(), 3 * List().DefaultRowHeight());
    EXPECT_TRUE(recorder.painted.contains(rows)) << "rows added";

    recorder.painted = QRegion();
    List().SetCell(1, column::kStatus, "Complete");
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(view->CellRect(1, 7))) << "a cell written";
    EXPECT_FALSE(recorder.painted.contains(view->CellRect(0, 0))) << "only that cell";

    recorder.painted = QRegion();
    List().RemoveRow(2);
    List().RemoveRow(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(rows)) << "rows removed";
    EXPECT_EQ(listtest::ColumnTexts(List(), column::kName), (std::vector<std::string>{"b.wav"}));

    // Rows added, and a cell of an earlier row written, in one handler.
    recorder.painted = QRegion();
    List().AddRow("d.wav");
    List().SetCell(0, column::kStatus, "Failed");
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(view->CellRect(0, 7))) << "a cell with rows pending";

    // A paint that comes while rows are pending, and a cell written after it, before the view
    // has caught up with the rows.
    List().AddRow("e.wav");
    view->viewport()->repaint();
    recorder.painted = QRegion();
    List().SetCell(0, column::kStatus, "Complete");
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.contains(view->CellRect(0, 7))) << "a cell after a paint";
}

TEST_F(ListInteractionTest, DraggingARowDropsItAtTheNearestRowBoundary) {
    struct Case {
        const char* what;
        fw::Int32 row;
        std::function<QPoint(fw::ListboxView&)> to;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"b into the lower half of d",
         1,
         [](fw::ListboxView& v) { return v.CellRect(3, 0).bottomLeft() + QPoint(10, -2); },
         {"a.wav", "c.wav", "d.wav", "b.wav", "e.wav"}},
        {"d into the upper half of b",
         3,
         [](fw::ListboxView& v) { return v.CellRect(1, 0).topLeft() + QPoint(10, 2); },
         {"a.wav", "d.wav", "b.wav", "c.wav", "e.wav"}},
        {"b below the last row",
         1,
         [](fw::ListboxView& v) { return v.CellRect(4, 0).bottomLeft() + QPoint(10, 8); },
         {"a.wav", "c.wav", "d.wav", "e.wav", "b.wav"}},
        {"e to the top",
         4,
         [](fw::ListboxView&) { return QPoint(10, 1); },
         {"e.wav", "a.wav", "b.wav", "c.wav", "d.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List().DeleteAllRows();
        AddRows({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
        DragRow(List(), c.row, c.to(*View(List())));
        EXPECT_EQ(listtest::ColumnTexts(List(), column::kName), c.order);
        // The moved row goes on being the selected one.
        const auto at = std::find(c.order.begin(), c.order.end(),
                                  List().Cell(List().ListIndex(), column::kName));
        EXPECT_EQ(List().SelCount(), 1);
        EXPECT_EQ(*at, std::string(1, static_cast<char>('a' + c.row)) + ".wav");
    }
}

// Pressing on a row of a multiple selection keeps the selection until release, so that all of it
// can be dragged; a press and release without a drag then selects that row alone.
TEST_F(ListInteractionTest, AMultipleSelectionIsDraggedWhole) {
    AddRows({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
    listtest::ClickCell(List(), 1, column::kName, 10, 9);
    listtest::ClickCell(List(), 2, column::kName, 10, 9, Qt::ShiftModifier);
    ASSERT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{1, 2}));
    DragRow(List(), 2, QPoint(10, 1));
    EXPECT_EQ(listtest::ColumnTexts(List(), column::kName),
              (std::vector<std::string>{"b.wav", "c.wav", "a.wav", "d.wav", "e.wav"}));
    EXPECT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{0, 1}));
    EXPECT_EQ(Status(), "2 / 5 선택됨");

    listtest::ClickCell(List(), 1, column::kName, 10, 9);
    EXPECT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{1}));
    EXPECT_EQ(listtest::ColumnTexts(List(), column::kName),
              (std::vector<std::string>{"b.wav", "c.wav", "a.wav", "d.wav", "e.wav"}));
    EXPECT_EQ(Status(), "1 / 5 선택됨");
}

// A file manager offers to move what it drags; the list only lists files and must not let
// the source be deleted.
TEST_F(ListInteractionTest, DropsAreTakenAsCopies) {
    auto file = MakeFile("song.wav");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file->NativePath()))});
    auto* viewport = View(List())->viewport();
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(List().ListCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(file->NativePath())));
}

// Where a widget's centre lies in the list's viewport.
QPoint CentreOf(QWidget* widget, fw::Listbox& list) {
    return View(list)->viewport()->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
}

// A row let go anywhere but over the list's rows stays where it was, even after the drag passed
// over other rows, and the selection with it; also where the release is the first the list hears
// of the pointer's new place.
TEST_F(ListInteractionTest, ARowLetGoOutsideTheListStaysWhereItWas) {
    const std::vector<std::string> names = {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"};
    struct Case {
        const char* what;
        std::function<QPoint()> to;
    };
    auto* view = View(List());
    const std::vector<Case> cases = {
        {"the status strip", [&] { return CentreOf(window->StatusBar().Widget(), List()); }},
        {"the toolbar", [&] { return CentreOf(window->Toolbar(), List()); }},
        {"the list's headings", [&] { return CentreOf(view->Header(), List()); }},
        {"the scroll bar's place",
         [&] { return QPoint(view->viewport()->width() + 2, view->viewport()->height() / 2); }},
        {"another window, beyond the right edge",
         [&] {
             return view->viewport()->mapFromGlobal(
                 window->Widget()->mapToGlobal(QPoint(window->Widget()->width() + 40, 30)));
         }},
        {"the desktop, far below", [] { return QPoint(20, 5000); }},
    };
    for (const auto& c : cases) {
        for (const bool movedThere : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (movedThere ? "" : ", let go without a move"));
            List().DeleteAllRows();
            AddRows({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"});
            listtest::ClickCell(List(), 1, column::kName, 10, 9);
            const QPoint to = c.to();
            ASSERT_FALSE(view->viewport()->rect().contains(to));
            // Over row d first, where the rows would go, then out.
            const QPoint overD = view->CellRect(3, 0).center();
            if (movedThere) {
                DragRowAlong(List(), 1, {overD, to});
            } else {
                DragRowAlong(List(), 1, {overD}, to);
            }
            EXPECT_EQ(listtest::ColumnTexts(List(), column::kName), names);
            EXPECT_EQ(SelectedRows(List()), (std::vector<fw::Int32>{1}));
            EXPECT_EQ(Status(), "1 / 5 선택됨");
        }
    }
}

// Rows enough for many pages.
class LongListTest : public ListInteractionTest {
protected:
    void SetUp() override {
        ListInteractionTest::SetUp();
        for (int i = 0; i < kRows; ++i) {
            window->AddAudioRow(
                std::make_shared<fw::FolderItem>("/m/" + std::to_string(i) + ".wav"));
        }
        QCoreApplication::processEvents();
        ASSERT_GT(kRows * List().DefaultRowHeight(), 10 * View(List())->viewport()->height());
    }
    QScrollBar* Bar() { return View(List())->verticalScrollBar(); }
    std::string Name(fw::Int32 row) { return List().Cell(row, column::kName); }
    // Whether the row lies wholly in the view.
    bool InView(fw::Int32 row) {
        auto* view = View(List());
        return view->viewport()->rect().contains(view->CellRect(row, column::kName));
    }

    static constexpr int kRows = 620;
};

// A drag held in the band along the bottom edge scrolls the list, so a row goes further than the
// page it started on; held in the middle it scrolls nothing, and once let go nothing scrolls.
// Along the top edge it scrolls back up until the top.
TEST_F(LongListTest, ADragHeldAtTheListsEdgeScrollsIt) {
    auto* view = View(List());
    auto* viewport = view->viewport();
    const int height = viewport->height();
    const QPoint middle(40, height / 2);
    // Near enough to the edge to scroll, far enough for the line under it to show whole.
    const QPoint bottomBand(40, height - 10);
    const QPoint topBand(40, 4);

    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, view->CellRect(0, 0).center());
    QTest::mouseMove(viewport, middle);
    QTest::qWait(300);
    EXPECT_EQ(Bar()->value(), 0) << "held in the middle";
    std::vector<int> values = {Bar()->value()};
    auto recording = std::make_unique<QObject>();
    QObject::connect(Bar(), &QScrollBar::valueChanged, recording.get(),
                     [&](int value) { values.push_back(value); });
    QTest::mouseMove(viewport, bottomBand);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Bar()->value() > height; }, 20000));
    // Held there, it goes faster at every step, so that a long list is crossed in a few seconds.
    for (std::size_t i = 2; i < values.size(); ++i) {
        EXPECT_GT(values[i] - values[i - 1], values[i - 1] - values[i - 2]) << "step " << i;
    }
    recording.reset();
    {
        // The line that shows where the row would go keeps to the pointer as the rows pass.
        const int y =
            fw::DropIndexAt(bottomBand.y(), Bar()->value(), List().DefaultRowHeight(), kRows) *
                List().DefaultRowHeight() -
            Bar()->value();
        const QImage shot = viewport->grab().toImage();
        const QRgb line = view->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
        EXPECT_EQ(listtest::PixelAt(shot, 40, y), line);
        EXPECT_EQ(listtest::PixelAt(shot, 40, y - 1), line);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, bottomBand);
    QCoreApplication::processEvents();
    const int scrolled = Bar()->value();
    const fw::Int32 before =
        fw::DropIndexAt(bottomBand.y(), scrolled, List().DefaultRowHeight(), kRows);
    EXPECT_GT(before, height / List().DefaultRowHeight());
    EXPECT_EQ(Name(before - 1), "0.wav") << "the first row, moved down past the first page";
    EXPECT_EQ(List().ListIndex(), before - 1);
    QTest::qWait(200);
    EXPECT_EQ(Bar()->value(), scrolled) << "after the row was let go";

    // Back up from a row in the view to the top edge; the row goes first.
    const fw::Int32 row = before - 2;
    const std::string name = Name(row);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, view->CellRect(row, 0).center());
    QTest::mouseMove(viewport, middle);
    QTest::mouseMove(viewport, topBand);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Bar()->value() == 0; }, 20000));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, topBand);
    QCoreApplication::processEvents();
    EXPECT_EQ(Name(0), name);
    EXPECT_EQ(Name(1), "1.wav");
}

// The keys that cross a long list move the selection, Shift extending it from its anchor, bring
// the row they went to into view, and tell the list's handler once per key.
TEST_F(LongListTest, HomeEndAndThePageKeysMoveTheSelectionAndTheView) {
    const fw::Int32 last = kRows - 1;
    int changes = 0;
    List().Connect("Change", "(  )", std::function<void(fw::Listbox&)>([&](fw::Listbox&) {
                       ++changes;
                       window->PrintStatus();
                   }));
    auto* view = View(List());
    const fw::Int32 page = view->viewport()->height() / List().DefaultRowHeight();
    ASSERT_GT(page, 2);
    struct Step {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        fw::Int32 first, last;  // the selected rows
        fw::Int32 shown;        // the row brought into view
        int changes;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const std::vector<Step> steps = {
        {"End", Qt::Key_End, none, last, last, last, 1},
        {"Home", Qt::Key_Home, none, 0, 0, 0, 1},
        {"Home at the top", Qt::Key_Home, none, 0, 0, 0, 0},
        {"Page Up at the top", Qt::Key_PageUp, none, 0, 0, 0, 0},
        {"Page Down", Qt::Key_PageDown, none, page, page, page, 1},
        {"Shift+Page Down", Qt::Key_PageDown, shift, page, 2 * page, 2 * page, 1},
        {"Shift+Page Up back", Qt::Key_PageUp, shift, page, page, page, 1},
        {"Shift+Page Up past the anchor", Qt::Key_PageUp, shift, 0, page, 0, 1},
        {"Ctrl+End", Qt::Key_End, ctrl, last, last, last, 1},
        {"Shift+Page Up from the end", Qt::Key_PageUp, shift, last - page, last, last - page, 1},
        {"Shift+Home", Qt::Key_Home, shift, 0, last, 0, 1},
        {"End", Qt::Key_End, none, last, last, last, 1},
        {"Page Down at the end", Qt::Key_PageDown, none, last, last, last, 0},
        {"Ctrl+Home", Qt::Key_Home, ctrl, 0, 0, 0, 1},
        {"Ctrl+Shift+End", Qt::Key_End, ctrl | shift, 0, last, last, 1},
        {"the keypad's Home", Qt::Key_Home, Qt::KeypadModifier, 0, 0, 0, 1},
        {"the keypad's Page Down", Qt::Key_PageDown, Qt::KeypadModifier, page, page, page, 1},
    };
    listtest::ClickCell(List(), 3, column::kName, 10, 9);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        changes = 0;
        QTest::keyClick(view, s.key, s.modifiers);
        QCoreApplication::processEvents();
        const auto selected = SelectedRows(List());
        ASSERT_FALSE(selected.empty());
        EXPECT_EQ(selected.front(), s.first);
        EXPECT_EQ(selected.back(), s.last);
        EXPECT_EQ(List().SelCount(), s.last - s.first + 1);
        EXPECT_TRUE(InView(s.shown));
        EXPECT_EQ(changes, s.changes);
        EXPECT_EQ(Status(), std::to_string(s.last - s.first + 1) + " / 620 선택됨");
    }
}

// Shift goes on from the row where the selection began, after that row was dragged elsewhere or
// sorted into another place, and the keys from the row they last went to.
TEST_F(ListInteractionTest, ShiftExtendsFromTheAnchorWhereverItsRowWent) {
    AddRows({"c.wav", "a.wav", "e.wav", "b.wav", "d.wav"});
    auto* view = View(List());
    auto names = [&] { return listtest::ColumnTexts(List(), column::kName); };
    using Names = std::vector<std::string>;
    using Rows = std::vector<fw::Int32>;

    // Begun on e, extended up to a, the two dragged to the end.
    listtest::ClickCell(List(), 2, column::kName, 10, 9);
    listtest::ClickCell(List(), 1, column::kName, 10, 9, Qt::ShiftModifier);
    DragRow(List(), 1, view->CellRect(4, 0).bottomLeft() + QPoint(10, -2));
    ASSERT_EQ(names(), (Names{"c.wav", "b.wav", "d.wav", "a.wav", "e.wav"}));
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(List()), (Rows{2, 3, 4})) << "from e, the keys from a";

    // Begun on d, extended up to c, then sorted by name.
    listtest::ClickCell(List(), 2, column::kName, 10, 9);
    listtest::ClickCell(List(), 0, column::kName, 10, 9, Qt::ShiftModifier);
    listtest::ClickHeading(List(), column::kName);
    ASSERT_EQ(names(), (Names{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(List()), (Rows{3})) << "from d, the keys from c";
    QTest::keyClick(view, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(List()), (Rows{3, 4}));
}

}  // namespace
