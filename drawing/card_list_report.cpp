#include "card_list_report.h"

#include "drawing_limits.h"
#include "numbers.h"

#include <cmath>

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString underline = QStringLiteral("_____________________________");

} // namespace

std::variant<CardListReport, QString>
writeCardListReport(LineList& lineList, const CardCollection& listByName, const QString& imagePath,
                    const QLocale& locale, const QStringList& headerNotes) {
    const CardRef penDown = listByName.find(QStringLiteral("B_C"));
    if (!penDown)
        return unknownCardMessage(QStringLiteral("B_C"));
    const CardRef penUp = listByName.find(QStringLiteral("L_C"));
    if (!penUp)
        return unknownCardMessage(QStringLiteral("L_C"));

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
    int cardCount = 0;
    double translation = 0;
    double rotation = 0;
    const auto penLabel = [&] {
        return pen ? QStringLiteral(", crayon baissé:") : QStringLiteral(", crayon levé:");
    };
    const auto addCard = [&](LineClass& line, const CardRef& card) {
        line.command_card_list.append(card);
        ++cardCount;
    };
    const auto listCards = [&](LineClass& line, bool CardClass::*kind, double& total) {
        for (const CardRef& card : line.move_Card_List) {
            if (!((*card).*kind))
                continue;
            addCard(line, card);
            text += card->name + QStringLiteral(" (") + number(card->trueValue) + u')' + crlf;
            total += std::abs(card->trueValue);
        }
    };

    for (size_t i = 0; i < lineList.size(); ++i) {
        LineClass& line = *lineList[i];
        if (line.ignored)
            continue;
        const double turn = nearest(line.transfertAngle);
        if (turn != 0) {
            text +=
                (turn > 0 ? QStringLiteral("Tourner gauche ") : QStringLiteral("Tourner droite ")) +
                number(std::abs(line.transfertAngleReal)) + penLabel() + crlf;
        }
        listCards(line, &CardClass::isRotation, rotation);

        const double move = nearest(line.length);
        if (move != 0 && line.drawing != pen) {
            const CardRef& card = line.drawing ? penDown : penUp;
            addCard(line, card);
            text += card->name + crlf;
            pen = line.drawing;
        }
        if (move != 0) {
            text += (move > 0 ? QStringLiteral("Avancer ") : QStringLiteral("Reculer ")) +
                    number(std::abs(line.lengthReal)) + penLabel() + crlf;
        }
        listCards(line, &CardClass::isTranslation, translation);
        if (cardCount > maxDrawingCount)
            return tooManyCardsMessage();

        const QString segment = QStringLiteral("Segment %1 : ").arg(i + 1);
        if (line.turnMissed) {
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
    return CardListReport{text, cardCount};
}
