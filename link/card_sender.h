#pragma once

#include "card.h"

#include <QObject>

// Whatever sends single cards to the robot. While a transmission runs the sender is busy:
// nothing else may start one, and those who wait for the robot (the scanning window) hold
// until busyChanged(false).
class CardSender : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends one card on its own: opens the port, sends the code byte, waits the card's running
    // time and closes the port. Returns false when the card could not be sent (the failure has
    // been reported to the user) or a transmission is already running.
    virtual bool sendCard(const CardRef& card) = 0;

    bool isBusy() const { return busy_; }

signals:
    void busyChanged(bool busy);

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
