#include "transmission_plans.h"

#include "card_table.h"
#include "numbers.h"

#include <QHash>

namespace {

// The fixed pauses of a calibration test's opening.
constexpr int calibrationPauseMs = 500;

QString progressText(const QString& caption, int k, int count, const QString& text) {
    return caption +
           QStringLiteral("%1/%2 : %3").arg(QString::number(k), QString::number(count), text);
}

// A card of a batch: its byte, then the batch pause.
TransmissionStep batchStep(const CardRef& card, bool learning) {
    TransmissionStep step;
    step.card = card;
    step.waits = {batchPauseMs};
    step.learning = learning;
    return step;
}

qint64 runningTimeOf(const CardRef& card) {
    return std::max<qint64>(card->runningTime, 0);
}

// A card's running time; 0 or less (-1: not waited for) means no wait.
void addRunningTime(TransmissionStep& step) {
    if (step.card->runningTime > 0)
        step.waits.push_back(step.card->runningTime);
}

// OUBLIE in a batch with its running time, for a stop that leaves the robot learning.
std::optional<TransmissionStep> forgetStep(const cardListClass& cards) {
    const CardRef forget = cards.listByName().find(QStringLiteral("OUBLIE"));
    if (!forget)
        return std::nullopt;
    TransmissionStep step = batchStep(forget, false);
    addRunningTime(step);
    return step;
}

} // namespace

QString unknownCardIn(const cardListClass& cards, const QString& name) {
    return cards.isValid() ? unknownCardMessage(name) : cards.error();
}

TransmissionPlan singleCardPlan(const CardRef& card) {
    TransmissionPlan plan;
    TransmissionStep step;
    step.card = card;
    addRunningTime(step);
    plan.steps.push_back(std::move(step));
    plan.robotTimeMs = runningTimeOf(card);
    return plan;
}

std::variant<TransmissionPlan, QString> programPlan(const QStringList& entries,
                                                    const cardListClass& cards) {
    const int count = static_cast<int>(entries.size());
    TransmissionPlan plan;
    plan.progressMaximum = count;
    plan.forgetOnStop = forgetStep(cards);
    // The robot's programming keys by the card table's rules, letter case included.
    bool learning = false;
    bool deletionPending = false;
    bool namingPending = false;
    // The robot's time: the learned program and the procedures named after it.
    qint64 learned = 0;
    QHash<QString, qint64> procedures;
    for (int i = 0; i < count; ++i) {
        const QString& name = entries.at(i);
        CardRef card = cards.listByName().find(name);
        if (!card)
            return QStringLiteral("Entry %1 of the program: %2")
                .arg(QString::number(i + 1), unknownCardIn(cards, name));

        // A recorded card adds its running time to the program, a procedure call its procedure.
        if (learning && !namesProcedure(name) && !forgetsProgram(name))
            learned += procedureNumber(name) > 0 ? procedures.value(name) : runningTimeOf(card);
        if (startsLearning(name)) {
            learning = true;
            learned = 0;
        }
        if (forgetsProgram(name))
            learning = false;
        if (deletesProcedure(name))
            deletionPending = true;
        if (namesProcedure(name)) {
            namingPending = true;
            learning = false;
        }

        TransmissionStep step = batchStep(card, learning);
        step.programEntry = i;
        step.progressText =
            progressText(QStringLiteral("Sending command "), i + 1, count, card->text);
        step.progressValue = i + 1;
        if (executesProgram(name)) {
            step.notice = executeNotice;
            plan.robotTimeMs += learned;
        } else if (learning) {
            // The robot records the card; it does nothing yet.
        } else if (procedureNumber(name) > 0) {
            if (deletionPending) {
                deletionPending = false;
                procedures.remove(name);
                addRunningTime(step);
                plan.robotTimeMs += runningTimeOf(card);
            } else if (namingPending) {
                namingPending = false;
                procedures.insert(name, learned);
                addRunningTime(step);
                plan.robotTimeMs += runningTimeOf(card);
            } else {
                step.notice = procedureNotice;
                plan.robotTimeMs += procedures.value(name);
            }
        } else {
            addRunningTime(step);
            plan.robotTimeMs += runningTimeOf(card);
        }
        plan.steps.push_back(std::move(step));
    }
    return plan;
}

std::variant<QList<CardRef>, QString> drawingSequence(const QList<CardRef>& drawingCards,
                                                      const CardCollection& listByName) {
    CardRef opening[3];
    const char* names[] = {"OUBLIE", "APPRENDS", "L_C"};
    for (int i = 0; i < 3; ++i) {
        opening[i] = listByName.find(QLatin1String(names[i]));
        if (!opening[i])
            return QString::fromLatin1(names[i]);
    }
    return QList<CardRef>{opening[0], opening[1], opening[2]} + drawingCards +
           QList<CardRef>{opening[2]};
}

std::variant<TransmissionPlan, QString> drawingPlan(const QList<CardRef>& drawingCards,
                                                    std::int16_t cardCount,
                                                    const cardListClass& cards) {
    const auto sequence = drawingSequence(drawingCards, cards.listByName());
    if (const QString* missing = std::get_if<QString>(&sequence))
        return unknownCardIn(cards, *missing);
    // The opening and closing cards alone would only wipe what the robot has learned.
    if (drawingCards.isEmpty())
        return QStringLiteral("The drawing gives no card at this size, its lines being too short "
                              "for the Ruvo's steps: nothing was sent.");
    const QList<CardRef>& all = std::get<QList<CardRef>>(sequence);
    TransmissionPlan plan;
    plan.progressMaximum = cardCount;
    plan.forgetOnStop = forgetStep(cards);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Once APPRENDS has gone, the robot records the drawing.
        TransmissionStep step = batchStep(all[i], i >= 1);
        // Run later, the learned drawing takes the running times of all it recorded.
        if (i >= 2)
            plan.robotTimeMs += runningTimeOf(all[i]);
        if (i < 2) {
            addRunningTime(step);
        } else if (i < all.size() - 1 && i > 2) {
            const int k = static_cast<int>(i - 2);
            step.progressText =
                progressText(QStringLiteral("Envoi commande "), k, cardCount, all[i]->text);
            step.progressValue = k;
        }
        plan.steps.push_back(std::move(step));
    }
    return plan;
}

std::variant<TransmissionPlan, QString> calibrationPlan(const CardRef& card, std::int16_t target,
                                                        const cardListClass& cards) {
    if (card->value == 0)
        return QStringLiteral("The card \"%1\" cannot be tested: its nominal step (section "
                              "[value] of the settings file) is 0.")
            .arg(card->name);
    QHash<QString, CardRef> fixed;
    for (const char* name :
         {"OUBLIE", "APPRENDS", "B_C", "L_C", "EXECUTE", "RE_10", "AV_20", "AV_1"}) {
        const QString key = QLatin1String(name);
        CardRef found = cards.listByName().find(key);
        if (!found)
            return unknownCardIn(cards, key);
        fixed.insert(key, std::move(found));
    }
    TransmissionPlan plan;
    plan.progressMaximum = 100;
    plan.forgetOnStop = forgetStep(cards);
    // Everything after APPRENDS is recorded until EXECUTE runs it.
    bool learning = false;
    const auto add = [&](const CardRef& c) {
        if (learning && !startsLearning(c->name))
            plan.robotTimeMs += runningTimeOf(c);
        plan.steps.push_back(batchStep(c, learning));
        return &plan.steps.back();
    };
    const auto addNamed = [&](const char* name) {
        return add(fixed.value(QLatin1String(name)));
    };

    addNamed("OUBLIE")->waits.push_back(calibrationPauseMs);
    learning = true;
    addNamed("APPRENDS")->waits.push_back(calibrationPauseMs);
    addNamed("B_C");
    if (card->isRotation)
        addNamed("RE_10");
    if (card->isTranslation) {
        addNamed("AV_1");
        addNamed("L_C");
    }
    const int count = static_cast<int>(nearest(target / card->value));
    for (int k = 1; k <= count; ++k) {
        TransmissionStep* step = add(card);
        step->progressText = progressText(QStringLiteral("Sending command "), k, count, card->text);
        step->progressValue = static_cast<double>(k) / count * 100;
    }
    if (card->isRotation)
        addNamed("AV_20");
    if (card->isTranslation) {
        addNamed("B_C");
        addNamed("AV_1");
    }
    addNamed("L_C");
    learning = false;
    addNamed("EXECUTE");
    return plan;
}

TransmissionEstimate estimateOf(const TransmissionPlan& plan) {
    return {static_cast<int>(plan.steps.size()), plan.waitsFrom(0), plan.robotTimeMs};
}

QString durationText(qint64 ms) {
    // Whole seconds, rounded up: a time left never shows 0 s while something is left.
    const qint64 seconds = (std::max<qint64>(ms, 0) + 999) / 1000;
    const auto two = [](qint64 n) {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    };
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(two(seconds % 60));
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(two(seconds / 60 % 60));
}

QString stoppedMessage(const TransmissionOutcome& outcome) {
    QString text = QStringLiteral("The transmission was stopped: %1 of %2 cards went out.")
                       .arg(outcome.cardsSent)
                       .arg(outcome.cardCount);
    if (outcome.robotForgot)
        text += QStringLiteral(" The Ruvo was learning: OUBLIE was sent after the last card, so "
                               "that it keeps nothing of the half program.");
    return text;
}

QString estimateText(const TransmissionEstimate& estimate) {
    return QStringLiteral("Envoi : %1 — tracé par le Ruvo : %2")
        .arg(durationText(estimate.sendMs), durationText(estimate.robotMs));
}

QString programEstimateText(const TransmissionEstimate& estimate) {
    return QStringLiteral("Envoi du programme : %1 — exécution par le Ruvo : %2")
        .arg(durationText(estimate.sendMs), durationText(estimate.robotMs));
}
