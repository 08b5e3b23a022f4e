#pragma once

#include "card_list.h"
#include "com.h"
#include "prompts.h"
#include "settings_store.h"
#include "transmission_display.h"
#include "transmission_requests.h"
#include "virtual_port.h"
#include "waiter.h"

#include <QCommandLineOption>
#include <QIODevice>
#include <QTextStream>

#include <QSocketNotifier>

#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

// The exit code of a command stopped by Ctrl+C.
inline constexpr int interruptedExitCode = 130;

// While it lives, Ctrl+C (SIGINT), SIGTERM (kill, timeout, a shutdown) and SIGHUP (the terminal
// closed) call onInterrupt from the event loop instead of ending the program, so that the port
// is closed and its lock removed. One at a time.
class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The signal that came last, 0 before any.
    int signal() const { return signal_; }
    // The exit code of a program ended by that signal, as the shell gives it: 128 + its number
    // (130 for Ctrl+C, 143 for SIGTERM, 129 for SIGHUP).
    int exitCode() const { return signal_ ? 128 + signal_ : interruptedExitCode; }

private:
    std::function<void()> onInterrupt_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int signal_ = 0;
#ifdef Q_OS_UNIX
    static constexpr int watched_[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous_[std::size(watched_)] = {};
    bool installed_ = false;
#endif
};

class CommandArguments;

// The notices of a transmission on the terminal: the text on standard error, then a line read
// from standard input stands for "OK" (so does the end of the input). Standard input is watched
// by the event loop, never read in a blocking call, so that Ctrl+C and the transmission's own
// timers go on meanwhile. Failures go to standard error.
class TerminalPrompts : public UserPrompts {
public:
    TerminalPrompts();
    ~TerminalPrompts() override;
    TerminalPrompts(const TerminalPrompts&) = delete;
    TerminalPrompts& operator=(const TerminalPrompts&) = delete;

    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override;
    void error(const QString& text) override;

    bool failed() const { return failed_; }

private:
    // Reads what standard input holds; answers the notice once a line (or the end) is there.
    void readInput();
    // Answers the waiting notice when a line or the end of the input is there.
    void answerWhenReady();

    std::unique_ptr<QSocketNotifier> input_;
    QByteArray buffered_; // read, not yet taken as an answer
    bool inputEnded_ = false;
    Acknowledged waiting_;
    QObject watch_;                 // the receiver of the input's and the notice context's signals
    QMetaObject::Connection owner_; // the waiting notice's context taking it away
    bool failed_ = false;
};

// The progress of a transmission: each progress text as a line on standard error, and the time
// left ("Time left: 3 min 05 s") at the start, then each time it passes a multiple of
// timeLeftStepMs. So the time left takes a line every 10 seconds of sending at most, however
// many cards go out; a transmission with nothing to wait for shows none.
class TerminalProgress : public TransmissionDisplay {
public:
    static constexpr qint64 timeLeftStepMs = 10000;

    void setProgressVisible(bool visible) override;
    void setProgressText(const QString& text) override;
    void setTimeLeft(qint64 ms) override;

private:
    // The step the time left was in when it was last shown (1 for up to 10 s, 2 for up to 20 s,
    // ...); none before the first line of a transmission.
    std::optional<qint64> shownStep_;
};

// Writes what the virtual robot did from action index from on, one line an action on standard
// error ("Ruvo virtuel : AV_10 : avance de 10 cm"), indented by the depth of program runs.
// Returns the index after the last action written.
int printRobotLog(const VirtualRobot& robot, int from);

// Everything a sub-command needs to talk to the robot: the catalogue of the settings file (with
// the nominal steps when the command has --no-corrections and it is set), the link, and the port
// chosen by the options or, without them, by the settings file's comNumber and comSetting
// (section com). On the port "virtuel" the link reaches a virtual robot, whose actions are
// written on standard error as they happen.
class TerminalLink {
public:
    explicit TerminalLink(const CommandArguments& cmd);

    // The catalogue could not be loaded; error() tells why.
    bool ok() const { return cards_.isValid(); }
    const QString& error() const { return cards_.error(); }

    const cardListClass& cards() const { return cards_; }
    // The card of that name, or null after reporting that there is none.
    CardRef card(const QString& name);
    Com& com() { return com_; }
    // Programs and drawings go through the requests, as in the console (a stop is said there).
    TransmissionRequests& requests() { return requests_; }
    const PortChoice& port() const { return port_; }
    TerminalProgress& progress() { return progress_; }

    // The exit code of a command that sent (or tried to send) with this link.
    int exitCode(bool sent) const { return sent && !prompts_.failed() ? 0 : 2; }

    // Runs one transmission to its end: start begins it with the callback of its end, as the
    // link's send calls do. The event loop runs meanwhile; Ctrl+C, SIGTERM and SIGHUP stop the
    // transmission after the card in flight. Returns the command's exit code: 0 when every card
    // went out, 128 + the signal after a stop (said on standard error by the requests, with the
    // count of cards that went out: 130 for Ctrl+C), else 2.
    int transmit(const std::function<bool(TransmissionDone)>& start);

private:
    cardListClass cards_;
    TerminalPrompts prompts_;
    TimerWaiter waiter_;
    TerminalProgress progress_;
    VirtualRobotPort virtualRobot_;
    int robotLogged_ = 0;
    Com com_;
    SettingsStore settings_;
    TransmissionRequests requests_;
    PortChoice port_;
};

// Runs a sub-command that talks to the robot. Parses args with the options --port P and
// --line-settings S (and the extra ones), loads the catalogue, then calls send with the link.
// synopsis is the command's name and positional arguments ("send-card NAME"), for the usage
// line. Usage errors and a catalogue that cannot be loaded end the command with exit code 2.
int runWithLink(const QStringList& args, const QString& synopsis, int positionalCount,
                const QList<QCommandLineOption>& extraOptions,
                const std::function<int(const CommandArguments&, TerminalLink&)>& send);
