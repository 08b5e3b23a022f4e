#include "waiter.h"

#include <thread>

namespace {

// The event loop's timers fire on whole milliseconds, often one late. The last stretch of a wait
// is spent here instead, checking the clock, so that a batch of many cards is not paced a
// millisecond slower a card.
constexpr std::chrono::milliseconds finalStretch{2};

} // namespace

TimerWaiter::TimerWaiter(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TimerWaiter::expired);
}

void TimerWaiter::wait(int ms, std::function<void()> done) {
    if (ms <= 0) {
        done();
        return;
    }
    deadline_ = Clock::now() + std::chrono::milliseconds(ms);
    done_ = std::move(done);
    // Even a short wait ends from the event loop, after the call has returned.
    timer_.start(
        std::max(std::chrono::milliseconds(ms) - finalStretch, std::chrono::milliseconds(0)));
}

void TimerWaiter::cancel() {
    timer_.stop();
    done_ = nullptr;
}

void TimerWaiter::expired() {
    const Clock::duration left = deadline_ - Clock::now();
    if (left > finalStretch) {
        timer_.start(std::chrono::floor<std::chrono::milliseconds>(left - finalStretch));
        return;
    }
    while (Clock::now() < deadline_)
        std::this_thread::yield();
    if (auto done = std::exchange(done_, nullptr))
        done();
}
