#pragma once

#include "card.h"
#include "card_sender.h"
#include "serial_line.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class TransmissionDisplay;
class UserPrompts;
class Waiter;

// One card of a transmission: what the display shows before it goes out, its byte, the waits
// after it, and the notice that then holds the transmission until the user answers it.
struct TransmissionStep {
    CardRef card;
    std::vector<int> waits; // ms, each above 0, one after the other
    QString notice;         // none when empty
    // What the robot is expected to take before the notice can be answered (the program or the
    // procedure it runs), in ms: counted in the time left, never waited for.
    qint64 noticeMs = 0;
    int programEntry = -1; // the program entry to select first; none when below 0
    QString progressText;  // unchanged when null
    std::optional<double> progressValue;
    // After this card the robot records the cards it receives instead of carrying them out.
    bool learning = false;
};

// A transmission planned card by card before anything goes out: the stepper runs it, and the
// estimate of its duration is the same plan summed.
struct TransmissionPlan {
    std::vector<TransmissionStep> steps;
    // The progress display's range, 0 to this; no progress display without it.
    std::optional<int> progressMaximum;
    // Sent, with its waits, when a stop leaves the robot recording (see TransmissionOutcome).
    std::optional<TransmissionStep> forgetOnStop;
    // What the robot needs to carry out what it receives, in ms: the running times of the cards
    // it carries out as they come, and of the learned cards each program run goes through.
    qint64 robotTimeMs = 0;

    // The waits from step first on, in ms: the time the transmission takes from there, the
    // notices' answers aside.
    qint64 waitsFrom(std::size_t first) const;
    // The time left from step first on, in ms: the waits and what the notices expect the robot
    // to take.
    qint64 timeFrom(std::size_t first) const;
};

// Runs a plan on a serial line, driven by the event loop: each card's byte is handed to the line,
// and once the line has taken it the waits run on the waiter; nothing blocks, so the application
// keeps painting and answering meanwhile. Each notice is shown where the plan puts it, and the
// transmission goes on when the user has answered it; it is a step like a wait, and no event
// loop runs inside it. While a progress display is shown, the time left is brought up to date
// every second, during the waits and the notices too.
//
// On every way out the port is closed and the display put back (windows enabled, progress
// hidden) before finished is emitted, with the failure in the outcome. A stop ends the
// transmission after the card in flight and its waits, or at once when a notice waits for the
// user (the notice is taken away); when the robot is left recording it then gets OUBLIE; the
// port is drained and closed as at the end.
class Transmission : public QObject {
    Q_OBJECT
public:
    Transmission(TransmissionPlan plan, std::unique_ptr<SerialLine> line, Waiter& waiter,
                 UserPrompts& prompts, TransmissionDisplay& display, QObject* parent = nullptr);
    // Destroyed before its end (the program quits), it forgets its wait, closes the port and
    // puts the display back, without a word.
    ~Transmission() override;

    // Disables the windows, shows the progress display, opens the line with the settings and
    // sends the cards. finished may come before start returns (a port that cannot be opened, a
    // line that takes everything at once).
    void start(const LineSettings& settings);
    // Ends the transmission after the card in flight, or at once at a notice.
    void stop();

    // The time left, in ms: the waits, the running one from where it stands, and what the
    // notices expect the robot to take.
    qint64 timeLeftMs() const;
    // The time left is brought up to date this often while the progress display is shown.
    static constexpr int tickMs = 1000;

signals:
    void finished(const TransmissionOutcome& outcome);

private:
    enum class Phase { Card, Waits, Notice, Drain, Ended };

    // Moves the transmission on until it waits for the line, the waiter or its end. Steps that
    // end at once are taken in a loop here rather than by calling back into it, so that a long
    // plan on a line that answers at once does not grow the stack.
    void advance();
    void step();
    void sendCard();
    void runWaits();
    void showNotice();
    void noticeAnswered();
    void written(const Result<void>& result);
    // error: why it failed, for an end with the status Failed.
    void end(TransmissionOutcome::Status status, const QString& error = QString());
    void restore();
    void showTimeLeft();

    TransmissionPlan plan_;
    std::unique_ptr<SerialLine> line_;
    Waiter& waiter_;
    UserPrompts& prompts_;
    TransmissionDisplay& display_;
    int cardCount_;
    Phase phase_ = Phase::Card;
    std::size_t next_ = 0;     // the step of the card to send, or whose waits run
    std::size_t nextWait_ = 0; // in that step
    // Since the running wait or the notice on display began; invalid while neither runs.
    QElapsedTimer since_;
    // The notice on display belongs to it: reset, it takes the notice away.
    std::unique_ptr<QObject> notice_;
    QTimer ticker_;
    int cardsSent_ = 0;
    bool stopAsked_ = false;
    bool stopped_ = false;
    bool forgetting_ = false;
    bool advancing_ = false;
    bool moreToDo_ = false;
    bool waiting_ = false;
    bool windowsDisabled_ = false;
    bool progressShown_ = false;
};
