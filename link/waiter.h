#pragma once

// Every wait of a transmission goes through a waiter, so that tests can record the waits
// instead of sleeping.
class Waiter {
public:
    virtual ~Waiter() = default;
    // Returns after at least ms milliseconds; 0 or less returns at once.
    virtual void wait(int ms) = 0;
};

// Waits in a local event loop, so that the application keeps painting and answering the window
// system meanwhile. The wait ends within a few milliseconds after the time asked, never before.
// Whoever waits must make sure that nothing run by the event loop can interfere with what it
// is doing (transmissions keep the windows disabled and the link busy).
class EventLoopWaiter : public Waiter {
public:
    void wait(int ms) override;
};
