/*
 * Looks up the cards that a card program's entries name, through a by-name collection. An unknown
 * name becomes a message that gives the entry's position counted from 1. reverseCardOf first
 * resolves the entry's own card, then looks up the name in that card's revert field.
 */
#include "program_cards.h"

EntryCard programEntryCard(const CardCollection& byName, const QStringList& entries, int index) {
    const QString& name = entries.at(index);
    if (CardRef card = byName.find(name))
        return {std::move(card), {}};
    return {
        nullptr,
        QStringLiteral("Entry %1 of the program: %2").arg(index + 1).arg(unknownCardMessage(name))};
}

EntryCard reverseCardOf(const CardCollection& byName, const QStringList& entries, int index) {
    EntryCard entry = programEntryCard(byName, entries, index);
    // An unknown entry's error is passed on as it is, and no reverse card is looked for.
    if (!entry.card || entry.card->revert.isEmpty())
        return {nullptr, entry.error};
    const QString& revert = entry.card->revert;
    if (CardRef card = byName.find(revert))
        return {std::move(card), {}};
    return {nullptr, QStringLiteral("The reverse card of entry %1 of the program (\"%2\"): %3")
                         .arg(index + 1)
                         .arg(entries.at(index), unknownCardMessage(revert))};
}
