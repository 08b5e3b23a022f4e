#pragma once

#include "card.h"

#include <QObject>

#include <functional>

// How a transmission ended.
struct TransmissionOutcome {
    enum class Status {
        Sent,    // every card went out
        Failed,  // the port failed; the failure has been reported to the user
        Stopped, // the user stopped it
        NotSent, // it never started: the user declined it when asked, or it was refused
    };
    Status status = Status::Sent;
    int cardsSent = 0; // of the transmission's own cards, in order from the first
    int cardCount = 0; // the transmission's own cards
    // A stop found the robot recording a program and sent OUBLIE after the last card, so that
    // the robot keeps nothing of it.
    bool robotForgot = false;
    // Why it failed, for the user; said once the transmission has ended.
    QString error;

    bool sent() const { return status == Status::Sent; }
};

// Called once when a transmission that started has ended.
using TransmissionDone = std::function<void(const TransmissionOutcome& outcome)>;

// Whatever sends single cards to the robot. While a transmission runs the sender is busy:
// nothing else may start one, and those who wait for the robot (the scanning window) hold
// until busyChanged(false).
class CardSender : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts sending one card on its own: opens the port, sends the code byte, waits the card's
    // running time and closes the port; done is called with the outcome once it has ended.
    // Returns false, and never calls done, when the card could not be sent at all (the failure
    // has been reported to the user) or a transmission is already running.
    virtual bool sendCard(const CardRef& card, TransmissionDone done = {}) = 0;

    bool isBusy() const { return busy_; }

signals:
    void busyChanged(bool busy);
    // Every transmission that started, once it has ended (after busyChanged(false)).
    void finished(const TransmissionOutcome& outcome);

protected:
    void setBusy(bool busy) {
        if (busy_ == busy)
            return;
        busy_ = busy;
        emit busyChanged(busy);
    }

private:
    bool busy_ = false;
};
