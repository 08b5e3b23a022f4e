/*
 * Routes the console's notices to the teacher's prompts, the pupil's scanning prompts or the
 * calibration window's, by tracking whose transmission runs. nextIs marks the request about to be
 * made. follow's busyChanged handler moves that mark into transmission_ when the link turns busy,
 * and clears transmission_ one event-loop turn after it stops, so what is said when it ends still
 * reaches the same person. target picks the prompts from current().
 */
#include "console_notices.h"

#include <QTimer>

// The pupil's prompts are built on the teacher's prompts.
ConsoleNotices::ConsoleNotices(UserPrompts& teacher) : teacher_(teacher), pupil_(teacher) {}

void ConsoleNotices::follow(CardSender& sender) {
    sender_ = &sender;
    QObject::connect(sender_, &CardSender::busyChanged, &context_, [this](bool busy) {
        ++generation_;
        if (busy) {
            // A transmission started without a preceding nextIs belongs to the teacher.
            transmission_ = next_.value_or(Origin::Teacher);
            next_.reset();
            return;
        }
        // What the transmission says once it has ended is said from the same call; after it,
        // notices are the teacher's again.
        QTimer::singleShot(0, &context_, [this, generation = generation_] {
            if (generation == generation_)
                transmission_.reset();
        });
    });
}

void ConsoleNotices::setCalibration(QWidget* window, UserPrompts* prompts) {
    calibrationWindow_ = window;
    calibration_ = prompts;
}

ConsoleNotices::Origin ConsoleNotices::current() const {
    if (transmission_)
        return *transmission_;
    return next_.value_or(Origin::Teacher);
}

UserPrompts& ConsoleNotices::target() {
    switch (current()) {
    case Origin::Pupil:
        return pupil_;
    case Origin::Calibration:
        // Only while the window still exists (QPointer) and is visible; otherwise notices fall
        // through to the teacher.
        if (calibration_ && calibrationWindow_ && calibrationWindow_->isVisible())
            return *calibration_;
        break;
    case Origin::Teacher:
        break;
    }
    return teacher_;
}

void ConsoleNotices::message(const QString& text, const QObject* context,
                             Acknowledged acknowledged) {
    target().message(text, context, std::move(acknowledged));
}

void ConsoleNotices::error(const QString& text) {
    UserPrompts& to = target();
    // A refusal before any transmission started is said once; the next request starts afresh.
    if ((!sender_ || !sender_->isBusy()) && !transmission_)
        next_.reset();
    to.error(text);
}

void ConsoleNotices::confirm(const QString& text, const QObject* context, Answered answered) {
    // Questions are the teacher's, at the window that asked.
    UserPrompts& to = current() == Origin::Calibration ? target() : teacher_;
    to.confirm(text, context, std::move(answered));
}

PupilSender::PupilSender(CardSender& link, ConsoleNotices& notices)
    : link_(link), notices_(notices) {
    connect(&link_, &CardSender::busyChanged, this, [this](bool busy) { setBusy(busy); });
    connect(&link_, &CardSender::finished, this, &CardSender::finished);
}

bool PupilSender::sendCard(const CardRef& card, TransmissionDone done) {
    // A busy link refuses without touching the mark of the running transmission.
    if (link_.isBusy())
        return false;
    notices_.nextIs(ConsoleNotices::Origin::Pupil);
    const bool started = link_.sendCard(card, std::move(done));
    // When the link refuses, the mark goes back to the teacher for the next request.
    if (!started)
        notices_.nextIs(ConsoleNotices::Origin::Teacher);
    return started;
}
