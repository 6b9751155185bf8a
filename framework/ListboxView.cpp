/*
 * Paints the rows of a Listbox that meet the viewport and turns mouse, key and file-drop input
 * into calls on that list, each made inside Dispatch. The list is held weakly, and each entry
 * point first locks it and mostly does nothing once it is gone. Row and cell positions come from
 * the ListboxGeometry helpers, using the header's section positions as column edges. Row changes
 * are batched by rowsPending_ and one queued call to ApplyPendingRows. A press may arm a drag;
 * moving past the start distance begins it and may start the auto-scroll timer; the release either
 * moves the selected rows or applies a plain click held back at the press.
 */
#include "framework/ListboxView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTimerEvent>
#include <QUrl>

#include <algorithm>

#include "framework/Dispatch.h"
#include "framework/DragItem.h"
#include "framework/FileType.h"
#include "framework/FolderItem.h"
#include "framework/Int32Math.h"
#include "framework/Listbox.h"
#include "framework/ListboxGeometry.h"
#include "framework/Mouse.h"
#include "framework/QtGraphics.h"

namespace fw {

namespace {

// The band along the top and bottom edges where a drag scrolls the view, and how often, as the
// toolkit's item views have them.
constexpr Int32 kAutoScrollMargin = 16;
// Milliseconds between auto-scroll ticks, as QBasicTimer::start takes it.
constexpr int kAutoScrollInterval = 50;

// Headings shortened by whole letters to the room that the style leaves them beside the sort
// indicator. The toolkit's own header measures that room before it knows the section's size and
// so leaves some headings too long, for the label's clip to cut through a letter.
class HeadingView : public QHeaderView {
public:
    explicit HeadingView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    // The label rect is measured with option.rect already set to this section's real rect, so the
    // elided text fits the width that is actually painted. The style is then told not to elide
    // again.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) {
            return;
        }
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
        option.text = option.fontMetrics.elidedText(option.text, Qt::ElideRight, label.width());
        option.textElideMode = Qt::ElideNone;
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }
};

}  // namespace

ListboxView::ListboxView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName("Listbox");
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The list's colours are its own, whatever the desktop's theme: cells that paint no
    // background show white, under black text.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // The header is a child of the scroll area, not of its viewport; UpdateHeader places it in the
    // top viewport margin.
    header_ = new HeadingView(this);
    header_->setModel(&headings_);
    header_->setSectionsClickable(true);
    header_->setSortIndicatorShown(false);
    header_->setHighlightSections(false);
    header_->setStretchLastSection(false);
    header_->setMinimumSectionSize(0);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header_, &QHeaderView::sectionClicked, this, [this](int section) {
        if (auto list = Owner()) {
            Dispatch([&] { list->HeadingPressed(section); });
        }
    });
    connect(header_, &QHeaderView::sectionResized, this, [this](int, int, int) {
        // ApplyColumnWidths resizes sections itself; without this guard, widths computed by the
        // program would be stored as if the user had chosen them.
        if (applyingWidths_) {
            return;
        }
        // The user's widths become shares of the width, so they follow the window's size.
        const int total = std::max(viewport()->width(), 1);
        userFractions_.clear();
        for (int c = 0; c < header_->count(); ++c) {
            userFractions_.push_back(static_cast<double>(header_->sectionSize(c)) / total);
        }
        viewport()->update();
    });
}

void ListboxView::SetOwner(const std::shared_ptr<Listbox>& owner) {
    owner_ = owner;
    ModelChanged();
}

void ListboxView::ModelChanged() {
    UpdateHeader();
    UpdateScrollRange();
    viewport()->update();
}

void ListboxView::RowsChanged() {
    // Many rows may come or go in one handler: the view hears of the first alone, and sets its
    // scroll range and repaints once the handler has returned.
    if (rowsPending_) {
        return;
    }
    rowsPending_ = true;
    viewport()->update();
    // The queued call runs once control returns to the event loop, after the handler that changed
    // the rows.
    QMetaObject::invokeMethod(
        this, [this] { ApplyPendingRows(); }, Qt::QueuedConnection);
}

void ListboxView::ApplyPendingRows() {
    // ScrollToRow also calls this, so the scroll range is current before a value is set; otherwise
    // setValue would be clamped to the old maximum.
    if (rowsPending_) {
        rowsPending_ = false;
        UpdateScrollRange();
        viewport()->update();
    }
}

void ListboxView::UpdateHeader() {
    auto list = Owner();
    if (!list) {
        return;
    }
    const int columns = list->ColumnCount();
    if (headings_.columnCount() != columns) {
        headings_.setColumnCount(columns);
        // Stored shares match columns one for one, so they are dropped when the column count
        // changes.
        userFractions_.clear();
    }
    for (int c = 0; c < columns; ++c) {
        const QString text = QString::fromStdString(list->Heading(c));
        // The heading model is written only where the text differs.
        if (headings_.headerData(c, Qt::Horizontal).toString() != text) {
            headings_.setHeaderData(c, Qt::Horizontal, text);
        }
    }
    header_->setVisible(list->HasHeading());
    header_->setSectionResizeMode(list->ColumnsResizable() ? QHeaderView::Interactive
                                                           : QHeaderView::Fixed);
    header_->setSortIndicatorShown(list->SortedColumn() >= 0);
    if (list->SortedColumn() >= 0) {
        header_->setSortIndicator(list->SortedColumn(),
                                  list->SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // A hidden header takes no height, so the viewport fills the whole area.
    const int headerHeight = list->HasHeading() ? header_->sizeHint().height() : 0;
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect vg = viewport()->geometry();
    // The header sits in the top margin just above the viewport and spans the viewport's width, so
    // section positions line up with viewport x coordinates.
    header_->setGeometry(vg.left(), vg.top() - headerHeight, vg.width(), headerHeight);
    // Widths are applied after the margins are set, because they are computed from the viewport's
    // width.
    ApplyColumnWidths();
}

void ListboxView::ApplyColumnWidths() {
    auto list = Owner();
    if (!list) {
        return;
    }
    const int width = viewport()->width();
    std::vector<Int32> widths = list->ColumnPixelWidths(width);
    // The user's shares replace the list's own widths only while their count matches. Example:
    // share 0.25 of a 600-pixel view gives 150.
    if (userFractions_.size() == widths.size()) {
        for (std::size_t c = 0; c < widths.size(); ++c) {
            widths[c] = ToInt32(userFractions_[c] * width);
        }
    }
    applyingWidths_ = true;
    for (int c = 0; c < static_cast<int>(widths.size()) && c < header_->count(); ++c) {
        header_->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    }
    applyingWidths_ = false;
}

void ListboxView::UpdateScrollRange() {
    auto list = Owner();
    if (!list) {
        return;
    }
    // The product is formed in 64 bits so a large row count times the row height cannot overflow.
    // Example: 100 rows of 20 pixels in a 500-pixel view give a maximum of 1500, and a shorter
    // list gives 0.
    const qint64 content = static_cast<qint64>(list->ListCount()) * list->DefaultRowHeight();
    const int maximum =
        static_cast<int>(std::clamp<qint64>(content - viewport()->height(), 0, INT32_MAX));
    verticalScrollBar()->setRange(0, maximum);
    // One page is the viewport's height and one step is one row.
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(list->DefaultRowHeight());
}

std::vector<Int32> ListboxView::ColumnLefts() const {
    std::vector<Int32> lefts;
    for (int c = 0; c < header_->count(); ++c) {
        lefts.push_back(header_->sectionViewportPosition(c));
    }
    return lefts;
}

std::vector<Int32> ListboxView::ColumnWidths() const {
    std::vector<Int32> widths;
    for (int c = 0; c < header_->count(); ++c) {
        // Hidden columns report width 0, which HitTest and PaintRows treat as absent.
        widths.push_back(header_->isSectionHidden(c) ? 0 : header_->sectionSize(c));
    }
    return widths;
}

QRect ListboxView::CellRect(Int32 row, Int32 column) const {
    auto list = Owner();
    if (!list || column < 0 || column >= header_->count()) {
        return {};
    }
    const int rh = list->DefaultRowHeight();
    // The y coordinate may be negative or below the viewport for rows scrolled out of view.
    const qint64 y = static_cast<qint64>(row) * rh - verticalScrollBar()->value();
    return QRect(header_->sectionViewportPosition(column), static_cast<int>(y),
                 header_->sectionSize(column), rh);
}

void ListboxView::InvalidateCell(Int32 row, Int32 column) {
    // Rows came or went in this handler: the whole view is repainted once it returns.
    if (rowsPending_) {
        return;
    }
    auto list = Owner();
    if (!list) {
        return;
    }
    const RowRange visible =
        VisibleRows(verticalScrollBar()->value(), viewport()->height(), list->DefaultRowHeight());
    // Rows outside the visible range need no repaint at all.
    if (row < visible.first || row > visible.last) {
        return;
    }
    const QRect r = CellRect(row, column);
    // An invalid column gives an empty rect, which is skipped here.
    if (r.isValid() && r.intersects(viewport()->rect())) {
        viewport()->update(r);
    }
}

void ListboxView::ScrollToRow(Int32 row) {
    auto list = Owner();
    if (!list) {
        return;
    }
    ApplyPendingRows();
    const int rh = list->DefaultRowHeight();
    // Scrolls only as far as needed to show the whole row. Example: row height 20, view 100 high,
    // value 0 and row 7: the top is 140, 160 exceeds 100, so the value becomes 60.
    const qint64 top = static_cast<qint64>(row) * rh;
    const int value = verticalScrollBar()->value();
    if (top < value) {
        verticalScrollBar()->setValue(static_cast<int>(top));
    } else if (top + rh > value + viewport()->height()) {
        verticalScrollBar()->setValue(static_cast<int>(top + rh - viewport()->height()));
    }
}

void ListboxView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    PaintRows(painter, event->rect());
}

void ListboxView::PaintRows(QPainter& painter, const QRect& exposed) {
    auto list = Owner();
    // The background is filled even with no owner, so the exposed area never shows stale pixels.
    painter.fillRect(exposed, palette().color(QPalette::Base));
    if (!list) {
        return;
    }
    const int rh = list->DefaultRowHeight();
    const int scrollY = verticalScrollBar()->value();
    // Only rows meeting the exposed rect are painted, found from its top in content coordinates.
    // Rows past ListCount are included, so cells in the empty part still get the background event.
    const RowRange rows = VisibleRows(scrollY + exposed.top(), exposed.height(), rh);
    const auto lefts = ColumnLefts();
    const auto widths = ColumnWidths();
    for (Int32 r = rows.first; r <= rows.last; ++r) {
        const int y = static_cast<int>(static_cast<qint64>(r) * rh - scrollY);
        for (std::size_t c = 0; c < lefts.size(); ++c) {
            if (widths[c] <= 0) {
                continue;
            }
            const QRect cell(lefts[c], y, widths[c], rh);
            if (cell.intersects(exposed)) {
                PaintCell(painter, *list, r, static_cast<Int32>(c), cell);
            }
        }
    }
    if (dragging_ && dropBefore_ >= 0) {
        // The drop line is 2 pixels high and straddles the top edge of row dropBefore_.
        const int y = static_cast<int>(static_cast<qint64>(dropBefore_) * rh - scrollY);
        painter.fillRect(QRect(0, y - 1, viewport()->width(), 2),
                         palette().color(QPalette::Highlight));
    }
}

void ListboxView::PaintCell(QPainter& painter, Listbox& list, Int32 row, Int32 column,
                            const QRect& rect) {
    painter.save();
    painter.setClipRect(rect);
    // Clipping and translation let the graphics object draw in cell coordinates, with the origin
    // at the cell's top-left corner.
    painter.translate(rect.topLeft());
    QtGraphics g(painter, rect.width(), rect.height());
    // Cells below the last row still receive the background event, but no selection colour and no
    // text.
    const bool exists = row < list.ListCount();
    const QColor text = palette().color(QPalette::Text);
    g.SetForeColor(RGB(static_cast<std::uint32_t>(text.rgb())));
    g.SetBold(list.Bold());
    g.SetTextFont(list.TextFont());
    g.SetTextSize(list.TextSize());
    Dispatch([&] {
        const bool handled = list.Event_CellBackgroundPaint(g, row, column);
        if (!handled && exists && list.Selected(row)) {
            painter.fillRect(QRect(0, 0, rect.width(), rect.height()),
                             palette().color(QPalette::Highlight));
        }
        if (!exists) {
            return;
        }
        // The highlighted-text colour is used only when the row is selected and the background
        // handler left the background to the view.
        const QColor defaultText = list.Selected(row) && !handled
                                       ? palette().color(QPalette::HighlightedText)
                                       : palette().color(QPalette::Text);
        // The colour and bold state are set again because the background handler may have changed
        // them.
        g.SetForeColor(RGB(static_cast<std::uint32_t>(defaultText.rgb())));
        g.SetBold(list.Bold());
        const QFontMetrics metrics(FontFor(list.TextFont(), list.TextSize(), list.Bold()));
        const Int32 x = 3;
        // Centres the text vertically. Example: a cell 20 high with ascent 12 and descent 3 gets a
        // baseline of (20 + 12 - 3) / 2 = 14.
        const Int32 baseline = (rect.height() + metrics.ascent() - metrics.descent()) / 2;
        // When the text handler returns true, the default text drawing is skipped.
        if (!list.Event_CellTextPaint(g, row, column, x, baseline)) {
            const QString cellText = QString::fromStdString(list.Cell(row, column));
            if (!cellText.isEmpty()) {
                // The font is read back from g, so settings the text handler changed before
                // declining still apply.
                const QFont font = FontFor(g.TextFont(), g.TextSize(), g.Bold());
                painter.setFont(font);
                const Color c = g.ForeColor();
                painter.setPen(QColor(c.Red(), c.Green(), c.Blue()));
                const QString shown =
                    QFontMetrics(font).elidedText(cellText, Qt::ElideRight, rect.width() - x - 2);
                painter.drawText(QPointF(x, baseline), shown);
            }
        }
    });
    painter.restore();
}

void ListboxView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Header geometry, column widths and the scroll range all depend on the viewport's size.
    UpdateHeader();
    UpdateScrollRange();
}

void ListboxView::scrollContentsBy(int, int) {
    // Rows are painted from the scroll value each time, so the whole viewport is repainted instead
    // of shifting pixels.
    viewport()->update();
}

void ListboxView::Press(QMouseEvent* event) {
    auto list = Owner();
    if (!list) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint vp = event->position().toPoint();
    // The list's own mouse-down gets coordinates in the whole control, including the header's
    // height; hit testing below uses viewport coordinates.
    const QPoint inControl = viewport()->mapTo(this, vp);
    // A right click, or a left click with the Meta modifier, is contextual.
    const bool contextual =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    bool claimed = false;
    {
        const QPoint global = event->globalPosition().toPoint();
        // The scope lasts only around the mouse-down dispatch.
        ContextualClickScope scope(contextual, ScreenPoint{global.x(), global.y()});
        Dispatch([&] { claimed = list->RaiseMouseDown(inControl.x(), inControl.y()); });
    }
    if (claimed) {
        return;
    }
    const CellHit hit = HitTest(vp.x(), vp.y(), verticalScrollBar()->value(),
                                list->DefaultRowHeight(), ColumnLefts(), ColumnWidths());
    const bool onRow = hit.row >= 0 && hit.row < list->ListCount();
    if (onRow && hit.column >= 0 && event->button() == Qt::LeftButton) {
        bool cellClaimed = false;
        // A cell that claims the click gets cell-relative coordinates. The press then neither
        // selects nor arms a drag, and the following double-click is ignored.
        Dispatch([&] { cellClaimed = list->Event_CellClick(hit.row, hit.column, hit.x, hit.y); });
        if (cellClaimed) {
            pressTakenByCell_ = true;
            return;
        }
    }
    if (!onRow) {
        if (event->button() == Qt::LeftButton) {
            // A left click outside every row, including below the last, is passed to the list with
            // row -1.
            Dispatch([&] { list->UserClick(-1, Listbox::ClickKind::Plain); });
        }
        return;
    }
    const auto modifiers = event->modifiers();
    // Control takes precedence over Shift when both are held.
    const auto kind = (modifiers & Qt::ControlModifier) ? Listbox::ClickKind::Toggle
                      : (modifiers & Qt::ShiftModifier) ? Listbox::ClickKind::Extend
                                                        : Listbox::ClickKind::Plain;
    if (contextual) {
        // A contextual click selects the row under the mouse unless it is part of the selection.
        if (!list->Selected(hit.row)) {
            Dispatch([&] { list->UserClick(hit.row, Listbox::ClickKind::Plain); });
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // The plain click on an already selected row of a multiple selection is held back; the release
    // applies it unless a drag begins.
    if (kind == Listbox::ClickKind::Plain && list->Selected(hit.row) && list->SelCount() > 1) {
        // Keep a multiple selection until release, so that it can be dragged.
        pendingPlainClick_ = hit.row;
    } else {
        Dispatch([&] { list->UserClick(hit.row, kind); });
    }
    // Only plain left clicks arm a drag, and only when the list allows reordering; contextual
    // clicks have already returned.
    if (kind == Listbox::ClickKind::Plain && list->EnableDragReorder()) {
        dragCandidate_ = true;
        pressPos_ = vp;
    }
}

void ListboxView::mousePressEvent(QMouseEvent* event) {
    // State from the previous gesture is cleared before each press, so a missed release leaves
    // nothing armed.
    StopAutoScroll();
    dragCandidate_ = false;
    dragging_ = false;
    pendingPlainClick_ = -1;
    pressTakenByCell_ = false;
    Press(event);
}

void ListboxView::mouseMoveEvent(QMouseEvent* event) {
    auto list = Owner();
    if (!list || !dragCandidate_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint vp = event->position().toPoint();
    // Movement below the toolkit's drag distance stays a click.
    if (!dragging_ && (vp - pressPos_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    dragging_ = true;
    // Once dragging, the held-back click is dropped so the whole selection moves.
    pendingPlainClick_ = -1;
    dragPos_ = vp;
    UpdateDropTarget();
    const QSize size = viewport()->size();
    // The timer runs only while the pointer is in an edge band; each new start restarts the step
    // at 0.
    if (DragScrollDirection(vp.x(), vp.y(), size.width(), size.height(), kAutoScrollMargin) == 0) {
        StopAutoScroll();
    } else if (!autoScroll_.isActive()) {
        autoScrollStep_ = 0;
        autoScroll_.start(kAutoScrollInterval, this);
    }
}

void ListboxView::UpdateDropTarget() {
    auto list = Owner();
    // Outside the viewport there is no drop target, so releasing there moves nothing.
    dropBefore_ = list && viewport()->rect().contains(dragPos_)
                      ? DropIndexAt(dragPos_.y(), verticalScrollBar()->value(),
                                    list->DefaultRowHeight(), list->ListCount())
                      : -1;
    viewport()->update();
}

void ListboxView::StopAutoScroll() {
    autoScroll_.stop();
    autoScrollStep_ = 0;
}

void ListboxView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != autoScroll_.timerId()) {
        // Timers other than the auto-scroll one go to the base class.
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    const QSize size = viewport()->size();
    const Int32 direction = dragging_
                                ? DragScrollDirection(dragPos_.x(), dragPos_.y(), size.width(),
                                                      size.height(), kAutoScrollMargin)
                                : 0;
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    // The step grows by one pixel each tick and is capped at a page, with a floor of 1. Example:
    // successive ticks move 1, 2, 3 pixels.
    autoScrollStep_ = std::min(autoScrollStep_ + 1, std::max(bar->pageStep(), 1));
    const qint64 wanted = static_cast<qint64>(before) + qint64{direction} * autoScrollStep_;
    bar->setValue(static_cast<int>(std::clamp<qint64>(wanted, bar->minimum(), bar->maximum())));
    // The timer stops once the bar no longer moves, at either end of the range or when direction
    // is 0.
    if (bar->value() == before) {
        StopAutoScroll();
        return;
    }
    // The rows move under a still pointer, so the drop target is recomputed.
    UpdateDropTarget();
}

void ListboxView::mouseReleaseEvent(QMouseEvent* event) {
    auto list = Owner();
    if (!list) {
        return;
    }
    StopAutoScroll();
    // Only the left button's release ends a drag.
    const bool dropped = dragging_ && event->button() == Qt::LeftButton;
    if (dropped) {
        // Let go outside the list (over another window, the desktop, another control), the
        // drag is given up and every row stays where it was.
        dragPos_ = event->position().toPoint();
        UpdateDropTarget();
    }
    if (dropped && dropBefore_ >= 0) {
        std::vector<Int32> rows;
        // Selected rows are collected in ascending order.
        for (Int32 r = 0; r < list->ListCount(); ++r) {
            if (list->Selected(r)) {
                rows.push_back(r);
            }
        }
        const Int32 before = dropBefore_;
        Dispatch([&] { list->MoveRows(rows, before); });
    } else if (pendingPlainClick_ >= 0) {
        const Int32 row = pendingPlainClick_;
        Dispatch([&] { list->UserClick(row, Listbox::ClickKind::Plain); });
    }
    // All drag state is reset whatever ended the gesture.
    dragCandidate_ = false;
    dragging_ = false;
    pendingPlainClick_ = -1;
    dropBefore_ = -1;
    viewport()->update();
}

void ListboxView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons' second presses are handled as ordinary presses.
        mousePressEvent(event);
        return;
    }
    // The first press has already selected, or been taken by a cell object; the second only
    // reports the double-click, and not on a cell object's control.
    if (pressTakenByCell_) {
        return;
    }
    if (auto list = Owner()) {
        Dispatch([&] { list->RaiseDoubleClick(); });
    }
}

void ListboxView::keyPressEvent(QKeyEvent* event) {
    auto list = Owner();
    if (!list) {
        return;
    }
    QString text = event->text();
    if (event->key() == Qt::Key_Backspace) {
        // Backspace and Delete reach the list as the control characters 8 and 127.
        text = QString(QChar(8));
    } else if (event->key() == Qt::Key_Delete) {
        text = QString(QChar(127));
    }
    bool claimed = false;
    // When the list's key handler claims the key, none of the view's navigation runs.
    Dispatch([&] { claimed = list->RaiseKeyDown(text.toStdString()); });
    if (claimed) {
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A page is as many whole rows as the view shows, as the toolkit's own lists take it.
    const Int32 page = std::max(viewport()->height() / list->DefaultRowHeight(), 1);
    switch (event->key()) {
        case Qt::Key_Up:
            Dispatch([&] { list->UserMoveSelection(-1, extend); });
            return;
        case Qt::Key_Down:
            Dispatch([&] { list->UserMoveSelection(1, extend); });
            return;
        case Qt::Key_PageUp:
            Dispatch([&] { list->UserMoveSelection(-page, extend); });
            return;
        case Qt::Key_PageDown:
            Dispatch([&] { list->UserMoveSelection(page, extend); });
            return;
        case Qt::Key_Home:
            Dispatch([&] { list->UserMoveSelectionTo(0, extend); });
            return;
        case Qt::Key_End:
            Dispatch([&] { list->UserMoveSelectionTo(list->ListCount() - 1, extend); });
            return;
        default:
            break;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        Dispatch([&] { list->UserSelectAll(); });
        return;
    }
    // Unhandled keys go to the base class, which handles its own scrolling keys.
    QAbstractScrollArea::keyPressEvent(event);
}

std::vector<std::shared_ptr<FolderItem>> ListboxView::AcceptableFiles(const QMimeData* mime) const {
    std::vector<std::shared_ptr<FolderItem>> files;
    auto list = Owner();
    if (!list || mime == nullptr || !mime->hasUrls()) {
        return files;
    }
    // The addresses as they were sent: a file's name is its bytes, and QUrl would turn one that
    // is not UTF-8 into another name. "file:" and an empty host or localhost, then the path.
    for (QByteArray line : mime->data("text/uri-list").split('\n')) {
        line = line.trimmed();
        constexpr std::string_view kScheme = "file://";
        if (!line.startsWith(kScheme.data())) {
            continue;
        }
        const qsizetype pathStart = line.indexOf('/', static_cast<qsizetype>(kScheme.size()));
        const QByteArray host = line.mid(static_cast<qsizetype>(kScheme.size()),
                                         pathStart - static_cast<qsizetype>(kScheme.size()));
        if (pathStart < 0 || !(host.isEmpty() || host.toLower() == "localhost")) {
            continue;
        }
        const auto file = std::make_shared<FolderItem>(
            QByteArray::fromPercentEncoding(line.mid(pathStart)).toStdString());
        if (file->Directory()) {
            continue;
        }
        // A file is kept once if any accepted type matches its name.
        for (const auto& typeName : list->AcceptedFileTypes()) {
            const auto type = FileTypeNamed(typeName);
            if (type && type->Matches(file->Name())) {
                files.push_back(file);
                break;
            }
        }
    }
    return files;
}

void ListboxView::AcceptDrag(QDragMoveEvent* event) {
    if (dragAcceptable_) {
        // Files are listed, never moved: a file manager must not delete what was dropped.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ListboxView::dragEnterEvent(QDragEnterEvent* event) {
    // Decided once per drag: the files are not looked up again at every move.
    dragAcceptable_ = !AcceptableFiles(event->mimeData()).empty();
    // The decision made at entry holds for every later move in the same drag.
    AcceptDrag(event);
}

void ListboxView::dragMoveEvent(QDragMoveEvent* event) {
    AcceptDrag(event);
}

void ListboxView::dropEvent(QDropEvent* event) {
    auto list = Owner();
    // The files are read again from the drop's own data, not kept from the drag's entry.
    auto files = AcceptableFiles(event->mimeData());
    if (!list || files.empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const Int32 action = 1;
    // The files are moved into the drag item, which stays alive through the dispatched drop.
    auto items = std::make_shared<DragItem>(std::move(files));
    Dispatch([&] { list->RaiseDropObject(*items, action); });
}

}  // namespace fw
