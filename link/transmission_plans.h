#pragma once

#include "card_list.h"
#include "transmission.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>

// The two notices of a card program that wait for the robot, as written (texts of the context
// TransmissionPlans, translated where the plan is made).
inline const QString executeNotice = QStringLiteral(
    QT_TRANSLATE_NOOP("TransmissionPlans",
                      "Wait for the Ruvo to finish the \"EXECUTE\" command and then clic \"OK\""));
inline const QString procedureNotice = QStringLiteral(QT_TRANSLATE_NOOP(
    "TransmissionPlans",
    "Wait for the Ruvo to finish the \"PROCEDURE_Nx\" command and then clic \"OK\""));

// The pause after every card of a batch.
inline constexpr int batchPauseMs = 100;

// The plans of the link's transmissions, card by card, from the catalogue. Each gives the plan,
// or fails with the message that tells why it cannot be sent (nothing goes out then).

// One card on its own: its byte, then its running time when it is above 0.
TransmissionPlan singleCardPlan(const CardRef& card);

// A card program, one card name an entry. Each card is followed by the batch pause, then as the
// robot's programming keys require (see ProgrammingKeys): a notice after EXECUTE and after a
// procedure card that runs a procedure, nothing while the robot records, else the card's
// running time. An entry that names no card is refused.
Result<TransmissionPlan> programPlan(const QStringList& entries, const cardListClass& cards);

// The whole byte stream of a drawing: OUBLIE and APPRENDS, so that the robot records the drawing
// afresh, L_C, the drawing's own cards, then L_C again. Fails with the message that tells which
// opening or closing card the catalogue lacks.
Result<QList<CardRef>> drawingSequence(const QList<CardRef>& drawingCards,
                                       const cardListClass& cards);

// A drawing: its sequence, each card followed by the batch pause, OUBLIE and APPRENDS by their
// running times too, with the progress of the drawing's own cards counted against cardCount. A
// drawing without a card of its own is refused.
Result<TransmissionPlan> drawingPlan(const QList<CardRef>& drawingCards, std::int16_t cardCount,
                                     const cardListClass& cards);

// The test program of a movement card: a pen mark, the card repeated nearest(target / value)
// times, a second mark, then EXECUTE. A card whose nominal step is 0 is refused.
Result<TransmissionPlan> calibrationPlan(const CardRef& card, std::int16_t target,
                                         const cardListClass& cards);

// Why there is no card of that name: it is not in the catalogue, or the catalogue could not be
// loaded.
QString unknownCardIn(const cardListClass& cards, const QString& name);

// How long a transmission takes: the cards (bytes) it sends, the time to send them (its waits,
// the notices' answers aside) and the time the robot needs to carry them out.
struct TransmissionEstimate {
    int bytes = 0;
    qint64 sendMs = 0;
    qint64 robotMs = 0;
};
TransmissionEstimate estimateOf(const TransmissionPlan& plan);

// The two times of an estimate, as the console shows them: of a drawing, "Envoi : 1 min 05 s —
// tracé par le Ruvo : 3 min 10 s"; of a card program, "Envoi du programme : 5 s — exécution par
// le Ruvo : 12 s".
QString estimateText(const TransmissionEstimate& estimate);
QString programEstimateText(const TransmissionEstimate& estimate);

// A duration as the console shows it: "45 s", "3 min 05 s", "1 h 02 min".
QString durationText(qint64 ms);

// What the user is told after a stop: how many cards went out and how the robot was left.
QString stoppedMessage(const TransmissionOutcome& outcome);
