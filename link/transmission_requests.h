#pragma once

#include "com.h"

#include <QObject>

class SettingsStore;

// What the console and the command line ask of the link, without a window: each transmission is
// planned once, and that plan is what is estimated, confirmed and sent. One whose sending takes
// longer than the confirmation threshold goes out only once the user has said yes, with both
// times in the question; every stop is then said with the count of cards that went out. The
// windows and the terminal only show (the display) and ask (the prompts).
class TransmissionRequests : public QObject {
    Q_OBJECT
public:
    static constexpr double defaultConfirmMinutes = 10;

    // settings: where the threshold is read, at each request (see confirmationThresholdMs).
    TransmissionRequests(Com& com, const cardListClass& cards, UserPrompts& prompts,
                         const SettingsStore& settings, QObject* parent = nullptr);

    // A card program, a converted drawing's own cards, the sound check of "Tester": each
    // returns false when it was refused at once (reported, or the link is busy). Else done,
    // when given, is called once: with the outcome once the transmission has ended, or with
    // NotSent when the user did not want it sent (or the link refused it once asked).
    bool sendProgram(const QStringList& entries, const PortChoice& port,
                     TransmissionDisplay& display, TransmissionDone done = {});
    bool sendDrawing(const QList<CardRef>& drawingCards, std::int16_t cardCount,
                     const PortChoice& port, TransmissionDisplay& display,
                     TransmissionDone done = {});
    bool testPort(const PortChoice& port);

    // A drawing or a program whose transmission takes longer than this asks first: the minutes
    // of confirmDrawingMinutes in section [com] of the settings file, 10 without a number there.
    qint64 confirmationThresholdMs() const;

private:
    bool sendOnceConfirmed(Result<TransmissionPlan> plan, const QString& question,
                           const PortChoice& port, TransmissionDisplay& display,
                           TransmissionDone done);

    Com& com_;
    const cardListClass& cards_;
    UserPrompts& prompts_;
    const SettingsStore& settings_;
};
