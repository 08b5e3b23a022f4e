/*
 * Implements three commands that each open a link with runWithLink and transmit one thing over it:
 * a single card found by name, the cards of a program file, or a movement card's calibration test
 * toward a target. Each lambda checks its input first and returns an exit code before anything is
 * sent, then hands a start function to transmit, which runs an event loop until the done callback
 * reports.
 */
#include "cli.h"
#include "numbers.h"
#include "program_file.h"
#include "terminal_link.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The texts of this file, translated in the context "LinkCommands".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(LinkCommands)
};

} // namespace

// ruvo-manager send-card NAME: one card, as a card button sends it.
int runSendCardCommand(const QStringList& args) {
    return runWithLink(args, Tr::tr("send-card NAME"), 1, {},
                       [](const CommandArguments& cmd, TerminalLink& link) {
                           // link.card reports an unknown name itself, so only the exit code is
                           // returned here. usePort must also accept the link's port, because
                           // sendCard, unlike the other sends, is given no port.
                           const CardRef card = link.card(cmd.positional(0));
                           if (!card || !link.com().usePort(link.port()))
                               return link.exitCode(false);
                           return link.transmit([&](TransmissionDone done) {
                               return link.com().sendCard(card, std::move(done));
                           });
                       });
}

// ruvo-manager send-program FILE.ruvop: a card program file, as "Envoy. vers Ruvo" sends it.
int runSendProgramCommand(const QStringList& args) {
    return runWithLink(
        args, Tr::tr("send-program FILE.ruvop"), 1, {},
        [](const CommandArguments& cmd, TerminalLink& link) {
            const QString path = cmd.positional(0);
            const Result<QStringList> program = readProgramFile(path);
            if (!program)
                return failWith(Tr::tr("The program file \"%1\" cannot be read: %2")
                                    .arg(QDir::toNativeSeparators(path), program.error()));
            // An empty program is not a failure: a note goes to standard error and the exit status
            // is 0, with no transmission started.
            if (program->isEmpty()) {
                standardError() << Tr::tr("The program is empty: nothing was sent.") << Qt::endl;
                return 0;
            }
            return link.transmit([&](TransmissionDone done) {
                return link.requests().sendProgram(*program, link.port(), link.progress(),
                                                   std::move(done));
            });
        });
}

// ruvo-manager calibrate CARD TARGET: the calibration test run of a movement card.
int runCalibrateCommand(const QStringList& args) {
    return runWithLink(
        args, Tr::tr("calibrate CARD TARGET"), 2, {},
        [](const CommandArguments& cmd, TerminalLink& link) {
            const QString targetText = cmd.positional(1);
            // The target must fit in 16 signed bits; for example, "40000" fails with the range
            // message before the card is even looked up.
            const auto target = parseInt16(targetText);
            if (!target)
                return failWith(Tr::tr("The target \"%1\" is not a number from -32768 to "
                                       "32767.")
                                    .arg(targetText));
            const CardRef card = link.card(cmd.positional(0));
            if (!card)
                return link.exitCode(false);
            return link.transmit([&](TransmissionDone done) {
                return link.com().sendCalibrationTest(card, *target, link.port(), link.progress(),
                                                      std::move(done));
            });
        });
}
