#pragma once

#include "card_sender.h"
#include "sound_player.h"
#include "test_printers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>

// Lets events through until the condition holds or the time is up; whether it holds.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Records the cards it is asked to send. While "sending" it is busy, and duringSend (if set)
// runs then, as timers and clicks run while the link waits for the robot; the card has gone out
// when the call returns.
class RecordingCardSender : public CardSender {
public:
    bool sendCard(const CardRef& card, TransmissionDone done) override {
        if (isBusy()) {
            nestedSends.append(card->name);
            return false;
        }
        sent.append(card->name);
        setBusy(true);
        if (duringSend) {
            auto action = duringSend;
            action();
        }
        setBusy(false);
        const TransmissionOutcome outcome;
        if (done)
            done(outcome);
        emit finished(outcome);
        return true;
    }
    // A transmission started elsewhere in the console.
    void beginOther() { setBusy(true); }
    void endOther() { setBusy(false); }

    QStringList sent;
    QStringList nestedSends; // sends attempted while one was running: must stay empty
    std::function<void()> duringSend;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    void play(const QString& path) override { played.append(path); }
    bool hasOutput() const override { return output; }

    QStringList played;
    bool output = true;
};
