#pragma once

#include "card_sender.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <vector>

// Runs an event loop until done() holds, checked whenever the sender's state changes (60 s at
// most).
inline void runUntil(const CardSender& sender, const std::function<bool()>& done) {
    if (done())
        return;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(&sender, &CardSender::busyChanged, &loop, check);
    QObject::connect(&sender, &CardSender::finished, &loop, check);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop while the sender is busy: a transmission started by a click runs to its
// end.
inline void waitWhileBusy(const CardSender& sender) {
    runUntil(sender, [&] { return !sender.isBusy(); });
}

// Follows a sender's transmissions, for tests that run one to its end:
//   EXPECT_TRUE(sent(com.sendProgram(...)));
// runs the event loop until the transmission that the call started has ended.
class TransmissionWatch {
public:
    explicit TransmissionWatch(CardSender& sender) : sender_(sender) {
        QObject::connect(&sender, &CardSender::finished, &context_,
                         [this](const TransmissionOutcome& o) { outcomes.push_back(o); });
    }

    // False when the transmission did not start; else waits for its end and tells whether
    // every card went out.
    bool operator()(bool started) { return started && waitForEnd(); }

    // Waits for the end of the transmission that runs (started by a click, say), or that has
    // ended since the last one waited for, and tells whether every card went out.
    bool waitForEnd() {
        runUntil(sender_, [this] { return outcomes.size() > consumed_; });
        if (outcomes.size() <= consumed_)
            return false;
        return outcomes[consumed_++].sent();
    }

    // The outcome of the last transmission that ended.
    const TransmissionOutcome& last() const { return outcomes.back(); }

    std::vector<TransmissionOutcome> outcomes;

private:
    CardSender& sender_;
    QObject context_;
    std::size_t consumed_ = 0;
};
