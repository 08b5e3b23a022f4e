#pragma once

#include "card_list.h"
#include "card_sender.h"
#include "prompts.h"
#include "serial_line.h"
#include "transmission.h"
#include "transmission_display.h"
#include "transmission_plans.h"
#include "waiter.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>

// The window's choice of port and line settings: the texts of Com_Number and Combo_Com_Setting.
struct PortChoice {
    QString number;
    QString settings;
};

// The link to the robot: the serial line with the port and line settings it holds, and every
// transmission. One card is one byte, the card's code; nothing is ever read back, so the robot
// is paced by waiting.
//
// A transmission runs on the event loop (see Transmission): each send call plans it, starts it
// and returns; its end comes through the done callback and the finished signal. It keeps the
// link busy from its start to its end. A transmission asked for while another runs (from a
// window that stays usable during the waits) is refused: nothing is sent and the call returns
// false without a message. Each transmission takes what it sends at its start, so nothing
// changed meanwhile alters it.
//
// A card that cannot be found or a port text or line settings that are not valid are reported
// through the prompts before anything starts, and the call returns false. A port that cannot be
// opened, configured or written to ends the transmission: the port is closed, the display put
// back (windows enabled, progress hidden), the outcome says it, and the failure is reported
// through the prompts once the end has been announced. Nothing more is sent after it.
class Com : public CardSender {
    Q_OBJECT
public:
    // The two notices of a card program that wait for the robot.
    static inline const QString& executeMessage = executeNotice;
    static inline const QString& procedureMessage = procedureNotice;

    // cards is the catalogue the link looks names up in; it may be rebuilt between calls.
    // lineFactory resolves a port to a line implementation.
    Com(const cardListClass& cards, UserPrompts& prompts, Waiter& waiter,
        SerialLineFactory lineFactory = makeSerialLine, QObject* parent = nullptr);

    // The display of single cards (the main window, disabled while a card goes out).
    void setDisplay(TransmissionDisplay* display) { display_ = display; }
    // The window's choice that single cards follow: each card takes the port and line settings
    // the choice holds at that moment, as a batch does. Without one, single cards go to the
    // port the link holds.
    void followPortChoice(const PortChoice* choice) { followed_ = choice; }

    // The port and line settings the link holds: port 1 and "1200,N,8,2" until a batch (or
    // usePort, or a single card that follows a choice) sets others.
    const QString& port() const { return port_; }
    const LineSettings& lineSettings() const { return settings_; }

    // Takes the port and line settings of the choice for this and later transmissions, as every
    // batch does first. A choice that is not valid is reported and changes nothing.
    bool usePort(const PortChoice& choice);

    // Each send below starts a transmission and returns true; done (when given) is called with
    // its outcome once it has ended, then finished is emitted. False when it was refused or
    // could not start (reported).

    // Sends one card on the followed choice's port, else on the port the link holds: opens it,
    // sends the code byte, waits the card's running time when it is above 0, and closes the
    // port, with the display's windows disabled meanwhile.
    bool sendCard(const CardRef& card, TransmissionDone done = {}) override;

    // The sound check of "Tester": the bell card (SONNE) as a single card on the port and line
    // settings of the choice (the robot rings; nothing moves).
    bool sendSoundCheck(const PortChoice& choice, TransmissionDone done = {});

    // Sends a card program (see programPlan) on the chosen port. An empty program sends
    // nothing and leaves the port alone: it ends at once, every one of its no cards sent.
    bool sendProgram(const QStringList& entries, const PortChoice& choice,
                     TransmissionDisplay& display, TransmissionDone done = {});

    // Sends a drawing's own cards (cardsToSend of its segments) with their opening and closing
    // (see drawingPlan), the progress counted against cardCount.
    bool sendDrawing(const QList<CardRef>& cards, std::int16_t cardCount, const PortChoice& choice,
                     TransmissionDisplay& display, TransmissionDone done = {});

    // Sends the test program of a movement card (see calibrationPlan).
    bool sendCalibrationTest(const CardRef& card, std::int16_t target, const PortChoice& choice,
                             TransmissionDisplay& display, TransmissionDone done = {});

    // Sends a plan made beforehand (or reports why it cannot be sent) on the chosen port.
    bool send(Result<TransmissionPlan> plan, const PortChoice& choice, TransmissionDisplay& display,
              TransmissionDone done = {});

    // Ends the running transmission after the card in flight; nothing when none runs.
    void stop();
    // Ends the running transmission at once and without a word, as when the program quits: its
    // wait and its notice are forgotten, the port closed and the display put back; no end is
    // announced. For whoever owns the displays, before they go.
    void abandon();

private:
    // Starts the plan (or reports why it cannot be sent) on the port the link holds, after
    // taking the choice when there is one.
    bool start(const Result<TransmissionPlan>& plan, const PortChoice* choice,
               TransmissionDisplay& display, TransmissionDone done);
    Result<void> applyPortChoice(const PortChoice& choice);

    const cardListClass& cards_;
    UserPrompts& prompts_;
    Waiter& waiter_;
    SerialLineFactory lineFactory_;
    TransmissionDisplay* display_ = nullptr;
    const PortChoice* followed_ = nullptr;
    QString port_ = defaultPort;
    LineSettings settings_;
    QPointer<Transmission> running_;
};
