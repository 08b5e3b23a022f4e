#pragma once

#include "card_list.h"
#include "card_sender.h"
#include "line.h"
#include "prompts.h"
#include "serial_line.h"
#include "transmission_display.h"
#include "waiter.h"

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
// Every transmission keeps the link busy from its start to its end. A transmission asked for
// while another runs (from a window that stays usable during the waits) is refused: nothing is
// sent and the call returns false without a message. Each transmission takes what it sends at
// its start, so nothing changed meanwhile alters it.
//
// A failure (a card that cannot be found, a port text or line settings that are not valid, a
// port that cannot be opened, configured or written to) stops the transmission: the port is
// closed, the display put back (windows enabled, progress hidden), then the failure is
// reported through the prompts and the call returns false. Nothing more is sent after it.
class Com : public CardSender {
    Q_OBJECT
public:
    // The two notices of a card program that wait for the robot.
    static const QString executeMessage;
    static const QString procedureMessage;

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

    // Sends one card on the followed choice's port, else on the port the link holds: opens it,
    // sends the code byte, waits the card's running time when it is above 0, and closes the
    // port, with the display's windows disabled meanwhile.
    bool sendCard(const CardRef& card) override;

    // The sound check of "Tester": the card SONNE as a single card on the port and line
    // settings of the choice (the robot rings; nothing moves).
    bool sendSoundCheck(const PortChoice& choice);

    // Sends a card program, one card name an entry, on the chosen port. Between cards it waits
    // as the robot's programming keys require: nothing while learning, a notice after
    // EXECUTE and after a procedure card that runs a procedure, else the card's running time.
    // An entry that names no card is reported before anything is sent. An empty program sends
    // nothing and leaves the port alone.
    bool sendProgram(const QStringList& entries, const PortChoice& choice,
                     TransmissionDisplay& display);

    // Sends a drawing: OUBLIE and APPRENDS (each followed by its running time), L_C, every card
    // of cardsToSend(lines) with the progress counted against cardCount, and a last L_C. A
    // drawing without a card of its own is refused before the port is opened.
    bool sendDrawing(const LineList& lines, std::int16_t cardCount, const PortChoice& choice,
                     TransmissionDisplay& display);

    // Sends the test program of a movement card: a pen mark, the card repeated
    // nearest(target / value) times, a second mark, then EXECUTE. A card whose nominal step is 0
    // is refused before the port is opened.
    bool sendCalibrationTest(const CardRef& card, std::int16_t target, const PortChoice& choice,
                             TransmissionDisplay& display);

private:
    class Transmission;

    // Sends one card inside an open transmission: its code byte, then 100 ms.
    static bool sendCardInBatch(Transmission& transmission, const CardClass& card);
    // One card on its own, on the port of the choice when there is one.
    bool sendSingleCard(const CardRef& card, const PortChoice* choice);
    std::optional<QString> applyPortChoice(const PortChoice& choice);
    // Why there is no card of that name: it is not in the catalogue, or the catalogue could not
    // be loaded.
    QString unknownCard(const QString& name) const;

    const cardListClass& cards_;
    UserPrompts& prompts_;
    Waiter& waiter_;
    SerialLineFactory lineFactory_;
    TransmissionDisplay* display_ = nullptr;
    const PortChoice* followed_ = nullptr;
    QString port_ = defaultPort;
    LineSettings settings_;
};
