#include "transmission.h"

#include "prompts.h"
#include "transmission_display.h"
#include "waiter.h"

#include <numeric>

qint64 TransmissionPlan::waitsFrom(std::size_t first) const {
    qint64 total = 0;
    for (std::size_t i = first; i < steps.size(); ++i)
        total += std::accumulate(steps[i].waits.begin(), steps[i].waits.end(), qint64{0});
    return total;
}

Transmission::Transmission(TransmissionPlan plan, std::unique_ptr<SerialLine> line, Waiter& waiter,
                           UserPrompts& prompts, TransmissionDisplay& display, QObject* parent)
    : QObject(parent), plan_(std::move(plan)), line_(std::move(line)), waiter_(waiter),
      prompts_(prompts), display_(display), cardCount_(static_cast<int>(plan_.steps.size())) {}

Transmission::~Transmission() {
    if (waiting_)
        waiter_.cancel();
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
    }
    if (auto error = line_->open(settings))
        return end(TransmissionOutcome::Status::Failed, error);
    advance();
}

qint64 Transmission::timeLeftMs() const {
    if (phase_ != Phase::Card && phase_ != Phase::Waits)
        return 0;
    qint64 left = plan_.waitsFrom(next_ + (phase_ == Phase::Waits ? 1 : 0));
    if (phase_ == Phase::Waits) {
        const std::vector<int>& waits = plan_.steps[next_].waits;
        // The wait that runs counts whole: the waiter does not say how far it has come.
        for (std::size_t w = nextWait_ > 0 ? nextWait_ - 1 : 0; w < waits.size(); ++w)
            left += waits[w];
    }
    return left;
}

void Transmission::advance() {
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
        if (stopAsked_ && !stopped_) {
            stopped_ = true;
            plan_.steps.resize(next_);
            // What the robot received last leaves it recording: make it forget the half program.
            if (next_ > 0 && plan_.steps.back().learning && plan_.forgetOnStop) {
                plan_.steps.push_back(*plan_.forgetOnStop);
                forgetting_ = true;
            }
        }
        if (next_ == plan_.steps.size()) {
            phase_ = Phase::Drain;
            line_->drain([this](const std::optional<QString>& error) {
                if (error)
                    return end(TransmissionOutcome::Status::Failed, error);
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
    if (progressShown_)
        display_.setTimeLeft(timeLeftMs());
    const QByteArray byte(1, static_cast<char>(static_cast<std::uint8_t>(s.card->code)));
    phase_ = Phase::Waits;
    nextWait_ = 0;
    line_->write(byte, [this](const std::optional<QString>& error) { written(error); });
}

void Transmission::written(const std::optional<QString>& error) {
    if (error)
        return end(TransmissionOutcome::Status::Failed, error);
    if (!forgetting_ || next_ + 1 < plan_.steps.size())
        ++cardsSent_;
    advance();
}

void Transmission::runWaits() {
    const TransmissionStep& s = plan_.steps[next_];
    if (nextWait_ < s.waits.size()) {
        waiting_ = true;
        waiter_.wait(s.waits[nextWait_++], [this] {
            waiting_ = false;
            advance();
        });
        return;
    }
    if (!s.notice.isEmpty())
        prompts_.message(s.notice);
    ++next_;
    phase_ = Phase::Card;
    moreToDo_ = true;
}

void Transmission::end(TransmissionOutcome::Status status, const std::optional<QString>& error) {
    phase_ = Phase::Ended;
    restore();
    if (error)
        prompts_.error(*error);
    TransmissionOutcome outcome;
    outcome.status = status;
    outcome.cardsSent = cardsSent_;
    outcome.cardCount = cardCount_;
    outcome.robotForgot = forgetting_ && status == TransmissionOutcome::Status::Stopped;
    emit finished(outcome);
}

void Transmission::restore() {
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
