/*
 * Turns program and drawing requests into plans and sends each through Com, asking the user first
 * when the planned sending time exceeds a threshold from the settings. Both requests go through
 * sendOnceConfirmed, which estimates the same plan object that is later sent and puts the sending
 * and robot times into the question. The constructor also listens to the link's finished signal,
 * so every stopped transmission is reported through the prompts.
 */
#include "transmission_requests.h"

#include "numbers.h"
#include "settings_store.h"

#include <QCoreApplication>

namespace {

// The texts of this file, translated in the context "TransmissionRequests".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TransmissionRequests)
};

} // namespace

TransmissionRequests::TransmissionRequests(Com& com, const cardListClass& cards,
                                           UserPrompts& prompts, const SettingsStore& settings,
                                           QObject* parent)
    : QObject(parent), com_(com), cards_(cards), prompts_(prompts), settings_(settings) {
    // Every stop is said, whichever window's transmission it ended.
    connect(&com_, &CardSender::finished, this, [this](const TransmissionOutcome& o) {
        if (o.status == TransmissionOutcome::Status::Stopped)
            prompts_.message(stoppedMessage(o));
    });
}

// The threshold is read on each call, so a changed setting applies to the next request. Example:
// "2.5" gives 2.5 × 60000 = 150000 ms; "-1", or a text parseDecimal yields no number for, gives 10
// × 60000 = 600000 ms.
qint64 TransmissionRequests::confirmationThresholdMs() const {
    const QString text =
        settings_.read(QStringLiteral("com"), QStringLiteral("confirmDrawingMinutes"), QString());
    const auto minutes = parseDecimal(text);
    return static_cast<qint64>((minutes && *minutes >= 0 ? *minutes : defaultConfirmMinutes) *
                               60000);
}

bool TransmissionRequests::sendOnceConfirmed(Result<TransmissionPlan> plan, const QString& question,
                                             const PortChoice& port, TransmissionDisplay& display,
                                             TransmissionDone done) {
    // A busy link is refused before anything is asked, so the user never answers a question for a
    // transmission that cannot start.
    if (com_.isBusy())
        return false;
    // A failed plan skips the question and goes to send unchanged. A plan at or below the
    // threshold also goes out without asking, e.g. 9 min against the default 10.
    if (!plan || estimateOf(*plan).sendMs <= confirmationThresholdMs())
        return com_.send(std::move(plan), port, display, std::move(done));
    const TransmissionEstimate estimate = estimateOf(*plan);
    // %1 is the sending time and %2 the robot's time. The display is captured by address, so it
    // must outlive the user's answer.
    prompts_.confirm(question.arg(durationText(estimate.sendMs), durationText(estimate.robotMs)),
                     this,
                     [this, plan = std::move(plan), port, display = &display,
                      done = std::move(done)](bool yes) mutable {
                         // done is passed as a copy here, so it can still be called below if send
                         // refuses the plan.
                         if (yes && com_.send(std::move(plan), port, *display, done))
                             return;
                         // A "no" or a refusal ends with a single NotSent outcome, so done is
                         // still called exactly once.
                         if (done) {
                             TransmissionOutcome notSent;
                             notSent.status = TransmissionOutcome::Status::NotSent;
                             done(notSent);
                         }
                     });
    // true here means the request waits on the user's answer; nothing has gone out yet.
    return true;
}

bool TransmissionRequests::sendProgram(const QStringList& entries, const PortChoice& port,
                                       TransmissionDisplay& display, TransmissionDone done) {
    // An empty program bypasses planning and confirmation and goes directly to Com's sendProgram.
    if (entries.isEmpty())
        return com_.sendProgram(entries, port, display, std::move(done));
    return sendOnceConfirmed(programPlan(entries, cards_),
                             Tr::tr("Sending this program takes about %1, and the Ruvo "
                                    "then needs about %2 to carry it out. Send it now?"),
                             port, display, std::move(done));
}

bool TransmissionRequests::sendDrawing(const QList<CardRef>& drawingCards, std::int16_t cardCount,
                                       const PortChoice& port, TransmissionDisplay& display,
                                       TransmissionDone done) {
    return sendOnceConfirmed(drawingPlan(drawingCards, cardCount, cards_),
                             Tr::tr("Sending this drawing takes about %1, and the Ruvo "
                                    "then needs about %2 to draw it. Send it now?"),
                             port, display, std::move(done));
}

bool TransmissionRequests::testPort(const PortChoice& port) {
    return com_.sendSoundCheck(port);
}
