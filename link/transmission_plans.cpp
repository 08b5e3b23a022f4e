#include "transmission_plans.h"

#include "card_table.h"
#include "numbers.h"
#include "programming_keys.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The texts of this file, translated in the context "TransmissionPlans".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TransmissionPlans)
};

// The fixed pauses of a calibration test's opening.
constexpr int calibrationPauseMs = 500;

QString progressText(const QString& caption, int k, int count, const QString& text) {
    return caption +
           QStringLiteral("%1/%2 : %3").arg(QString::number(k), QString::number(count), text);
}

qint64 runningTimeOf(const CardRef& card) {
    return std::max<qint64>(card->runningTime, 0);
}

// A card's running time; 0 or less (-1: not waited for) means no wait.
void addRunningTime(TransmissionStep& step) {
    if (step.card->runningTime > 0)
        step.waits.push_back(step.card->runningTime);
}

// The robot as a plan sees it: its programming keys, and the time it needs for what it carries
// out, the recorded program and the named procedures run at their cards' running times.
class RobotTime {
public:
    // card is looked up in the card table by name, exact case (a name in another case is a card
    // like any other). Gives the effect; spent() then tells the time the card makes the robot
    // spend.
    ProgrammingKeys::Effect receive(const CardRef& card, const QString& name) {
        using E = ProgrammingKeys::Effect;
        const CardInfo* info = cardInfo(name);
        const int procedure = info ? info->procedureNumber() : 0;
        const E effect = keys_.receive(info);
        spent_ = 0;
        switch (effect) {
        case E::Recorded:
            program_ += procedure > 0 ? procedures_.value(procedure) : runningTimeOf(card);
            break;
        case E::StartsLearning:
            break;
        case E::Forgets:
            program_ = 0;
            spent_ = runningTimeOf(card);
            break;
        case E::MarksDeletion:
            spent_ = keys_.learning() ? 0 : runningTimeOf(card);
            break;
        case E::RunsProgram:
            spent_ = program_;
            break;
        case E::CallsProcedure:
            spent_ = procedures_.value(procedure);
            break;
        case E::NamesProcedure:
            procedures_.insert(procedure, program_);
            spent_ = runningTimeOf(card);
            break;
        case E::DeletesProcedure:
            procedures_.remove(procedure);
            spent_ = runningTimeOf(card);
            break;
        case E::EndsForNaming:
        case E::CarriedOut:
            spent_ = runningTimeOf(card);
            break;
        }
        return effect;
    }

    bool learning() const { return keys_.learning(); }
    qint64 spent() const { return spent_; }
    // What a run of the recorded program takes.
    qint64 program() const { return program_; }

private:
    ProgrammingKeys keys_;
    qint64 spent_ = 0;
    qint64 program_ = 0;
    QHash<int, qint64> procedures_;
};

// A card of a batch: its byte, then the batch pause.
TransmissionStep batchStep(const CardRef& card, const RobotTime& robot) {
    TransmissionStep step;
    step.card = card;
    step.waits = {batchPauseMs};
    step.learning = robot.learning();
    return step;
}

// The catalogue's card that does action, or the message that tells why there is none.
Result<CardRef> catalogueCard(const cardListClass& cards, CardAction action) {
    const QString& name = cardDoing(action).name;
    CardRef card = cards.listByName().find(name);
    if (!card)
        return Failure(unknownCardIn(cards, name));
    return card;
}

// OUBLIE in a batch with its running time, for a stop that leaves the robot learning.
std::optional<TransmissionStep> forgetStep(const cardListClass& cards) {
    const Result<CardRef> forget = catalogueCard(cards, CardAction::Forget);
    if (!forget)
        return std::nullopt;
    TransmissionStep step;
    step.card = *forget;
    step.waits = {batchPauseMs};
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

Result<TransmissionPlan> programPlan(const QStringList& entries, const cardListClass& cards) {
    using E = ProgrammingKeys::Effect;
    const int count = static_cast<int>(entries.size());
    TransmissionPlan plan;
    plan.progressMaximum = count;
    plan.forgetOnStop = forgetStep(cards);
    RobotTime robot;
    for (int i = 0; i < count; ++i) {
        const QString& name = entries.at(i);
        CardRef card = cards.listByName().find(name);
        if (!card)
            return Failure(Tr::tr("Entry %1 of the program: %2")
                               .arg(QString::number(i + 1), unknownCardIn(cards, name)));

        const E effect = robot.receive(card, name);
        plan.robotTimeMs += robot.spent();
        TransmissionStep step = batchStep(card, robot);
        step.programEntry = i;
        step.progressText = progressText(Tr::tr("Sending command "), i + 1, count, card->text);
        step.progressValue = i + 1;
        // What the robot runs is waited for by the user, who answers the notice once it is
        // done; what it records takes it no time.
        if (effect == E::RunsProgram || effect == E::CallsProcedure) {
            step.notice = Tr::tr(
                (effect == E::RunsProgram ? executeNotice : procedureNotice).toUtf8().constData());
            step.noticeMs = robot.spent();
        } else if (!robot.learning()) {
            addRunningTime(step);
        }
        plan.steps.push_back(std::move(step));
    }
    return plan;
}

Result<QList<CardRef>> drawingSequence(const QList<CardRef>& drawingCards,
                                       const cardListClass& cards) {
    QList<CardRef> opening;
    for (const CardAction action : {CardAction::Forget, CardAction::Learn, CardAction::PenUp}) {
        const Result<CardRef> card = catalogueCard(cards, action);
        if (!card)
            return Failure(card.error());
        opening.append(*card);
    }
    return opening + drawingCards + QList<CardRef>{opening.last()};
}

Result<TransmissionPlan> drawingPlan(const QList<CardRef>& drawingCards, std::int16_t cardCount,
                                     const cardListClass& cards) {
    const Result<QList<CardRef>> sequence = drawingSequence(drawingCards, cards);
    if (!sequence)
        return Failure(sequence.error());
    // The opening and closing cards alone would only wipe what the robot has learned.
    if (drawingCards.isEmpty())
        return Failure(Tr::tr("The drawing gives no card at this size, its lines being too "
                              "short for the Ruvo's steps: nothing was sent."));
    const QList<CardRef>& all = *sequence;
    TransmissionPlan plan;
    plan.progressMaximum = cardCount;
    plan.forgetOnStop = forgetStep(cards);
    RobotTime robot;
    for (qsizetype i = 0; i < all.size(); ++i) {
        robot.receive(all[i], all[i]->name);
        TransmissionStep step = batchStep(all[i], robot);
        if (i < 2) {
            // OUBLIE and APPRENDS take their running times.
            addRunningTime(step);
        } else if (i < all.size() - 1 && i > 2) {
            const int k = static_cast<int>(i - 2);
            step.progressText =
                progressText(QStringLiteral("Envoi commande "), k, cardCount, all[i]->text);
            step.progressValue = k;
        }
        plan.steps.push_back(std::move(step));
    }
    // The robot draws when the learned drawing is run.
    plan.robotTimeMs = robot.program();
    return plan;
}

Result<TransmissionPlan> calibrationPlan(const CardRef& card, std::int16_t target,
                                         const cardListClass& cards) {
    if (card->value == 0)
        return Failure(Tr::tr("The card \"%1\" cannot be tested: its nominal step "
                              "(section [value] of the settings file) is 0.")
                           .arg(card->name));
    // The cards of the test program around the tested one.
    const CardInfo* fixed[] = {&cardDoing(CardAction::Forget),
                               &cardDoing(CardAction::Learn),
                               &cardDoing(CardAction::PenDown),
                               &cardDoing(CardAction::PenUp),
                               &cardDoing(CardAction::Execute),
                               movementCard(CardRole::Move, CardSide::Backward, 10),
                               movementCard(CardRole::Move, CardSide::Forward, 20),
                               movementCard(CardRole::Move, CardSide::Forward, 1)};
    CardRef found[std::size(fixed)];
    for (std::size_t i = 0; i < std::size(fixed); ++i) {
        found[i] = cards.listByName().find(fixed[i]->name);
        if (!found[i])
            return Failure(unknownCardIn(cards, fixed[i]->name));
    }
    const auto& [forget, learn, penDown, penUp, execute, back10, forward20, forward1] = found;

    TransmissionPlan plan;
    plan.progressMaximum = 100;
    plan.forgetOnStop = forgetStep(cards);
    RobotTime robot;
    const auto add = [&](const CardRef& c) {
        robot.receive(c, c->name);
        plan.steps.push_back(batchStep(c, robot));
        return &plan.steps.back();
    };

    add(forget)->waits.push_back(calibrationPauseMs);
    add(learn)->waits.push_back(calibrationPauseMs);
    add(penDown);
    if (card->isRotation)
        add(back10);
    if (card->isTranslation) {
        add(forward1);
        add(penUp);
    }
    const int count = static_cast<int>(nearest(target / card->value));
    for (int k = 1; k <= count; ++k) {
        TransmissionStep* step = add(card);
        step->progressText = progressText(Tr::tr("Sending command "), k, count, card->text);
        step->progressValue = static_cast<double>(k) / count * 100;
    }
    if (card->isRotation)
        add(forward20);
    if (card->isTranslation) {
        add(penDown);
        add(forward1);
    }
    add(penUp);
    add(execute);
    // The robot's time is the test program's run.
    plan.robotTimeMs = robot.spent();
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
    QString text =
        Tr::tr("The transmission was stopped: %n of %1 cards went out.", nullptr, outcome.cardsSent)
            .arg(outcome.cardCount);
    if (outcome.robotForgot)
        text += Tr::tr(" The Ruvo was learning: OUBLIE was sent after the last card, so "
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
