/*
 * Runs the virtual robot on a real serial device. After the shared link options are parsed, it
 * checks the output paths and the idle time, opens a listener that passes received bytes to a
 * VirtualRobot, and waits in an event loop. Each reception prints the robot's new log lines and
 * restarts a single-shot idle timer. The loop ends when that timer fires or the listener reports
 * that the line ended; the pen trail is then written as PNG and, if asked, as SVG.
 */
#include "cli.h"

#include "numbers.h"
#include "serial_listener.h"
#include "terminal_link.h"
#include "trail_picture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace {

// The texts of this file, translated in the context "RobotCommand".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(RobotCommand)
};

// Used when --idle is absent: three seconds of silence after the latest bytes end the listening.
constexpr double defaultIdleSeconds = 3;

} // namespace

// ruvo-manager robot --port DEVICE --png OUT.png [--svg OUT.svg] [--idle SECONDS]
// [--calibration-error]: the virtual robot on a serial device. It carries out what it receives
// and writes its pen trail once the line has been silent for the idle time after the first byte,
// or has hung up.
int runRobotCommand(const QStringList& args) {
    const QList<QCommandLineOption> options = {
        QCommandLineOption(QStringLiteral("png"), QStringLiteral("The picture of the pen trail."),
                           QStringLiteral("OUT.png")),
        QCommandLineOption(QStringLiteral("svg"), QStringLiteral("The pen trail as a drawing."),
                           QStringLiteral("OUT.svg")),
        QCommandLineOption(QStringLiteral("idle"),
                           QStringLiteral("Seconds of silence that end the listening."),
                           QStringLiteral("SECONDS")),
        QCommandLineOption(QStringLiteral("calibration-error"),
                           QStringLiteral("Make the steps the calibration measured."))};
    // Takes no positionals, and runWithLink adds the option usage to the bare name. The link built
    // there supplies the cards and the port settings; its transmit is not used here.
    return runWithLink(
        args, QStringLiteral("robot"), 0, options,
        [](const CommandArguments& cmd, TerminalLink& link) {
            if (!cmd.isSet(QStringLiteral("png")))
                return failWith(Tr::tr("the option --png OUT.png is missing") + usageLine(cmd));
            // Only the --png and --svg paths are passed to outputsApart, with no input paths.
            if (const Result<void> outputs =
                    cmd.outputsApart({QStringLiteral("png"), QStringLiteral("svg")}, {});
                !outputs)
                return failWith(outputs.error());
            double idleSeconds = defaultIdleSeconds;
            if (cmd.isSet(QStringLiteral("idle"))) {
                const QString text = cmd.value(QStringLiteral("idle"));
                const auto seconds = parseDecimal(text);
                // The range keeps the millisecond conversion small: 86400 seconds becomes
                // 86,400,000 ms. NaN, infinity, zero and negative values are refused.
                if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 86400)
                    return failWith(Tr::tr("The idle time \"%1\" is not a number of "
                                           "seconds above 0 and at most 86400.")
                                        .arg(text));
                idleSeconds = *seconds;
            }
            // The port comes through the link, from --port or the settings file. The virtual port
            // is refused because the listener needs a device name.
            const Result<QString> port = parsePort(link.port().number);
            if (!port)
                return failWith(port.error());
            if (isVirtualPort(*port))
                return failWith(Tr::tr("The robot listens on a serial device; \"%1\" is "
                                       "the virtual robot's own port.")
                                    .arg(*port));
            const Result<LineSettings> settings = parseLineSettings(link.port().settings);
            if (!settings)
                return failWith(settings.error());

            VirtualRobot robot(link.cards(), cmd.isSet(QStringLiteral("calibration-error"))
                                                 ? VirtualRobot::Steps::CalibrationError
                                                 : VirtualRobot::Steps::Nominal);
            const QString device = portDeviceName(*port);
            SerialListener listener(device, robot);
            if (const Result<void> opened = listener.open(*settings); !opened)
                return failWith(opened.error());
            // The status line goes to standard error, like the robot log.
            standardError() << "Ruvo virtuel : à l'écoute sur " << device << Qt::endl;

            QEventLoop loop;
            QTimer idle;
            idle.setSingleShot(true);
            // llround rounds to whole milliseconds; for example, 2.5 s gives 2500 ms.
            idle.setInterval(std::chrono::milliseconds(std::llround(idleSeconds * 1000)));
            // Index of the first log line not yet printed; printRobotLog returns the new count, so
            // each action is printed once.
            int logged = 0;
            // start restarts a running single-shot timer, so the idle time always counts from the
            // latest bytes received.
            QObject::connect(&listener, &SerialListener::received, [&] {
                logged = printRobotLog(robot, logged);
                idle.start();
            });
            QObject::connect(&idle, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(&listener, &SerialListener::ended, &loop, &QEventLoop::quit);
            loop.exec();
            // A final print catches actions logged after the last received signal was handled.
            printRobotLog(robot, logged);

            // The PNG is written first; if that fails, the SVG is not attempted.
            if (const Result<void> written =
                    writeTrailPng(robot.trail(), cmd.value(QStringLiteral("png")));
                !written)
                return failWith(written.error());
            if (cmd.isSet(QStringLiteral("svg"))) {
                if (const Result<void> written =
                        writeTrailSvg(robot.trail(), cmd.value(QStringLiteral("svg")));
                    !written)
                    return failWith(written.error());
            }
            return 0;
        });
}
