#pragma once

#include "card_list.h"

#include <QStringList>

// A card looked up for a program entry. When there is no card, error tells why, naming the
// entry and its position; a null card with no error means there is nothing to send.
struct EntryCard {
    CardRef card;
    QString error;
};

// The card that entry index (from 0) of a card program names.
EntryCard programEntryCard(const CardCollection& byName, const QStringList& entries, int index);

// The reverse card of the card that entry index names: the card that undoes it. An entry whose
// card has no reverse card gives nothing to send.
EntryCard reverseCardOf(const CardCollection& byName, const QStringList& entries, int index);
