#include "cli.h"
#include "numbers.h"
#include "program_file.h"
#include "terminal_link.h"

#include <QDir>

namespace {

// Parses the command's arguments, then runs send with a link ready for them.
int withLink(const QStringList& args, int positionalCount, const QString& usage,
             const std::function<int(const CommandArguments&, TerminalLink&)>& send) {
    const CommandArguments cmd(args, portOptions(), positionalCount, usage);
    if (!cmd.ok())
        return failWith(cmd.error() + QStringLiteral("\nusage: ") + cmd.usage());
    TerminalLink link(cmd);
    if (!link.ok())
        return failWith(link.error());
    return send(cmd, link);
}

} // namespace

// ruvo-manager send-card NAME: one card, as a card button sends it.
int runSendCardCommand(const QStringList& args) {
    return withLink(args, 1,
                    QStringLiteral("ruvo-manager send-card NAME [--port P] [--line-settings S] "
                                   "[--settings FILE]"),
                    [](const CommandArguments& cmd, TerminalLink& link) {
                        const CardRef card = link.card(cmd.positional(0));
                        const bool sent =
                            card && link.com().usePort(link.port()) && link.com().sendCard(card);
                        return link.exitCode(sent);
                    });
}

// ruvo-manager send-program FILE.ruvop: a card program file, as "Envoy. vers Ruvo" sends it.
int runSendProgramCommand(const QStringList& args) {
    return withLink(
        args, 1,
        QStringLiteral("ruvo-manager send-program FILE.ruvop [--port P] [--line-settings S] "
                       "[--settings FILE]"),
        [](const CommandArguments& cmd, TerminalLink& link) {
            const QString path = cmd.positional(0);
            const ProgramFileRead program = readProgramFile(path);
            if (!program.error.isEmpty())
                return failWith(QStringLiteral("The program file \"%1\" cannot be read: %2")
                                    .arg(QDir::toNativeSeparators(path), program.error));
            if (program.entries.isEmpty()) {
                standardError() << "The program is empty: nothing was sent." << Qt::endl;
                return 0;
            }
            return link.exitCode(
                link.com().sendProgram(program.entries, link.port(), link.progress()));
        });
}

// ruvo-manager calibrate CARD TARGET: the calibration test run of a movement card.
int runCalibrateCommand(const QStringList& args) {
    return withLink(
        args, 2,
        QStringLiteral("ruvo-manager calibrate CARD TARGET [--port P] [--line-settings S] "
                       "[--settings FILE]"),
        [](const CommandArguments& cmd, TerminalLink& link) {
            const QString targetText = cmd.positional(1);
            const auto target = parseInt16(targetText);
            if (!target)
                return failWith(QStringLiteral("The target \"%1\" is not a number from -32768 to "
                                               "32767.")
                                    .arg(targetText));
            const CardRef card = link.card(cmd.positional(0));
            return link.exitCode(card && link.com().sendCalibrationTest(card, *target, link.port(),
                                                                        link.progress()));
        });
}
