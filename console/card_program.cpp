#include "card_program.h"

void CardProgram::setEntries(const QStringList& entries) {
    entries_ = entries;
    selected_ = -1;
}

void CardProgram::removeSelected() {
    const int i = selected_;
    if (i < 0)
        return;
    entries_.removeAt(i);
    select(i == count() ? count() - 1 : i);
}

void CardProgram::moveSelectedUp() {
    const int i = selected_;
    if (i > 0 && i < count()) {
        entries_.swapItemsAt(i, i - 1);
        selected_ = i - 1;
    }
}

void CardProgram::moveSelectedDown() {
    const int i = selected_;
    if (i >= 0 && i + 1 < count()) {
        entries_.swapItemsAt(i, i + 1);
        selected_ = i + 1;
    }
}

void CardProgram::addCard(const QString& name, bool insert) {
    if (!insert || selected_ < 0) {
        entries_.append(name);
        return;
    }
    entries_.insert(selected_, name);
    ++selected_;
}

void CardProgram::advanceAfterForwardStep() {
    if (selected_ >= 0 && selected_ + 1 != count())
        ++selected_;
}
