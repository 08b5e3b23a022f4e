#include "waiter.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

void EventLoopWaiter::wait(int ms) {
    if (ms <= 0)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop may end early (a timer rounded down, the application asked to quit): wait again
    // for what is left.
    for (Clock::duration left = deadline - Clock::now(); left > Clock::duration::zero();
         left = deadline - Clock::now()) {
        timer.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        loop.exec();
    }
}
