#pragma once

#include "card_sender.h"
#include "prompts.h"
#include "sound_player.h"

#include <QStringList>

#include <functional>
#include <ostream>

// Records the cards it is asked to send. While "sending" it is busy, and duringSend (if set)
// runs then, as the real link's local event loop would let timers and clicks through.
class RecordingCardSender : public CardSender {
public:
    bool sendCard(const CardRef& card) override {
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

class RecordingPrompts : public UserPrompts {
public:
    void message(const QString& text) override { messages.append(text); }
    void error(const QString& text) override { errors.append(text); }

    QStringList messages;
    QStringList errors;
};

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
