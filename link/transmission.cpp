/*
 * Runs a TransmissionPlan as a state machine over the phases Card, Waits, Notice, Drain and Ended,
 * and sums a plan's waits and notice times. Every callback from the line, the waiter or a prompt
 * re-enters through advance, which loops instead of recursing when a callback comes back
 * synchronously. next_, nextWait_, since_ and waiting_ are shared by the stepping and by
 * timeLeftMs, which reads them to tell where the plan stands. restore runs both at the end and in
 * the destructor, and undoes only what start set up.
 */
#include "transmission.h"

#include "prompts.h"
#include "transmission_display.h"
#include "waiter.h"

#include <numeric>

namespace {

// A first at or past the end gives 0 instead of an iterator past the end: waits {500, 300} give
// 300 from 1 and 0 from 2.
qint64 sumOf(const std::vector<int>& waits, std::size_t first = 0) {
    return first >= waits.size()
               ? 0
               : std::accumulate(waits.begin() + static_cast<std::ptrdiff_t>(first), waits.end(),
                                 qint64{0});
}

} // namespace

qint64 TransmissionPlan::waitsFrom(std::size_t first) const {
    qint64 total = 0;
    for (std::size_t i = first; i < steps.size(); ++i)
        total += sumOf(steps[i].waits);
    return total;
}

// A step with waits {500} and noticeMs 2000 adds 2500.
qint64 TransmissionPlan::timeFrom(std::size_t first) const {
    qint64 total = waitsFrom(first);
    for (std::size_t i = first; i < steps.size(); ++i)
        total += steps[i].noticeMs;
    return total;
}

Transmission::Transmission(TransmissionPlan plan, std::unique_ptr<SerialLine> line, Waiter& waiter,
                           UserPrompts& prompts, TransmissionDisplay& display, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), line_(std::move(line)), waiter_(waiter),
      prompts_(prompts), display_(display), cardCount_(static_cast<int>(plan_.steps.size())) {
    ticker_.setInterval(tickMs);
    connect(&ticker_, &QTimer::timeout, this, &Transmission::showTimeLeft);
}

Transmission::~Transmission() {
    // Cancels the pending wait so the waiter does not call back into this destroyed object.
    if (waiting_)
        waiter_.cancel();
    notice_.reset();
    restore();
}

void Transmission::start(const LineSettings& settings) {
    display_.setWindowsEnabled(false);
    windowsDisabled_ = true;
    if (plan_.progressMaximum) {
        display_.setProgressMaximum(*plan_.progressMaximum);
        display_.setProgressValue(0);
        display_.setProgressVisible(true);
        progressShown_ = true;
        display_.setTimeLeft(timeLeftMs());
        ticker_.start();
    }
    // Ends before any card goes out; finished is then emitted before start returns.
    if (const Result<void> opened = line_->open(settings); !opened)
        return end(TransmissionOutcome::Status::Failed, opened.error());
    advance();
}

void Transmission::stop() {
    stopAsked_ = true;
    // Nothing more goes out after a notice the user has not answered.
    if (phase_ == Phase::Notice) {
        notice_.reset();
        noticeAnswered();
    }
}

qint64 Transmission::timeLeftMs() const {
    const qint64 elapsed = since_.isValid() ? since_.elapsed() : 0;
    switch (phase_) {
    case Phase::Card:
        return plan_.timeFrom(next_);
    case Phase::Waits: {
        const TransmissionStep& s = plan_.steps[next_];
        // nextWait_ counts the waits begun; the last of them runs while since_ is valid.
        const std::size_t running = waiting_ ? nextWait_ - 1 : nextWait_;
        const qint64 inWaits =
            sumOf(s.waits, running) - (waiting_ ? std::min<qint64>(elapsed, s.waits[running]) : 0);
        return inWaits + s.noticeMs + plan_.timeFrom(next_ + 1);
    }
    case Phase::Notice:
        return std::max<qint64>(plan_.steps[next_].noticeMs - elapsed, 0) +
               plan_.timeFrom(next_ + 1);
    case Phase::Drain:
    case Phase::Ended:
        break;
    }
    return 0;
}

void Transmission::showTimeLeft() {
    if (progressShown_)
        display_.setTimeLeft(timeLeftMs());
}

void Transmission::advance() {
    // A synchronous callback arriving during step only sets the flag, and the outer loop takes the
    // next step.
    if (advancing_) {
        moreToDo_ = true;
        return;
    }
    advancing_ = true;
    do {
        moreToDo_ = false;
        step();
    } while (moreToDo_);
    advancing_ = false;
}

void Transmission::step() {
    switch (phase_) {
    case Phase::Card:
        // A stop acts only between cards. stopped_ makes it happen once, so the appended forget
        // step is not cut off on the next pass.
        if (stopAsked_ && !stopped_) {
            stopped_ = true;
            // Drops the unsent steps, so back() is the last card sent.
            plan_.steps.resize(next_);
            // What the robot received last leaves it recording: make it forget the half program.
            if (next_ > 0 && plan_.steps.back().learning && plan_.forgetOnStop) {
                plan_.steps.push_back(*plan_.forgetOnStop);
                forgetting_ = true;
            }
        }
        // After a forget step was appended, next_ is still below the size, so OUBLIE goes out
        // before the drain.
        if (next_ == plan_.steps.size()) {
            phase_ = Phase::Drain;
            line_->drain([this](const Result<void>& drained) {
                if (!drained)
                    return end(TransmissionOutcome::Status::Failed, drained.error());
                end(stopped_ ? TransmissionOutcome::Status::Stopped
                             : TransmissionOutcome::Status::Sent);
            });
            return;
        }
        sendCard();
        return;
    case Phase::Waits:
        runWaits();
        return;
    case Phase::Notice:
    case Phase::Drain:
    case Phase::Ended:
        return;
    }
}

void Transmission::sendCard() {
    const TransmissionStep& s = plan_.steps[next_];
    if (s.programEntry >= 0)
        display_.selectProgramEntry(s.programEntry);
    if (!s.progressText.isNull())
        display_.setProgressText(s.progressText);
    if (s.progressValue)
        display_.setProgressValue(*s.progressValue);
    showTimeLeft();
    const QByteArray byte(1, static_cast<char>(static_cast<std::uint8_t>(s.card->code)));
    // Set before write, because the line may call back at once and advance must find the Waits
    // phase.
    phase_ = Phase::Waits;
    nextWait_ = 0;
    line_->write(byte, [this](const Result<void>& result) { written(result); });
}

void Transmission::written(const Result<void>& result) {
    if (!result)
        return end(TransmissionOutcome::Status::Failed, result.error());
    // The appended OUBLIE, the last step while forgetting, is not counted as a card sent.
    if (!forgetting_ || next_ + 1 < plan_.steps.size())
        ++cardsSent_;
    advance();
}

void Transmission::runWaits() {
    const TransmissionStep& s = plan_.steps[next_];
    if (nextWait_ < s.waits.size()) {
        waiting_ = true;
        since_.start();
        // nextWait_ is increased as the wait begins, hence the minus one in timeLeftMs while
        // waiting_.
        waiter_.wait(s.waits[nextWait_++], [this] {
            waiting_ = false;
            since_.invalidate();
            advance();
        });
        return;
    }
    // A stop skips the notice.
    if (!s.notice.isEmpty() && !stopAsked_)
        return showNotice();
    ++next_;
    phase_ = Phase::Card;
    // Makes advance's loop send the next card instead of recursing.
    moreToDo_ = true;
}

void Transmission::showNotice() {
    phase_ = Phase::Notice;
    since_.start();
    notice_ = std::make_unique<QObject>();
    showTimeLeft();
    prompts_.message(plan_.steps[next_].notice, notice_.get(), [this] { noticeAnswered(); });
}

void Transmission::noticeAnswered() {
    // Ignores an answer that comes after the phase has already moved on, such as after a stop took
    // the notice away.
    if (phase_ != Phase::Notice)
        return;
    since_.invalidate();
    ++next_;
    phase_ = Phase::Card;
    advance();
}

void Transmission::end(TransmissionOutcome::Status status, const QString& error) {
    phase_ = Phase::Ended;
    // Restores the display and closes the port before emitting, so whatever handles finished sees
    // them restored.
    restore();
    TransmissionOutcome outcome;
    outcome.status = status;
    outcome.cardsSent = cardsSent_;
    outcome.cardCount = cardCount_;
    // True only when a stop actually sent OUBLIE.
    outcome.robotForgot = forgetting_ && status == TransmissionOutcome::Status::Stopped;
    outcome.error = error;
    emit finished(outcome);
}

void Transmission::restore() {
    ticker_.stop();
    if (line_)
        line_->close();
    if (progressShown_) {
        display_.setProgressVisible(false);
        progressShown_ = false;
    }
    if (windowsDisabled_) {
        display_.setWindowsEnabled(true);
        windowsDisabled_ = false;
    }
}
