/*
 * Implements the card program's selection, edits and undo history. Each edit builds the whole list
 * it should leave and passes it to commit. commit compares that list with the current entries,
 * keeps only the differing middle as a Step, and then applies the new selection. undo and redo
 * replay a Step through replace, and setSelection restores the selection stored with it. done_
 * counts the applied steps, and savedAt_ records the count at the last save, which is what
 * isModified compares.
 */
#include "card_program.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

// The names of the history's steps, translated in the context "CardProgram".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(CardProgram)
};

// Whether each entry of a list of count entries is among rows.
std::vector<bool> marks(const QList<int>& rows, int count) {
    // rows must lie within 0..count-1, since the index is not checked; every caller passes
    // selection_, which setSelection keeps in range.
    std::vector<bool> marked(static_cast<size_t>(count), false);
    for (const int row : rows)
        marked[static_cast<size_t>(row)] = true;
    return marked;
}

} // namespace

void CardProgram::select(int index) {
    if (index >= 0 && index < count())
        setSelection({index}, index);
    else
        setSelection({}, -1);
}

void CardProgram::setSelection(QList<int> rows, int cursor) {
    // Keeps the invariant the other methods rely on: rows in range, ascending, without duplicates.
    // Example: rows {3, 1, 3, 9} with count 5 and cursor 9 give {1, 3} with cursor 1.
    rows.removeIf([this](int row) { return row < 0 || row >= count(); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selection_ = std::move(rows);
    if (selection_.isEmpty())
        cursor_ = -1;
    else
        cursor_ = selection_.contains(cursor) ? cursor : selection_.first();
}

void CardProgram::setEntries(const QStringList& entries, const QString& what) {
    commit(entries, {}, -1, what.isEmpty() ? Tr::tr("replace the list") : what);
}

void CardProgram::clear() {
    commit({}, {}, -1, Tr::tr("clear the list"));
}

QString CardProgram::about(const QString& action, const QString& manyAction) const {
    if (selection_.size() == 1)
        return action.arg(entries_[selection_.first()]);
    return manyAction.arg(selection_.size());
}

void CardProgram::removeSelected() {
    if (selection_.isEmpty())
        return;
    const std::vector<bool> removed = marks(selection_, count());
    QStringList after;
    after.reserve(count() - selection_.size());
    for (int i = 0; i < count(); ++i) {
        if (!removed[static_cast<size_t>(i)])
            after.append(entries_[i]);
    }
    const int first = selection_.first();
    const auto left = static_cast<int>(after.size());
    // Example: entries A B C D with C and D selected leave A B; first (2) equals left (2), so B
    // (1) is selected. With every entry removed, next is -1 and nothing is selected.
    const int next = first == left ? left - 1 : first;
    commit(after, next >= 0 ? QList<int>{next} : QList<int>{}, next,
           about(Tr::tr("remove %1"), Tr::tr("remove %1 entries")));
}

void CardProgram::moveSelectedUp() {
    if (selection_.isEmpty() || selection_.first() == 0)
        return;
    QStringList after = entries_;
    QList<int> moved;
    // Ascending order moves adjacent selected entries as a block: A B C with {1, 2} selected gives
    // B A C, then B C A.
    for (const int row : selection_) {
        after.swapItemsAt(row, row - 1);
        moved.append(row - 1);
    }
    commit(after, moved, cursor_ - 1, about(Tr::tr("move %1 up"), Tr::tr("move %1 entries up")));
}

void CardProgram::moveSelectedDown() {
    if (selection_.isEmpty() || selection_.last() + 1 >= count())
        return;
    QStringList after = entries_;
    QList<int> moved;
    // Descending order does the same downwards, and prepend keeps moved ascending.
    for (auto row = selection_.crbegin(); row != selection_.crend(); ++row) {
        after.swapItemsAt(*row, *row + 1);
        moved.prepend(*row + 1);
    }
    commit(after, moved, cursor_ + 1,
           about(Tr::tr("move %1 down"), Tr::tr("move %1 entries down")));
}

void CardProgram::moveSelectedTo(int row) {
    if (selection_.isEmpty())
        return;
    // row may equal count(), meaning after the last entry.
    row = std::clamp(row, 0, count());
    const std::vector<bool> selected = marks(selection_, count());
    QStringList moving;
    QStringList staying;
    int cursorInMoving = 0;
    int before = 0; // staying entries before row
    for (int i = 0; i < count(); ++i) {
        if (selected[static_cast<size_t>(i)]) {
            if (i == cursor_)
                cursorInMoving = static_cast<int>(moving.size());
            moving.append(entries_[i]);
        } else {
            staying.append(entries_[i]);
            if (i < row)
                ++before;
        }
    }
    // The moving block goes after the first before staying entries. Example: A B C D E with {0, 1}
    // moved to row 4: staying is C D E, before is 2, and the result is C D A B E with moved {2,
    // 3}.
    QStringList after = staying.mid(0, before) + moving + staying.mid(before);
    QList<int> moved;
    for (int i = 0; i < moving.size(); ++i)
        moved.append(before + i);
    commit(after, moved, before + cursorInMoving,
           about(Tr::tr("move %1"), Tr::tr("move %1 entries")));
}

void CardProgram::addCard(const QString& name, bool insert) {
    QStringList after = entries_;
    // Appending shifts no index, so the selection and cursor stay as they are.
    if (!insert || cursor_ < 0) {
        after.append(name);
        return commit(after, selection_, cursor_, Tr::tr("add %1").arg(name));
    }
    const int at = cursor_;
    after.insert(at, name);
    QList<int> shifted;
    // Rows at or after the insertion point move down one, and cursor_ + 1 still points at the same
    // entry.
    for (const int row : selection_)
        shifted.append(row >= at ? row + 1 : row);
    commit(after, shifted, cursor_ + 1, Tr::tr("insert %1").arg(name));
}

void CardProgram::advanceAfterForwardStep() {
    if (cursor_ >= 0)
        select(cursor_ + 1 != count() ? cursor_ + 1 : cursor_);
}

void CardProgram::commit(const QStringList& after, QList<int> selection, int cursor,
                         const QString& what) {
    Step step;
    step.selectionBefore = selection_;
    step.cursorBefore = cursor_;
    // The step keeps only the part that changed: what lies between the common beginning and the
    // common end of the two lists.
    const auto oldSize = static_cast<int>(entries_.size());
    const auto newSize = static_cast<int>(after.size());
    int begin = 0;
    while (begin < oldSize && begin < newSize && entries_[begin] == after[begin])
        ++begin;
    int end = 0;
    // end is bounded by what lies after begin, so the two common parts never overlap. Example: A B
    // C becoming A X C gives begin 1, end 1, removed [B] and inserted [X].
    while (end < oldSize - begin && end < newSize - begin &&
           entries_[oldSize - 1 - end] == after[newSize - 1 - end])
        ++end;
    // False only when both lists are equal; the selection is still applied, but no step is
    // recorded.
    const bool changed = begin != oldSize || begin != newSize;
    step.at = begin;
    step.removed = entries_.mid(begin, oldSize - begin - end);
    step.inserted = after.mid(begin, newSize - begin - end);
    entries_ = after;
    setSelection(std::move(selection), cursor);
    if (!changed)
        return;
    step.selectionAfter = selection_;
    step.cursorAfter = cursor_;
    step.what = what;

    // A new step forgets the steps undone before it.
    steps_.erase(steps_.begin() + done_, steps_.end());
    // The saved state lay in the discarded redo part and can no longer be reached, so isModified
    // stays true.
    if (savedAt_ > done_)
        savedAt_ = -1;
    steps_.push_back(std::move(step));
    ++done_;
    // Dropping the oldest step shifts every index down by one; a savedAt_ of 0 becomes -1, since
    // that state has left the history.
    if (static_cast<int>(steps_.size()) > maxUndoSteps) {
        steps_.pop_front();
        --done_;
        if (savedAt_ >= 0)
            --savedAt_;
    }
}

void CardProgram::replace(int at, qsizetype length, const QStringList& with) {
    // Splices with in place of the length entries starting at at; undo and redo both call it with
    // a Step's two lists swapped.
    entries_ = entries_.mid(0, at) + with + entries_.mid(at + length);
}

QString CardProgram::undoText() const {
    return canUndo() ? steps_[done_ - 1].what : QString();
}

QString CardProgram::redoText() const {
    return canRedo() ? steps_[done_].what : QString();
}

void CardProgram::undo() {
    if (!canUndo())
        return;
    const Step& step = steps_[--done_];
    replace(step.at, step.inserted.size(), step.removed);
    setSelection(step.selectionBefore, step.cursorBefore);
}

void CardProgram::redo() {
    if (!canRedo())
        return;
    const Step& step = steps_[done_++];
    replace(step.at, step.removed.size(), step.inserted);
    setSelection(step.selectionAfter, step.cursorAfter);
}
