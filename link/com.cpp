/*
 * Runs the robot link: each send method refuses while a transmission runs, builds a plan for its
 * cards and passes it to start. start takes any port choice, marks the link busy and launches a
 * Transmission on a line the factory makes for the port held. The transmission's end arrives
 * through a queued connection that frees the link, then calls done, emits finished and shows any
 * error. stop asks the running transmission to end, while abandon deletes it, so no end is
 * announced.
 */
#include "com.h"

#include "card_table.h"

#include <QTimer>

namespace {

// Stands in when single cards or the sound check go out before setDisplay has given a display.
TransmissionDisplay noDisplay;

} // namespace

// settings_ starts from defaultLineSettings, whose parse result is dereferenced unchecked, so that
// text must parse.
Com::Com(const cardListClass& cards, UserPrompts& prompts, Waiter& waiter,
         SerialLineFactory lineFactory, QObject* parent)
    : CardSender(parent), cards_(cards), prompts_(prompts), waiter_(waiter),
      lineFactory_(std::move(lineFactory)), settings_(*parseLineSettings(defaultLineSettings)) {}

// Both texts are parsed before either is stored, so a bad port or settings text leaves the held
// ones unchanged.
Result<void> Com::applyPortChoice(const PortChoice& choice) {
    const Result<QString> port = parsePort(choice.number);
    if (!port)
        return Failure(port.error());
    const Result<LineSettings> settings = parseLineSettings(choice.settings);
    if (!settings)
        return Failure(settings.error());
    port_ = *port;
    settings_ = *settings;
    return {};
}

bool Com::usePort(const PortChoice& choice) {
    if (const Result<void> taken = applyPortChoice(choice); !taken) {
        prompts_.error(taken.error());
        return false;
    }
    return true;
}

bool Com::start(const Result<TransmissionPlan>& plan, const PortChoice* choice,
                TransmissionDisplay& display, TransmissionDone done) {
    if (!plan) {
        prompts_.error(plan.error());
        return false;
    }
    // A null choice, as for a single card with no followed choice, keeps the port and settings the
    // link holds.
    if (choice) {
        if (const Result<void> taken = applyPortChoice(*choice); !taken) {
            prompts_.error(taken.error());
            return false;
        }
    }
    setBusy(true);
    // Deleted once it has wholly returned; the link deletes one that is still running.
    auto* transmission =
        new Transmission(*plan, lineFactory_(port_), waiter_, prompts_, display, this);
    // running_ is a QPointer, so it turns null by itself once the transmission is deleted.
    running_ = transmission;
    // The end always comes from the event loop, never inside the send call (a port that
    // cannot be opened, a line that takes everything at once): whoever started the
    // transmission has wholly returned before the link is free again.
    connect(
        transmission, &Transmission::finished, this,
        [this, transmission, done = std::move(done)](const TransmissionOutcome& outcome) {
            // The link is freed before done and finished run, so either can start the next
            // transmission at once; deleteLater lets the transmission finish returning first.
            running_ = nullptr;
            transmission->deleteLater();
            setBusy(false);
            if (done)
                done(outcome);
            emit finished(outcome);
            // Said once the transmission has ended, outside the line's own signals.
            if (!outcome.error.isEmpty())
                prompts_.error(outcome.error);
        },
        Qt::QueuedConnection);
    // Started only after the connection exists, so an end reported at once still reaches the
    // handler.
    transmission->start(settings_);
    return true;
}

bool Com::send(Result<TransmissionPlan> plan, const PortChoice& choice,
               TransmissionDisplay& display, TransmissionDone done) {
    if (isBusy())
        return false;
    return start(plan, &choice, display, std::move(done));
}

void Com::stop() {
    if (running_)
        running_->stop();
}

void Com::abandon() {
    // Deleting a null pointer does nothing, so with nothing running abandon only clears busy; a
    // deleted transmission's connections go with it, so no end is announced.
    delete running_.data();
    running_ = nullptr;
    setBusy(false);
}

bool Com::sendCard(const CardRef& card, TransmissionDone done) {
    // A null card is refused without a message, unlike an unknown bell card below.
    if (isBusy() || !card)
        return false;
    return start(singleCardPlan(card), followed_, display_ ? *display_ : noDisplay,
                 std::move(done));
}

bool Com::sendSoundCheck(const PortChoice& choice, TransmissionDone done) {
    if (isBusy())
        return false;
    // The bell card is looked up by name at each call, since the catalogue may have been rebuilt.
    const QString& name = cardDoing(CardAction::Bell).name;
    const CardRef card = cards_.listByName().find(name);
    if (!card) {
        prompts_.error(unknownCardIn(cards_, name));
        return false;
    }
    return start(singleCardPlan(card), &choice, display_ ? *display_ : noDisplay, std::move(done));
}

bool Com::sendProgram(const QStringList& entries, const PortChoice& choice,
                      TransmissionDisplay& display, TransmissionDone done) {
    if (isBusy())
        return false;
    if (entries.isEmpty()) {
        // Nothing to send, and the port is left alone; the end comes as for any transmission.
        QTimer::singleShot(0, this, [this, done = std::move(done)] {
            const TransmissionOutcome nothing;
            if (done)
                done(nothing);
            emit finished(nothing);
        });
        return true;
    }
    return start(programPlan(entries, cards_), &choice, display, std::move(done));
}

bool Com::sendDrawing(const QList<CardRef>& cards, std::int16_t cardCount, const PortChoice& choice,
                      TransmissionDisplay& display, TransmissionDone done) {
    if (isBusy())
        return false;
    return start(drawingPlan(cards, cardCount, cards_), &choice, display, std::move(done));
}

bool Com::sendCalibrationTest(const CardRef& card, std::int16_t target, const PortChoice& choice,
                              TransmissionDisplay& display, TransmissionDone done) {
    if (isBusy() || !card)
        return false;
    return start(calibrationPlan(card, target, cards_), &choice, display, std::move(done));
}
