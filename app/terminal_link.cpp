/*
 * Terminal counterparts of the console's prompts and progress display, plus the link shared by the
 * sending commands. TerminalPrompts prints messages to standard error and, for one that needs
 * acknowledgement, waits for a line on standard input through a socket notifier. TerminalProgress
 * prints progress text and a falling time left. runWithLink parses the port options, builds a
 * TerminalLink from them and hands it to the command. The link's transmit runs a local event loop
 * until the transmission reports, and an InterruptWatch turns Ctrl+C into a stop.
 */
#include "terminal_link.h"

#include "cli.h"
#include "ini_file.h"
#include "settings_location.h"
#include "transmission_plans.h"

#include <QCoreApplication>
#include <QEventLoop>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace {

// The texts of this file, translated in the context "TerminalLink".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TerminalLink)
};

} // namespace

TerminalPrompts::TerminalPrompts() = default;

TerminalPrompts::~TerminalPrompts() = default;

// Without a callback the text is only printed. With one, the callback is kept until a line is read
// and is dropped if context is destroyed first; a new message replaces both the callback and the
// previous context watch.
void TerminalPrompts::message(const QString& text, const QObject* context,
                              Acknowledged acknowledged) {
    if (!acknowledged) {
        standardError() << text << Qt::endl;
        return;
    }
    standardError() << text << Tr::tr(" [press Enter for OK]") << Qt::endl;
    waiting_ = std::move(acknowledged);
    QObject::disconnect(owner_);
    if (context) {
        owner_ = QObject::connect(context, &QObject::destroyed, &watch_, [this] {
            waiting_ = nullptr;
            if (input_)
                input_->setEnabled(false);
        });
    }
    answerWhenReady();
}

void TerminalPrompts::answerWhenReady() {
    // A full line already buffered answers at once, for example when the user typed ahead of the
    // prompt. Otherwise the notifier is created once and enabled until input arrives.
    const qsizetype end = buffered_.indexOf('\n');
    if (end < 0 && !inputEnded_) {
#ifdef Q_OS_UNIX
        if (!input_) {
            input_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(input_.get(), &QSocketNotifier::activated, &watch_,
                             [this] { readInput(); });
        }
        input_->setEnabled(true);
        return;
#else
        inputEnded_ = true;
#endif
    }
    if (input_)
        input_->setEnabled(false);
    // Removes the answering line with its newline, or all buffered text when input ended without
    // one, so one line acknowledges one message.
    buffered_.remove(0, end < 0 ? buffered_.size() : end + 1);
    QObject::disconnect(owner_);
    // exchange clears waiting_ before the callback runs, so a callback that shows another message
    // sets a fresh waiting_ that is not wiped afterwards.
    if (auto answered = std::exchange(waiting_, nullptr))
        answered();
}

void TerminalPrompts::readInput() {
#ifdef Q_OS_UNIX
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // An interrupted or not-yet-ready read waits for the next activation. Zero or another error
    // marks the input as ended, which answers any waiting message instead of leaving it pending.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0)
        inputEnded_ = true;
    else
        buffered_.append(chunk, n);
#endif
    // With no message waiting, the notifier is disabled so unread input does not keep activating
    // it.
    if (waiting_)
        answerWhenReady();
    else if (input_)
        input_->setEnabled(false);
}

void TerminalPrompts::error(const QString& text) {
    // Marks the prompts as failed before the text is printed through failWith.
    failed_ = true;
    failWith(text);
}

// Prints the actions from index from onward, indented two spaces per depth level, and returns the
// total count so the next call starts after them.
int printRobotLog(const VirtualRobot& robot, int from) {
    const std::vector<RobotAction>& actions = robot.actions();
    const int count = static_cast<int>(actions.size());
    for (int i = from; i < count; ++i) {
        standardError() << "Ruvo virtuel : " << QString(2 * actions[i].depth, u' ')
                        << actions[i].text << '\n';
    }
    standardError().flush();
    return count;
}

void TerminalProgress::setProgressVisible(bool visible) {
    if (visible)
        shownStep_.reset();
}

void TerminalProgress::setProgressText(const QString& text) {
    standardError() << text << Qt::endl;
}

void TerminalProgress::setTimeLeft(qint64 ms) {
    if (ms <= 0)
        return;
    // Rounds the time up to a count of timeLeftStepMs steps and prints only when that count falls.
    // If the step were 1000 ms, 2500 ms would give 3 and be printed, and 2100 ms would also give 3
    // and be skipped.
    const qint64 step = (ms + timeLeftStepMs - 1) / timeLeftStepMs;
    if (shownStep_ && step >= *shownStep_)
        return;
    shownStep_ = step;
    standardError() << Tr::tr("Time left: %1").arg(durationText(ms)) << Qt::endl;
}

int runWithLink(const QStringList& args, const QString& synopsis, int positionalCount,
                const QList<QCommandLineOption>& extraOptions,
                const std::function<int(const CommandArguments&, TerminalLink&)>& send) {
    QStringList optionsUsage;
    // Each extra option appears in the usage as [--name VALUE], with the value name left out for
    // flags, e.g. [--png OUT.png] and [--calibration-error].
    for (const QCommandLineOption& o : extraOptions)
        optionsUsage << QStringLiteral("[--%1%2]")
                            .arg(o.names().constFirst(),
                                 o.valueName().isEmpty() ? QString() : u' ' + o.valueName());
    optionsUsage << Tr::tr("[--port P] [--line-settings S] [--settings FILE]");
    const QList<QCommandLineOption> portOptions = {
        QCommandLineOption(QStringLiteral("port"),
                           QStringLiteral("The serial port: a number or a device."),
                           QStringLiteral("P")),
        QCommandLineOption(QStringLiteral("line-settings"),
                           QStringLiteral("The line settings, such as 1200,N,8,2."),
                           QStringLiteral("S"))};
    // The port options are added after the command's own, so every link command accepts --port and
    // --line-settings.
    const Result<CommandArguments> parsed = CommandArguments::parse(
        args, extraOptions + portOptions, positionalCount,
        QStringLiteral("ruvo-manager ") + synopsis + u' ' + optionsUsage.join(u' '));
    if (!parsed)
        return failWith(parsed.error());
    const CommandArguments& cmd = *parsed;
    TerminalLink link(cmd);
    // A link that failed to set up ends the command with its message before send is called.
    if (!link.ok())
        return failWith(link.error());
    return send(cmd, link);
}

// Each later member is built from earlier ones: the cards feed the virtual robot, com and the
// requests; com also takes the prompts, the waiter and the virtual port; the requests take com,
// the prompts and the settings.
TerminalLink::TerminalLink(const CommandArguments& cmd)
    : cards_(cmd.settingsPath(), shippedFilesFolder(),
             [corrections = !cmd.isSet(QStringLiteral("no-corrections"))] { return corrections; }),
      virtualRobot_(cards_), com_(cards_, prompts_, waiter_, withVirtualPort(virtualRobot_)),
      settings_(cmd.settingsPath()), requests_(com_, cards_, prompts_, settings_) {
    QObject::connect(&virtualRobot_, &VirtualRobotPort::received,
                     [this] { robotLogged_ = printRobotLog(virtualRobot_.robot(), robotLogged_); });
    // Each line option comes from the command line when given, otherwise from the [com] section of
    // the settings file, otherwise from the default.
    const auto option = [&](const char* name, const char* key, const QString& fallback) {
        const QString option = QLatin1String(name);
        if (cmd.isSet(option))
            return cmd.value(option);
        return OpenFile::readIniValue(QStringLiteral("com"), QLatin1String(key), cmd.settingsPath(),
                                      fallback);
    };
    port_.number = option("port", "comNumber", defaultPort);
    port_.settings = option("line-settings", "comSetting", defaultLineSettings);
}

CardRef TerminalLink::card(const QString& name) {
    CardRef card = cards_.listByName().find(name);
    if (!card)
        prompts_.error(unknownCardMessage(name));
    return card;
}

// outcome is checked before exec because start may report before returning; the loop would then
// already have been told to quit before running, and exec would wait with nothing left to end it.
int TerminalLink::transmit(const std::function<bool(TransmissionDone)>& start) {
    std::optional<TransmissionOutcome> outcome;
    QEventLoop loop;
    // Ctrl+C ends the transmission after the card in flight, as the console's stop does.
    const InterruptWatch interrupt([this] {
        standardError() << Tr::tr("Stopping after the card in flight...") << Qt::endl;
        com_.stop();
    });
    const bool started = start([&](const TransmissionOutcome& o) {
        outcome = o;
        loop.quit();
    });
    if (!started)
        return exitCode(false);
    if (!outcome)
        loop.exec();
    // A stopped transmission exits with the interrupt's code rather than one derived from the
    // outcome.
    if (outcome->status == TransmissionOutcome::Status::Stopped)
        return interrupt.exitCode();
    return exitCode(outcome->sent());
}

#ifdef Q_OS_UNIX
namespace {
// A file-scope pipe, because the signal handler can reach no object; it carries the signal into
// the event loop.
int interruptPipe[2] = {-1, -1};

void onInterrupt(int signal) {
    // The handler only writes one byte, the signal number, to the pipe; all other work happens
    // when the notifier reads it.
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(interruptPipe[1], &byte, 1);
}
} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt)
    : onInterrupt_(std::move(onInterrupt)) {
    if (::pipe(interruptPipe) != 0)
        return;
    // The notifier reads the byte on the event loop, keeps it as signal_ and runs the callback
    // there, outside the handler.
    notifier_ = std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char byte = 0;
        if (::read(interruptPipe[0], &byte, 1) == 1)
            signal_ = byte;
        onInterrupt_();
    });
    struct sigaction action = {};
    action.sa_handler = ::onInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(watched_); ++i)
        ::sigaction(watched_[i], &action, &previous_[i]);
    // Reached only when the pipe opened, so the destructor restores the previous handlers only if
    // they were replaced.
    installed_ = true;
}

InterruptWatch::~InterruptWatch() {
    if (installed_) {
        for (size_t i = 0; i < std::size(watched_); ++i)
            ::sigaction(watched_[i], &previous_[i], nullptr);
    }
    notifier_.reset();
    // Both ends are closed and reset to -1, so the next watch starts from a fresh pipe.
    for (int& fd : interruptPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
#else
// On other systems no signal is watched; the callback is only stored.
InterruptWatch::InterruptWatch(std::function<void()> onInterrupt)
    : onInterrupt_(std::move(onInterrupt)) {}
InterruptWatch::~InterruptWatch() = default;
#endif
