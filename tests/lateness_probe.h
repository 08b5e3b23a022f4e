#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

// How late the event loop has been while it lives: a precise timer ticks every tickMs and notes
// the largest delay of a tick past its time. A machine under load delays every timer of the loop
// alike, so a test bounds what its own timers may take by what the loop showed meanwhile,
// instead of by a fixed allowance that a busy machine would exceed.
class LatenessProbe {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int tickMs = 5;

    LatenessProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(tickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            const double since = std::chrono::duration<double, std::milli>(now - last_).count();
            worstMs_ = std::max(worstMs_, since - tickMs);
            last_ = now;
        });
        last_ = Clock::now();
        timer_.start();
    }

    // The largest lateness seen, in ms.
    double worstMs() const { return worstMs_; }
    // What a timer of the loop may be late by: the worst lateness seen, the probe's own tick (a
    // stall is seen only once the next tick is due) and the little the loop spends between a
    // timer's end and the next thing it does.
    double allowanceMs() const { return worstMs_ + tickMs + 10; }

private:
    QTimer timer_;
    Clock::time_point last_;
    double worstMs_ = 0;
};
