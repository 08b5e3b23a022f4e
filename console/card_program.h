#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// The card program being composed: a list of card names, the selected entries and, among them,
// the cursor (selected(), -1 when nothing is selected). The cursor is the entry the step buttons
// and the insertion act on; with one entry selected it is that entry.
//
// Every change of the entries is a step of the program's history, which can be undone and
// redone; a change of the selection alone is not. The program also knows whether its entries
// are those it had when it was last saved or loaded.
class CardProgram {
public:
    // The most steps kept for undoing; older ones are forgotten.
    static constexpr int maxUndoSteps = 1000;

    const QStringList& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    // The cursor: the entry the step buttons act on.
    int selected() const { return cursor_; }
    // The selected entries in list order; the cursor is one of them.
    const QList<int>& selection() const { return selection_; }

    // Selects that entry alone, or nothing for an index outside the list.
    void select(int index);
    // Selects these entries (those outside the list are left out), with cursor as the cursor
    // when it is among them, else the first of them.
    void setSelection(QList<int> rows, int cursor);

    // Replaces every entry (a program read from a file); nothing is selected afterwards. what
    // names the step in the history ("load "x.ruvop"").
    void setEntries(const QStringList& entries, const QString& what = {});
    void clear();

    // Removes the selected entries and selects the one that took the place of the first of them,
    // or the new last one.
    void removeSelected();
    // Move the selected entries one place up or down and follow them; nothing when one of them
    // is at that end of the list. With one entry selected, it exchanges places with its
    // neighbour.
    void moveSelectedUp();
    void moveSelectedDown();
    // Moves the selected entries, in their order, before entry row (count(): to the end), as a
    // drag and drop does; they stay selected.
    void moveSelectedTo(int row);

    // A card added in programming mode: at the end, or before the cursor when insert is asked
    // and something is selected. The same entries stay selected, one place lower.
    void addCard(const QString& name, bool insert);

    // After the cursor's entry was sent forwards: the next entry becomes the cursor, except at
    // the last entry, which stays selected.
    void advanceAfterForwardStep();

    // The history of the entries' changes.
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < static_cast<int>(steps_.size()); }
    // What the next undo or redo changes back or again, such as "remove TD_90".
    QString undoText() const;
    QString redoText() const;
    // Puts the entries and the selection back as they were before the last step, or as they
    // were after the step undone last.
    void undo();
    void redo();

    // The entries differ from those the program had when it was last saved or loaded (an
    // undo back to them counts as no change).
    bool isModified() const { return done_ != savedAt_; }
    // The entries as they are now are those of the file.
    void markSaved() { savedAt_ = done_; }

private:
    // One change of the entries: at index at, the entries removed were replaced by those
    // inserted.
    struct Step {
        int at = 0;
        QStringList removed;
        QStringList inserted;
        QList<int> selectionBefore;
        int cursorBefore = -1;
        QList<int> selectionAfter;
        int cursorAfter = -1;
        QString what;
    };

    // Makes after the entries, with that selection, as one step of the history when the entries
    // changed.
    void commit(const QStringList& after, QList<int> selection, int cursor, const QString& what);
    void replace(int at, qsizetype length, const QStringList& with);
    // The name of the step that acts on the selected entries, such as "remove AV_10" or "move 3
    // entries" (manyAction takes the count, of two or more).
    QString about(const QString& action, const QString& manyAction) const;

    QStringList entries_;
    QList<int> selection_;
    int cursor_ = -1;

    std::deque<Step> steps_;
    int done_ = 0;    // the steps applied, from the first of steps_
    int savedAt_ = 0; // done_ when last saved; -1 once that state is out of the history
};
