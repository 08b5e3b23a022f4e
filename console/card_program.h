#pragma once

#include <QString>
#include <QStringList>

// The card program being composed: a list of card names with at most one selected entry (the
// selection index is -1 when none is). The selection doubles as the cursor of the step buttons.
class CardProgram {
public:
    const QStringList& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    int selected() const { return selected_; }
    void select(int index) { selected_ = index >= 0 && index < count() ? index : -1; }

    // Replaces every entry; nothing is selected afterwards.
    void setEntries(const QStringList& entries);
    void clear() { setEntries({}); }

    // Removes the selected entry and selects the one that took its place, or the new last one.
    void removeSelected();
    // Exchange the selected entry with its neighbour and follow it; nothing at the ends.
    void moveSelectedUp();
    void moveSelectedDown();

    // A card added in programming mode: at the end, or before the selected entry when insert is
    // asked and something is selected. The same entry stays selected, one place lower.
    void addCard(const QString& name, bool insert);

    // After the selected entry was sent forwards: the next entry becomes the cursor, except at
    // the last entry, which stays selected.
    void advanceAfterForwardStep();

private:
    QStringList entries_;
    int selected_ = -1;
};
