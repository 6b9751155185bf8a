/*
 * Holds a list control's rows, selection, columns and sorting, and tells the widget, when one
 * exists, what to redraw. Rows live in a RowStore of Row records, each with its cells and a
 * selected flag. The selection is kept as a count, a first selected row that may be marked unknown
 * and rescanned on demand, an anchor for extended selections and a cursor for keys. Sorting builds
 * an index order with a stable merge sort and then moves the rows once, and row moves and removals
 * carry the anchor and cursor along. The constructor declares the events that the Raise methods
 * fire by name.
 */
#include "framework/Listbox.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "framework/DragItem.h"
#include "framework/FileType.h"
#include "framework/Int32Math.h"
#include "framework/ListboxView.h"
#include "framework/Strings.h"

namespace fw {

namespace {

// A stable merge sort that stays within its bounds whatever the comparison answers: the rows'
// order comes from program handlers, which need not be consistent.
template <class Less>
void MergeSort(std::vector<Int32>& items, Less less) {
    // Each pass merges runs of `width` from items into buffer, and the swap makes buffer the
    // source of the next pass; every slot is rewritten on each pass, so the stale contents left in
    // buffer do no harm. Five items take passes of width 1, 2 and 4.
    std::vector<Int32> buffer(items.size());
    // Lists of zero or one item skip the loop and stay as they are.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, items.size());
            const std::size_t hi = std::min(lo + 2 * width, items.size());
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                // Take from the right only when it is strictly smaller: equal rows keep order.
                buffer[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
            }
            while (i < mid) {
                buffer[k++] = items[i++];
            }
            while (j < hi) {
                buffer[k++] = items[j++];
            }
        }
        // After the last pass the sorted order is in items, because the swap, not a copy, ends
        // each pass.
        items.swap(buffer);
    }
}

}  // namespace

// The events are declared under their names, and the Raise methods below must use the same names
// and signatures.
Listbox::Listbox() {
    DeclareEvent<void(Listbox&)>("Open", "(  )");
    DeclareEvent<void(Listbox&, DragItem&, Int32)>("DropObject", "( DragItem, Int32 )");
    DeclareEvent<void(Listbox&)>("DoubleClick", "(  )");
    DeclareEvent<bool(Listbox&, Int32, Int32)>("MouseDown", "( Int32, Int32 ) as Boolean");
    DeclareEvent<bool(Listbox&, const std::string&)>("KeyDown", "( String ) as Boolean");
    DeclareEvent<void(Listbox&)>("Change", "(  )");
    // headings_ and widthSpecs_ always have one entry per column; Heading and ColumnPixelWidths
    // index them after checking only against columnCount_, which starts at 1.
    headings_.resize(1);
    widthSpecs_.resize(1);
}

Listbox::~Listbox() = default;

// The view keeps a shared pointer to this Listbox as its owner, so it can reach the model and
// raise its events.
QWidget* Listbox::CreateWidget(QWidget* parent) {
    auto* view = new ListboxView(parent);
    view->SetOwner(std::static_pointer_cast<Listbox>(shared_from_this()));
    return view;
}

// Every notifier is a no-op while there is no widget; the model is still updated and the widget
// reads it when it is created.
void Listbox::SyncView() {
    if (auto* view = static_cast<ListboxView*>(Widget())) {
        view->ModelChanged();
    }
}

// Used when only the number or order of rows changed, and SyncView when columns, headings or fonts
// did.
void Listbox::RowsChanged() {
    if (auto* view = static_cast<ListboxView*>(Widget())) {
        view->RowsChanged();
    }
}

// Only repaints; nothing about the rows is reread.
void Listbox::RequestRepaint() {
    if (auto* view = static_cast<ListboxView*>(Widget())) {
        view->viewport()->update();
    }
}

// Rows.

void Listbox::AddRow(const std::string& text) {
    // A program fills the row it has just added, cell after cell: the new row is given room
    // for that, and the row before it, filled by now, is brought to its exact size.
    if (lastIndex_ >= 0 && lastIndex_ < ListCount()) {
        // lastIndex_ is range-checked first because rows may have been removed since it was set.
        rows_[static_cast<std::size_t>(lastIndex_)].cells.Close();
    }
    Row row;
    row.cells.Open();
    row.cells.SetText(0, text);
    rows_.push_back(std::move(row));
    // LastIndex is what SetInitialValue and programs pass to SetCell to fill the cells after the
    // first.
    lastIndex_ = ListCount() - 1;
    RowsChanged();
}

void Listbox::RemoveRow(Int32 row) {
    if (row < 0 || row >= ListCount()) {
        throw OutOfBoundsException("RemoveRow " + std::to_string(row) + " of " +
                                   std::to_string(ListCount()) + " rows");
    }
    // The row, with its tags, is destroyed only after the bookkeeping below; whoever still holds
    // one of its cell objects keeps it.
    Row removed = rows_.take(static_cast<std::size_t>(row));
    // selectedCount_ and firstSelected_ must match the rows that remain, so they are adjusted
    // before the view is told.
    if (removed.selected) {
        --selectedCount_;
        if (firstSelectedKnown_ && firstSelected_ == row) {
            firstSelectedKnown_ = false;
        }
    }
    // Rows after the removed one move up by one, and a known first selection after it follows
    // them.
    if (firstSelectedKnown_ && firstSelected_ > row) {
        --firstSelected_;
    }
    // A mark on the removed row is dropped, and marks below it move up. For example, removing row
    // 2 turns an anchor of 5 into 4 and an anchor of 2 into -1.
    for (Int32* mark : {&anchor_, &cursor_}) {
        if (*mark == row) {
            *mark = -1;
        } else if (*mark > row) {
            --*mark;
        }
    }
    RowsChanged();
}

// An empty list has nothing selected, so the first selected row is known to be none, without a
// scan.
void Listbox::DeleteAllRows() {
    rows_.clear();
    selectedCount_ = 0;
    firstSelected_ = -1;
    firstSelectedKnown_ = true;
    anchor_ = -1;
    cursor_ = -1;
    RowsChanged();
}

// Every cell access goes through this check, so an out-of-range row throws instead of reading past
// the store.
const Listbox::Row& Listbox::RowAt(Int32 row) const {
    if (row < 0 || row >= ListCount()) {
        throw OutOfBoundsException("row " + std::to_string(row) + " of " +
                                   std::to_string(ListCount()) + " rows");
    }
    return rows_[static_cast<std::size_t>(row)];
}

// Shares the checks of the const overload, and is used only on a Listbox that is not const.
Listbox::Row& Listbox::RowAt(Int32 row) {
    return const_cast<Row&>(static_cast<const Listbox*>(this)->RowAt(row));
}

void Listbox::CheckColumn(Int32 column) const {
    if (column < 0 || column >= columnCount_) {
        throw OutOfBoundsException("column " + std::to_string(column) + " of " +
                                   std::to_string(columnCount_) + " columns");
    }
}

std::string Listbox::Cell(Int32 row, Int32 column) const {
    const Row& r = RowAt(row);
    CheckColumn(column);
    return std::string(r.cells.Text(static_cast<std::size_t>(column)));
}

Int32 Listbox::FindRow(Int32 column, std::string_view text, Int32 from, Int32 to) const {
    CheckColumn(column);
    const Int32 end = std::min(ListCount(), to);
    // Each row's texts lie in a block of their own, scattered once the rows have been sorted;
    // asking for a few rows ahead lets their cache misses overlap instead of coming one after
    // another. At 100,000 rows sorted away before every event, a conversion's end event (which
    // looks for its row and then the next "Ready" one) took a median 19 ms without this and
    // 10 ms with it, and an output event 13 ms and 5 ms.
    constexpr Int32 kAhead = 8;
    // A negative `from` is treated as 0, and `to` past the end is cut to ListCount, so any range
    // is allowed.
    for (Int32 i = std::max<Int32>(from, 0); i < end; ++i) {
        // A prefetch is only issued while a row eight ahead still lies inside the range.
        if (i < end - kAhead) {
            rows_[static_cast<std::size_t>(i + kAhead)].cells.Prefetch();
        }
        if (rows_[static_cast<std::size_t>(i)].cells.Text(static_cast<std::size_t>(column)) ==
            text) {
            return i;
        }
    }
    return -1;
}

void Listbox::SetCell(Int32 row, Int32 column, const std::string& text) {
    Row& r = RowAt(row);
    CheckColumn(column);
    r.cells.SetText(static_cast<std::size_t>(column), text);
    InvalidateCell(row, column);
}

Variant Listbox::CellTag(Int32 row, Int32 column) const {
    return CellTagRef(row, column);
}

const Variant& Listbox::CellTagRef(Int32 row, Int32 column) const {
    const Row& r = RowAt(row);
    CheckColumn(column);
    return r.cells.Tag(static_cast<std::size_t>(column));
}

void Listbox::SetCellTag(Int32 row, Int32 column, Variant tag) {
    Row& r = RowAt(row);
    CheckColumn(column);
    // Swap first, destroy after: the old value's destructor must not see a half-written cell.
    Variant old = r.cells.SetTag(static_cast<std::size_t>(column), std::move(tag));
}

void Listbox::InvalidateCell(Int32 row, Int32 column) {
    if (row < 0 || row >= ListCount()) {
        return;
    }
    if (auto* view = static_cast<ListboxView*>(Widget())) {
        view->InvalidateCell(row, column);
    }
}

// Selection.

bool Listbox::Selected(Int32 row) const {
    if (row < 0 || row >= ListCount()) {
        return false;
    }
    return rows_[static_cast<std::size_t>(row)].selected;
}

// Returns whether the flag actually changed, so callers raise Change and repaint only once for a
// batch of changes.
bool Listbox::SetSelectedQuietly(Int32 row, bool selected) {
    if (row < 0 || row >= ListCount()) {
        return false;
    }
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (r.selected == selected) {
        return false;
    }
    r.selected = selected;
    if (selected) {
        ++selectedCount_;
        // A newly selected row becomes the first one only when it lies above the known first row.
        // When the first row is unknown it is left unknown, because ListIndex will rescan.
        if (firstSelectedKnown_ && (firstSelected_ < 0 || row < firstSelected_)) {
            firstSelected_ = row;
        }
    } else {
        --selectedCount_;
        // When the first selected row is deselected but others remain, it is marked unknown
        // instead of searched for. For example, with rows 2 and 5 selected, deselecting 2 leaves
        // the count at 1 and the first row unknown, and ListIndex later finds 5.
        if (firstSelectedKnown_ && firstSelected_ == row) {
            firstSelectedKnown_ = selectedCount_ == 0;
            firstSelected_ = -1;
        }
    }
    return true;
}

// Returns whether anything was selected; the view and the events are left to the caller.
bool Listbox::ClearSelectionQuietly() {
    if (selectedCount_ == 0) {
        return false;
    }
    // The scan stops as soon as the count reaches zero, so the rows after the last selected one
    // are not read.
    for (std::size_t i = 0; i < rows_.size() && selectedCount_ > 0; ++i) {
        if (rows_[i].selected) {
            rows_[i].selected = false;
            --selectedCount_;
        }
    }
    firstSelected_ = -1;
    firstSelectedKnown_ = true;
    return true;
}

void Listbox::SetSelected(Int32 row, bool selected) {
    if (SetSelectedQuietly(row, selected)) {
        RequestRepaint();
    }
}

// This is where an unknown first row is resolved with a scan; the mutable fields let a const read
// cache the answer.
Int32 Listbox::ListIndex() const {
    if (!firstSelectedKnown_) {
        firstSelected_ = -1;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].selected) {
                firstSelected_ = static_cast<Int32>(i);
                break;
            }
        }
        firstSelectedKnown_ = true;
    }
    return selectedCount_ == 0 ? -1 : firstSelected_;
}

// When the row is already the only selected one, nothing happens, and even the anchor and cursor
// are kept.
void Listbox::SetListIndex(Int32 row) {
    const bool alreadyAlone = selectedCount_ == 1 && Selected(row);
    if (alreadyAlone) {
        return;
    }
    bool changed = ClearSelectionQuietly();
    changed = SetSelectedQuietly(row, true) || changed;
    // A row below 0 or past the end clears the selection and both marks.
    anchor_ = row >= 0 && row < ListCount() ? row : -1;
    cursor_ = anchor_;
    if (changed) {
        RequestRepaint();
        RaiseChange();
    }
}

// A click on no row, or any click while selectionType_ is 0, acts as a plain click, so toggling
// and extending need a multiple selection.
void Listbox::UserClick(Int32 row, ClickKind kind) {
    const bool valid = row >= 0 && row < ListCount();
    if (selectionType_ == 0 || !valid) {
        kind = ClickKind::Plain;
    }
    bool changed = false;
    switch (kind) {
        case ClickKind::Plain:
            // Clicking the only selected row again changes nothing and raises no Change.
            if (!(selectedCount_ == 1 && Selected(row))) {
                changed = ClearSelectionQuietly();
                changed = SetSelectedQuietly(row, true) || changed;
            }
            anchor_ = valid ? row : -1;
            break;
        case ClickKind::Toggle:
            changed = SetSelectedQuietly(row, !Selected(row));
            anchor_ = row;
            break;
        case ClickKind::Extend: {
            // Without a valid anchor the range starts at the clicked row, so Shift-click then
            // selects that row alone.
            const Int32 from = anchor_ >= 0 && anchor_ < ListCount() ? anchor_ : row;
            const Int32 low = std::min(from, row);
            const Int32 high = std::max(from, row);
            // Every row is set, not only those in the range, so rows selected outside the new
            // range are deselected.
            for (Int32 i = 0; i < ListCount(); ++i) {
                changed = SetSelectedQuietly(i, i >= low && i <= high) || changed;
            }
            anchor_ = from;
            break;
        }
    }
    // The cursor follows every click, so the keys move on from the row just clicked.
    cursor_ = valid ? row : -1;
    if (changed) {
        RequestRepaint();
        RaiseChange();
    }
}

// Does nothing in single selection mode; Change is raised only if some row was not selected yet.
void Listbox::UserSelectAll() {
    if (selectionType_ == 0) {
        return;
    }
    bool changed = false;
    for (Int32 i = 0; i < ListCount(); ++i) {
        changed = SetSelectedQuietly(i, true) || changed;
    }
    if (changed) {
        RequestRepaint();
        RaiseChange();
    }
}

Int32 Listbox::KeyboardRow() const {
    return cursor_ >= 0 && cursor_ < ListCount() ? cursor_ : ListIndex();
}

// The sum is taken in 64 bits so that a large delta cannot overflow. With no keyboard row the move
// goes to row 0 whatever the delta.
void Listbox::UserMoveSelection(Int32 delta, bool extend) {
    const Int32 from = KeyboardRow();
    const std::int64_t target = from < 0 ? 0 : static_cast<std::int64_t>(from) + delta;
    UserMoveSelectionTo(static_cast<Int32>(std::clamp<std::int64_t>(target, 0, kHighestInt32)),
                        extend);
}

void Listbox::UserMoveSelectionTo(Int32 row, bool extend) {
    if (ListCount() == 0) {
        return;
    }
    // Targets past either end stop at the first or last row; for example, a page down of 20 from
    // row 95 of 100 lands on 99.
    const Int32 target = std::clamp(row, 0, ListCount() - 1);
    if (extend && !(anchor_ >= 0 && anchor_ < ListCount())) {
        // A selection that no click started (one the program made, or whose anchor row was
        // removed) grows from where the keys stand.
        anchor_ = KeyboardRow();
    }
    UserClick(target, extend ? ClickKind::Extend : ClickKind::Plain);
    if (auto* view = static_cast<ListboxView*>(Widget())) {
        // Scrolls even when the selection did not change, so the row under the keys comes into
        // view.
        view->ScrollToRow(target);
    }
}

// Columns.

void Listbox::SetColumnCount(Int32 count) {
    // There is always at least one column; existing headings and widths are kept when the count
    // grows or shrinks.
    columnCount_ = std::max(count, 1);
    headings_.resize(static_cast<std::size_t>(columnCount_));
    widthSpecs_.resize(static_cast<std::size_t>(columnCount_));
    SyncView();
}

std::string Listbox::Heading(Int32 column) const {
    CheckColumn(column);
    return headings_[static_cast<std::size_t>(column)];
}

void Listbox::SetHeading(Int32 column, const std::string& text) {
    CheckColumn(column);
    headings_[static_cast<std::size_t>(column)] = text;
    SyncView();
}

// Specs beyond the column count are dropped, and columns without one become empty, which means
// they share the remaining width.
void Listbox::SetColumnWidths(const std::string& widths) {
    const std::vector<std::string> specs = Split(widths, ',');
    for (std::size_t i = 0; i < widthSpecs_.size(); ++i) {
        widthSpecs_[i] = i < specs.size() ? specs[i] : std::string();
    }
    SyncView();
}

// For example, with an inner width of 400 and "27%,8%,*", the columns get floor(108) = 108, 32 and
// the remaining 260.
std::vector<Int32> Listbox::ColumnPixelWidths(Int32 innerWidth) const {
    // Percentages share the inner width; plain numbers are pixels; columns without a width
    // share what is left evenly.
    std::vector<Int32> out(static_cast<std::size_t>(columnCount_), 0);
    std::vector<std::size_t> open;
    // Wide enough for the sum of any columns' Int32 widths.
    std::int64_t used = 0;
    double percentTotal = 0;
    Int32 lastShare = -1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        QString spec = QString::fromStdString(widthSpecs_[i]).trimmed();
        if (spec.isEmpty() || spec == "*") {
            open.push_back(i);
            continue;
        }
        bool ok = false;
        if (spec.endsWith('%')) {
            const double pct = spec.chopped(1).toDouble(&ok);
            // A percentage or number that does not parse gives the column a width of 0.
            out[i] = ok ? ToInt32(std::floor(pct * innerWidth / 100.0)) : 0;
            percentTotal += ok ? pct : 0;
            if (ok && pct > 0) {
                lastShare = static_cast<Int32>(i);
            }
        } else {
            const double px = spec.toDouble(&ok);
            out[i] = ok ? ToInt32(px) : 0;
        }
        // Negative widths count as 0, so they neither widen the open columns nor wrap the total.
        out[i] = std::max(out[i], 0);
        used += out[i];
    }
    // The space is split by integer division, so the remainder stays empty; for example, three
    // open columns in 260 pixels get 86 each.
    if (!open.empty()) {
        const auto left = std::max<std::int64_t>(innerWidth - used, 0);
        const auto share = static_cast<Int32>(left / static_cast<std::int64_t>(open.size()));
        for (auto i : open) {
            out[i] = share;
        }
    } else if (percentTotal >= 99.99 && used < innerWidth && lastShare >= 0) {
        // Shares that make up the whole width fill it: the pixels that rounding down left
        // over go to the last column with a share instead of a gap at the right.
        out[static_cast<std::size_t>(lastShare)] += static_cast<Int32>(innerWidth - used);
    }
    return out;
}

// Line ends of "\r\n" and a lone "\r" both become "\n" before the text is split into lines.
void Listbox::SetInitialValue(const std::string& value) {
    // Lines are rows, cells are separated by tabs; with a heading the first line is the heading.
    const std::vector<std::string> lines =
        Split(ReplaceAll(ReplaceAll(value, "\r\n", "\n"), "\r", "\n"), '\n');
    auto cells = [](const std::string& line) { return Split(line, '\t'); };
    std::size_t first = 0;
    if (hasHeading_ && !lines.empty()) {
        const auto heads = cells(lines[0]);
        for (std::size_t c = 0; c < heads.size() && c < headings_.size(); ++c) {
            headings_[c] = heads[c];
        }
        first = 1;
    }
    for (std::size_t l = first; l < lines.size(); ++l) {
        // Only a final empty line, as left by a trailing line end, is skipped; empty lines in the
        // middle become empty rows.
        if (lines[l].empty() && l + 1 == lines.size()) {
            break;
        }
        const auto row = cells(lines[l]);
        AddRow(row.empty() ? std::string() : row[0]);
        // Cells past the column count are dropped, because SetCell would throw for them.
        for (std::size_t c = 1; c < row.size() && c < static_cast<std::size_t>(columnCount_); ++c) {
            SetCell(LastIndex(), static_cast<Int32>(c), row[c]);
        }
    }
    SyncView();
}

// Sorting and reordering.

namespace {

// The texts of one column, compared as QString::compare ignoring case does. A text of ASCII
// alone ignores case as its lower-case bytes do, so such texts are folded once, one after
// another into one buffer, and compared as bytes; only a pair with another letter in it goes
// through QString.
class ColumnTexts {
public:
    // The folded texts are written into one buffer reserved at its final size, and at_ records
    // where each text starts; non-ASCII texts get an empty range.
    explicit ColumnTexts(std::vector<std::string_view> texts) : texts_(std::move(texts)) {
        std::size_t total = 0;
        ascii_.resize(texts_.size());
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            ascii_[i] = IsAscii(texts_[i]);
            total += ascii_[i] ? texts_[i].size() : 0;
        }
        folded_.reserve(total);
        at_.resize(texts_.size() + 1);
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            at_[i] = folded_.size();
            if (ascii_[i]) {
                for (const char ch : texts_[i]) {
                    folded_.push_back(IsAsciiCapital(ch) ? static_cast<char>(ch - 'A' + 'a') : ch);
                }
            }
        }
        at_[texts_.size()] = folded_.size();
    }

    // Both paths return -1, 0 or 1, so callers can compare the result with 0 whichever path
    // answered.
    int Compare(std::size_t a, std::size_t b) const {
        if (ascii_[a] && ascii_[b]) {
            const int cmp = Folded(a).compare(Folded(b));
            return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
        }
        // Any pair with a non-ASCII text goes through QString, where case folding covers letters
        // beyond ASCII.
        return QString::compare(Q(texts_[a]), Q(texts_[b]), Qt::CaseInsensitive);
    }

private:
    static bool IsAsciiCapital(char ch) { return ch >= 'A' && ch <= 'Z'; }
    // A file's name is its bytes, and one that is not UTF-8 would decode with a replacement
    // character for each byte that is not, so that caf\xe9 and caf\xe8 were one name: each such
    // byte stands for a character of its own instead, from U+DC80 on, as no letter does.
    static QString Q(std::string_view text) {
        QString out;
        for (std::size_t start = 0; start < text.size();) {
            // Each pass takes the longest valid UTF-8 run from `start`, then one character for the
            // byte that stops it.
            const std::size_t valid = ValidUtf8Length(text.substr(start));
            out += QString::fromUtf8(text.data() + start, static_cast<qsizetype>(valid));
            if (start + valid < text.size()) {
                out += QChar(0xDC00 + static_cast<unsigned char>(text[start + valid]));
            }
            // Skips the invalid byte; once the valid run reaches the end, start passes the size
            // and the loop ends.
            start += valid + 1;
        }
        return out;
    }
    std::string_view Folded(std::size_t i) const {
        return std::string_view(folded_).substr(at_[i], at_[i + 1] - at_[i]);
    }

    std::vector<std::string_view> texts_;
    // The folded ASCII texts, text i from at_[i] to at_[i + 1].
    std::string folded_;
    std::vector<std::size_t> at_;
    std::vector<char> ascii_;
};

// Puts the rows into the order, where order[i] is the row that goes to place i, by moving each
// row once along the cycles of the permutation: no second set of rows.
template <class Rows>
void Permute(Rows& rows, const std::vector<Int32>& order) {
    // The placed flags mark every slot that has been filled, so each cycle is walked only once.
    // For example, order [2, 0, 1] puts old row 2 first, then old 0, then old 1, with one held
    // row.
    std::vector<bool> placed(rows.size());
    for (std::size_t start = 0; start < rows.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        auto held = std::move(rows[start]);
        std::size_t at = start;
        while (true) {
            placed[at] = true;
            const auto from = static_cast<std::size_t>(order[at]);
            if (from == start) {
                rows[at] = std::move(held);
                break;
            }
            rows[at] = std::move(rows[from]);
            at = from;
        }
    }
}

}  // namespace

// The comparison is decided first by row keys, then by CompareRows, and by the cells' texts when
// neither answers.
void Listbox::SortByColumn(Int32 column, bool ascending) {
    CheckColumn(column);
    const std::size_t count = rows_.size();
    std::vector<Int32> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = static_cast<Int32>(i);
    }
    // The column's texts are gathered only when some comparison needs them, so a sort decided
    // entirely by keys or handlers never builds them. The views point into rows_, which is why the
    // rows move only after the sort.
    std::optional<ColumnTexts> texts;
    auto compareTexts = [&](Int32 a, Int32 b) {
        if (!texts) {
            std::vector<std::string_view> columnTexts(count);
            for (std::size_t i = 0; i < count; ++i) {
                columnTexts[i] = rows_[i].cells.Text(static_cast<std::size_t>(column));
            }
            texts.emplace(std::move(columnTexts));
        }
        return texts->Compare(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    };
    // The rows stay where they are while the handlers compare them by index; only the order
    // is sorted, and applied at the end.
    if (SortsByRowKeys()) {
        std::vector<Int32> keys(count);
        std::vector<char> keyed(count);
        for (std::size_t i = 0; i < count; ++i) {
            keyed[i] = RowSortKey(static_cast<Int32>(i), column, keys[i]);
        }
        MergeSort(order, [&](Int32 a, Int32 b) {
            const auto i = static_cast<std::size_t>(a);
            const auto j = static_cast<std::size_t>(b);
            int cmp = 0;
            if (keyed[i] && keyed[j]) {
                cmp = keys[i] < keys[j] ? -1 : (keys[i] > keys[j] ? 1 : 0);
            } else {
                cmp = compareTexts(a, b);
            }
            // Descending swaps the test instead of reversing the result, so rows that compare
            // equal keep their order in both directions.
            return ascending ? cmp < 0 : cmp > 0;
        });
    } else {
        MergeSort(order, [&](Int32 a, Int32 b) {
            Int32 result = 0;
            int cmp = 0;
            if (Event_CompareRows(a, b, column, result)) {
                cmp = result < 0 ? -1 : (result > 0 ? 1 : 0);
            } else {
                cmp = compareTexts(a, b);
            }
            return ascending ? cmp < 0 : cmp > 0;
        });
    }
    // Permute works on the rows taken out of the store, and the store gets them back in their new
    // order.
    auto rows = rows_.release();
    Permute(rows, order);
    rows_.assign(std::move(rows));
    // The first selected row may have moved anywhere, so it is marked unknown for ListIndex to
    // rescan.
    firstSelectedKnown_ = false;
    // The anchor and the keys' row stay with their rows, so that Shift goes on from them.
    for (Int32* mark : {&anchor_, &cursor_}) {
        // A mark's new place is where its old index appears in order; a mark of -1 is never found
        // and stays -1.
        const auto at = std::find(order.begin(), order.end(), *mark);
        *mark = at == order.end() ? -1 : static_cast<Int32>(at - order.begin());
    }
    sortColumn_ = column;
    sortAscending_ = ascending;
    SyncView();
}

void Listbox::HeadingPressed(Int32 column) {
    // A new column always starts ascending, and a second click on the same column reverses the
    // direction.
    const bool ascending = column == sortColumn_ ? !sortAscending_ : true;
    SortByColumn(column, ascending);
}

// Duplicates and rows that do not exist are dropped first, so a list with none left changes
// nothing.
void Listbox::MoveRows(std::vector<Int32> rows, Int32 before) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](Int32 r) { return r < 0 || r >= ListCount(); });
    if (rows.empty()) {
        return;
    }
    // insertAt counts the rows that stay and lie before `before`, which is where the moved rows go
    // among the rest. For example, with rows 0 to 4, moving {1, 3} before 4 gives rest [0, 2, 4],
    // insertAt 2, and the result [0, 2, 1, 3, 4].
    before = std::clamp(before, 0, ListCount());
    auto all = rows_.release();
    RowStore<Row>::Rows moved;
    RowStore<Row>::Rows rest;
    moved.reserve(rows.size());
    rest.reserve(all.size() - rows.size());
    Int32 insertAt = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (next < rows.size() && rows[next] == static_cast<Int32>(i)) {
            moved.push_back(std::move(all[i]));
            ++next;
        } else {
            if (static_cast<Int32>(i) < before) {
                ++insertAt;
            }
            rest.push_back(std::move(all[i]));
        }
    }
    rest.insert(rest.begin() + insertAt, std::make_move_iterator(moved.begin()),
                std::make_move_iterator(moved.end()));
    rows_.assign(std::move(rest));
    firstSelectedKnown_ = false;
    // The anchor and the keys' row stay with their rows, so that Shift goes on from them.
    const auto movedCount = static_cast<Int32>(rows.size());
    // In the same example, an anchor on 3 goes to 2 + 1 = 3, one on 4 goes to (4 - 2) + 2 = 4, and
    // one on 2, with one moved row above it, goes to 1.
    for (Int32* mark : {&anchor_, &cursor_}) {
        if (*mark < 0) {
            continue;
        }
        const auto below = std::lower_bound(rows.begin(), rows.end(), *mark);
        const auto movedAbove = static_cast<Int32>(below - rows.begin());
        if (below != rows.end() && *below == *mark) {
            *mark = insertAt + movedAbove;
        } else {
            const Int32 inRest = *mark - movedAbove;
            *mark = inRest < insertAt ? inRest : inRest + movedCount;
        }
    }
    RowsChanged();
}

// A type added before the widget exists is still recorded; the view set up at that time is not
// told to accept drops here.
void Listbox::AcceptFileDrop(const std::string& typeName) {
    acceptedTypes_.push_back(typeName);
    if (auto* view = static_cast<ListboxView*>(Widget())) {
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
    }
}

// Events.

void Listbox::RaiseOpen() {
    Raise<void(Listbox&)>("Open", *this);
}
void Listbox::RaiseDropObject(DragItem& items, Int32 action) {
    Raise<void(Listbox&, DragItem&, Int32)>("DropObject", *this, items, action);
}
void Listbox::RaiseDoubleClick() {
    Raise<void(Listbox&)>("DoubleClick", *this);
}
bool Listbox::RaiseMouseDown(Int32 x, Int32 y) {
    return Raise<bool(Listbox&, Int32, Int32)>("MouseDown", *this, x, y);
}
bool Listbox::RaiseKeyDown(const std::string& key) {
    return Raise<bool(Listbox&, const std::string&)>("KeyDown", *this, key);
}
void Listbox::RaiseChange() {
    Raise<void(Listbox&)>("Change", *this);
}

// The defaults return false, meaning not handled, and the callers fall back to the built-in
// behaviour; SortByColumn, for example, compares the texts.
bool Listbox::Event_CellBackgroundPaint(Graphics&, Int32, Int32) {
    return false;
}
bool Listbox::Event_CellTextPaint(Graphics&, Int32, Int32, Int32, Int32) {
    return false;
}
bool Listbox::Event_CellClick(Int32, Int32, Int32, Int32) {
    return false;
}
bool Listbox::Event_CompareRows(Int32, Int32, Int32, Int32&) {
    return false;
}
bool Listbox::RowSortKey(Int32, Int32, Int32&) {
    return false;
}

// The table is built once and shared by every Listbox, so setters reach the instance only through
// the holder they are passed; entries without a setter give only a name and a type.
const PropertyTable& Listbox::Properties() const {
    static const PropertyTable table = [] {
        PropertyTable t = RectProperties();
        auto self = [](PropertyHolder& h) -> Listbox& { return static_cast<Listbox&>(h); };
        t.Add("Border", PropType::Boolean, [self](PropertyHolder& h, const PropValue& v) {
            if (auto* view = static_cast<ListboxView*>(self(h).Widget())) {
                view->setFrameShape(std::get<bool>(v) ? QFrame::StyledPanel : QFrame::NoFrame);
            }
        });
        t.Add("ColumnCount", PropType::Int32, [self](PropertyHolder& h, const PropValue& v) {
            self(h).SetColumnCount(std::get<Int32>(v));
        });
        t.Add("ColumnWidths", PropType::String, [self](PropertyHolder& h, const PropValue& v) {
            self(h).SetColumnWidths(std::get<std::string>(v));
        });
        t.Add("HasHeading", PropType::Boolean, [self](PropertyHolder& h, const PropValue& v) {
            self(h).hasHeading_ = std::get<bool>(v);
            self(h).SyncView();
        });
        t.Add("UseFocusRing", PropType::Boolean);
        t.Add("InitialValue", PropType::String, [self](PropertyHolder& h, const PropValue& v) {
            self(h).SetInitialValue(std::get<std::string>(v));
        });
        t.Add("HeadingIndex", PropType::Int32);
        t.Add("ScrollbarHorizontal", PropType::Boolean);
        t.Add("ScrollBarVertical", PropType::Boolean,
              [self](PropertyHolder& h, const PropValue& v) {
                  if (auto* view = static_cast<ListboxView*>(self(h).Widget())) {
                      view->setVerticalScrollBarPolicy(std::get<bool>(v) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
                  }
              });
        t.Add("GridLinesHorizontal", PropType::Int32);
        t.Add("GridLinesVertical", PropType::Int32);
        t.Add("DefaultRowHeight", PropType::Int32, [self](PropertyHolder& h, const PropValue& v) {
            // A row height below 1 is raised to 1.
            self(h).rowHeight_ = std::max(std::get<Int32>(v), 1);
            self(h).SyncView();
        });
        t.Add("_ScrollWidth", PropType::Int32);
        t.Add("TextFont", PropType::String, [self](PropertyHolder& h, const PropValue& v) {
            self(h).textFont_ = std::get<std::string>(v);
            self(h).SyncView();
        });
        t.Add("TextSize", PropType::Int32, [self](PropertyHolder& h, const PropValue& v) {
            self(h).textSize_ = std::get<Int32>(v);
            self(h).SyncView();
        });
        t.Add("Bold", PropType::Boolean, [self](PropertyHolder& h, const PropValue& v) {
            self(h).bold_ = std::get<bool>(v);
            self(h).SyncView();
        });
        t.Add("Italic", PropType::Boolean);
        t.Add("Underline", PropType::Boolean);
        t.Add("Hierarchical", PropType::Boolean);
        t.Add("EnableDrag", PropType::Boolean);
        t.Add("EnableDragReorder", PropType::Boolean,
              [self](PropertyHolder& h, const PropValue& v) {
                  self(h).dragReorder_ = std::get<bool>(v);
              });
        t.Add("RequiresSelection", PropType::Boolean);
        t.Add("SelectionType", PropType::Int32, [self](PropertyHolder& h, const PropValue& v) {
            self(h).selectionType_ = std::get<Int32>(v);
        });
        t.Add("ColumnsResizable", PropType::Boolean, [self](PropertyHolder& h, const PropValue& v) {
            self(h).columnsResizable_ = std::get<bool>(v);
            self(h).SyncView();
        });
        t.Add("AutoHideScrollbars", PropType::Boolean);
        t.Add("DataSource", PropType::String);
        t.Add("DataField", PropType::String);
        return t;
    }();
    return table;
}

}  // namespace fw
