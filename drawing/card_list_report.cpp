/*
 * Turns each segment's chosen cards into the cards the robot runs and a text report of them, with
 * CRLF line ends. assignCommandCards must run first: for each segment that is not ignored it
 * builds command_card_list as the turn cards, then a pen card when the pen must change, then the
 * move cards. formatCardListReport reads those lists back and finds the pen card by its position.
 * writeCardListReport runs the two in that order and returns the text with the card count.
 */
#include "card_list_report.h"

#include "card_table.h"
#include "conversion_control.h"
#include "drawing_limits.h"
#include "numbers.h"

#include <cmath>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString underline = QStringLiteral("_____________________________");

// The cards of a segment's move_Card_List of one kind (turns or moves), in order.
QList<CardRef> cardsOfKind(const LineClass& line, bool CardClass::*kind) {
    QList<CardRef> cards;
    for (const CardRef& card : line.move_Card_List) {
        // The member pointer picks the flag tested, so one function serves both kinds; a card with
        // neither flag set lands in neither list.
        if ((*card).*kind)
            cards.append(card);
    }
    return cards;
}

} // namespace

Result<int> assignCommandCards(LineList& lineList, const CardCollection& listByName) {
    const QString& penDownName = cardDoing(CardAction::PenDown).name;
    const CardRef penDown = listByName.find(penDownName);
    if (!penDown)
        return Failure(unknownCardMessage(penDownName));
    const QString& penUpName = cardDoing(CardAction::PenUp).name;
    const CardRef penUp = listByName.find(penUpName);
    if (!penUp)
        return Failure(unknownCardMessage(penUpName));

    // The pen starts up, so the first drawn segment that moves gets a pen-down card and an undrawn
    // first segment gets none.
    bool pen = false;
    int cardCount = 0;
    for (const LineRef& line : lineList) {
        if (line->ignored)
            continue;
        QList<CardRef>& cards = line->command_card_list;
        cards = cardsOfKind(*line, &CardClass::isRotation);
        // A segment whose length rounds to 0 gets no pen card and leaves pen as it was; the change
        // waits for the next segment that moves.
        if (nearest(line->length) != 0 && line->drawing != pen) {
            cards.append(line->drawing ? penDown : penUp);
            pen = line->drawing;
        }
        cards.append(cardsOfKind(*line, &CardClass::isTranslation));
        cardCount += static_cast<int>(cards.size());
        // The count runs over the whole drawing, and on failure the segments already handled keep
        // their new lists.
        if (cardCount > maxDrawingCount)
            return Failure(tooManyCardsMessage());
    }
    return cardCount;
}

QString formatCardListReport(const LineList& lineList, const QString& imagePath,
                             const QLocale& locale, const QStringList& headerNotes) {
    const auto number = [&](double value) {
        return formatNumber(value, locale, 2);
    };
    QString text = QStringLiteral("Liste des cartes à insèrer pour tracer :") + crlf + u'"' +
                   imagePath + u'"' + crlf;
    for (const QString& note : headerNotes)
        text += note + crlf;
    text += underline + crlf + crlf;
    QString notes;
    bool pen = false;
    qsizetype cardCount = 0;
    double translation = 0;
    double rotation = 0;
    // A turn line is printed before the segment's pen card and a move line after it, so each label
    // shows the pen as it is at that moment.
    const auto penLabel = [&] {
        return pen ? QStringLiteral(", crayon baissé:") : QStringLiteral(", crayon levé:");
    };
    const auto listCards = [&](const QList<CardRef>& cards, double& total) {
        for (const CardRef& card : cards) {
            text += card->name + QStringLiteral(" (") + number(card->trueValue) + u')' + crlf;
            // Totals add absolute values, so a card worth -3 adds 3, just as one worth 3 does.
            total += std::abs(card->trueValue);
        }
    };

    for (size_t i = 0; i < lineList.size(); ++i) {
        conversionProgress(static_cast<qint64>(i), static_cast<qint64>(lineList.size()));
        const LineClass& line = *lineList[i];
        if (line.ignored)
            continue;
        const QList<CardRef> turns = cardsOfKind(line, &CardClass::isRotation);
        const QList<CardRef> moves = cardsOfKind(line, &CardClass::isTranslation);
        cardCount += line.command_card_list.size();
        const double turn = nearest(line.transfertAngle);
        // The test uses the planned angle, rounded, but the line shows the real angle the cards
        // give, e.g. planned 45 and real 44.8 prints 44.8.
        if (turn != 0) {
            text +=
                (turn > 0 ? QStringLiteral("Tourner gauche ") : QStringLiteral("Tourner droite ")) +
                number(std::abs(line.transfertAngleReal)) + penLabel() + crlf;
        }
        listCards(turns, rotation);
        // The card between the turn cards and the move cards, if any, puts the pen where the
        // segment wants it.
        if (line.command_card_list.size() > turns.size() + moves.size()) {
            text += line.command_card_list[turns.size()]->name + crlf;
            pen = line.drawing;
        }
        const double move = nearest(line.length);
        if (move != 0) {
            text += (move > 0 ? QStringLiteral("Avancer ") : QStringLiteral("Reculer ")) +
                    number(std::abs(line.lengthReal)) + penLabel() + crlf;
        }
        listCards(moves, translation);

        // Numbers come from the whole list, so ignored segments still take a number.
        const QString segment = QStringLiteral("Segment %1 : ").arg(i + 1);
        if (line.turnMissed) {
            // Notes are collected apart and only appended after the totals.
            notes += segment + QStringLiteral("rotation non atteinte, écart ") +
                     number(std::abs(line.transfertAngle - line.transfertAngleReal)) +
                     QStringLiteral(" °") + crlf;
        }
        if (line.moveMissed) {
            notes += segment + QStringLiteral("translation non atteinte, écart ") +
                     number(std::abs(line.length - line.lengthReal)) + QStringLiteral(" cm") + crlf;
        }
    }

    text += crlf + underline + crlf;
    text += QString::number(cardCount) + QStringLiteral(" commandes") + crlf;
    text += number(translation) + QStringLiteral(" cm de translation") + crlf;
    text += number(rotation) + QStringLiteral(" ° de rotation") + crlf;
    text += notes;
    return text;
}

Result<CardListReport> writeCardListReport(LineList& lineList, const CardCollection& listByName,
                                           const QString& imagePath, const QLocale& locale,
                                           const QStringList& headerNotes) {
    conversionStep(ConversionControl::Step::Listing);
    // Formatting reads command_card_list, so the cards must be assigned first.
    const Result<int> assigned = assignCommandCards(lineList, listByName);
    if (!assigned)
        return Failure(assigned.error());
    return CardListReport{formatCardListReport(lineList, imagePath, locale, headerNotes),
                          *assigned};
}
