#pragma once

#include "card_list.h"
#include "line.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <variant>

// The card list of a converted drawing, as the user reads it.
struct CardListReport {
    QString text;      // lines ended by CRLF
    int cardCount = 0; // cards in all command_card_lists
};

// Builds every kept segment's command_card_list (its turn cards, the pen card B_C or L_C when
// the pen must change, its move cards), and the text that lists them: a header naming the
// drawing file (imagePath), a turn line and a move line per segment with their cards, and the
// totals. Numbers are written in the locale, to two decimals. Segments whose turn or move could
// not be met are named under the totals.
//
// Returns a message when listByName lacks B_C or L_C, or the drawing needs more than 32,767
// cards.
std::variant<CardListReport, QString>
writeCardListReport(LineList& lineList, const CardCollection& listByName, const QString& imagePath,
                    const QLocale& locale, const QStringList& headerNotes = {});
