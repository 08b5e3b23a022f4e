#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Every wait of a transmission goes through a waiter, so that tests can record the waits
// instead of sleeping. A wait never blocks: done is called once the time has passed (a
// recording waiter may call it at once, before wait returns).
class Waiter {
public:
    virtual ~Waiter() = default;
    // Calls done after at least ms milliseconds; 0 or less calls it at once. One wait at a time.
    virtual void wait(int ms, std::function<void()> done) = 0;
    // Forgets the wait in progress: its done is not called.
    virtual void cancel() {}
};

// Waits on a precise timer of the event loop, so that the application keeps painting and
// answering the window system meanwhile; only the last two milliseconds hold the thread. The
// wait ends within a few milliseconds after the time asked, never before.
class TimerWaiter : public QObject, public Waiter {
    Q_OBJECT
public:
    explicit TimerWaiter(QObject* parent = nullptr);

    void wait(int ms, std::function<void()> done) override;
    void cancel() override;

private:
    void expired();

    using Clock = std::chrono::steady_clock;
    QTimer timer_;
    Clock::time_point deadline_;
    std::function<void()> done_;
};
