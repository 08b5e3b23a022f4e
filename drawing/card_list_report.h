#pragma once

#include "card_list.h"
#include "line.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// Builds every kept segment's command_card_list afresh: its turn cards, the pen card B_C or L_C
// when the pen must change (the robot starts with the pen up; a segment that does not move
// changes nothing), then its move cards. Ignored segments are left alone.
//
// Gives the number of cards in all these lists; fails when listByName lacks B_C or L_C or the
// drawing needs more than 32,767 cards.
Result<int> assignCommandCards(LineList& lineList, const CardCollection& listByName);

// The card list of segments whose command cards are assigned, as the user reads it, in lines
// ended by CRLF: a header naming the drawing file (imagePath) followed by headerNotes, a turn
// line and a move line per segment with their cards, and the totals. Numbers are written in the
// locale, to two decimals. Segments whose turn or move could not be met are named under the
// totals.
QString formatCardListReport(const LineList& lineList, const QString& imagePath,
                             const QLocale& locale, const QStringList& headerNotes = {});

// The card list of a converted drawing, as the user reads it.
struct CardListReport {
    QString text;      // lines ended by CRLF
    int cardCount = 0; // cards in all command_card_lists
};

// Assigns the command cards of every kept segment, then formats their list.
Result<CardListReport> writeCardListReport(LineList& lineList, const CardCollection& listByName,
                                           const QString& imagePath, const QLocale& locale,
                                           const QStringList& headerNotes = {});
