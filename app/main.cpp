/*
 * Decides from the raw arguments between the windowed console and the windowless commands, then
 * creates the matching Qt application object. Commands are found by exact name in a static table,
 * which also feeds the usage list and the help text. Arguments the console would refuse, such as a
 * command placed after options or a file it cannot open, are detected before any window system
 * starts. They are then reported by running the same check again once a core application exists.
 */
#include "cli.h"
#include "console_files.h"
#include "translations.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The texts of the program's usage and help.
struct Usage {
    Q_DECLARE_TR_FUNCTIONS(Usage)
};

// One row of the command table: the name typed first, the function that gets the remaining
// arguments, and a synopsis that is null when the command takes no arguments.
struct Command {
    QString name;
    int (*run)(const QStringList&);
    const char* synopsis; // the arguments, for the help (a text of the context Usage)
};

const std::vector<Command>& commands() {
    // The table is built once, on first call. The synopses are only marked with QT_TRANSLATE_NOOP
    // and are translated when help prints them.
    static const std::vector<Command> table = {
        {QStringLiteral("cards"), runCardsCommand,
         QT_TRANSLATE_NOOP("Usage", "[--no-corrections]")},
        {QStringLiteral("ports"), runPortsCommand, nullptr},
        {QStringLiteral("send-card"), runSendCardCommand,
         QT_TRANSLATE_NOOP("Usage", "NAME [LINK]")},
        {QStringLiteral("send-program"), runSendProgramCommand,
         QT_TRANSLATE_NOOP("Usage", "FILE.ruvop [LINK]")},
        {QStringLiteral("calibrate"), runCalibrateCommand,
         QT_TRANSLATE_NOOP("Usage", "CARD TARGET [LINK]")},
        {QStringLiteral("convert"), runConvertCommand,
         QT_TRANSLATE_NOOP("Usage", "DRAWING.svg [--size CM] [--no-corrections] [--bytes | "
                                    "--estimate] [--reader auto|strict|full] [--hidden-lines "
                                    "keep|remove] [--preview FILE.png [--layers "
                                    "image,real,pen-up]]")},
        {QStringLiteral("send-drawing"), runSendDrawingCommand,
         QT_TRANSLATE_NOOP("Usage", "DRAWING.svg [--size CM] [--no-corrections] [--reader "
                                    "auto|strict|full] [--hidden-lines keep|remove] [LINK]")},
        {QStringLiteral("robot"), runRobotCommand,
         QT_TRANSLATE_NOOP("Usage", "--png OUT.png [--svg OUT.svg] [--idle SECONDS] "
                                    "[--calibration-error] [LINK]")},
    };
    return table;
}

const Command* findCommand(const QString& name) {
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// Whether an argument that is no command was meant as a file for the console to open.
bool namesAFile(const QString& arg) {
    // A leading argument counts as a file when openedAs recognises it, when it holds a slash or a
    // dot, or when it exists on disk. Example: "drawing", with no dot and not on disk, is no file,
    // so main reports an unknown command; "drawing.txt" counts as a file and is later refused by
    // consoleArguments with its reason.
    return openedAs(arg) != OpenedAs::Other || arg.contains(u'/') || arg.contains(u'.') ||
           QFileInfo::exists(arg);
}

QString synopsis() {
    return Usage::tr("usage: ruvo-manager [FILE.ruvop | DRAWING.svg]... [--settings FILE]\n"
                     "       ruvo-manager COMMAND [ARGUMENTS] [--settings FILE]\n"
                     "       ruvo-manager --help | --version\n");
}

QString usage() {
    QStringList names;
    for (const Command& c : commands())
        names.append(c.name);
    return synopsis() + Usage::tr("commands: %1").arg(names.join(QStringLiteral(", ")));
}

QString help() {
    QString text = synopsis() + Usage::tr("\nWithout a command, ruvo-manager opens the console of "
                                          "the Ruvo turtle, with the card program\nFILE.ruvop "
                                          "loaded or the drawing DRAWING.svg chosen when one is "
                                          "given.\nThe commands run without a window:\n");
    for (const Command& c : commands())
        text += QStringLiteral("  ruvo-manager %1%2\n")
                    .arg(c.name, c.synopsis ? u' ' + Usage::tr(c.synopsis) : QString());
    return text +
           Usage::tr("LINK: [--port P] [--line-settings S], a serial port (a number, a device or "
                     "\"virtuel\") and its\nline settings such as 1200,N,8,2; by default those of "
                     "the settings file.\n\n"
                     "Settings file: --settings FILE; else \"Ruvo Manager.ini\" beside the program "
                     "when it can be\nwritten; else your own copy in \"Ruvo Manager\" of your "
                     "configuration folder, made at the first\nstart from the file beside the "
                     "program or the installed one.\n"
                     "More in the manual page: man ruvo-manager\n");
}

// Refuses the arguments the console does not take: a command after the options is misplaced,
// and the files it opens are card programs and drawings.
Result<void> consoleArguments(const QStringList& args) {
    // Parsing with no options and any count of positionals leaves only the files. When the parse
    // fails, the raw arguments are searched instead, so a misplaced command is named before the
    // parse error.
    const Result<CommandArguments> console =
        CommandArguments::parse(args, {}, CommandArguments::anyCount, QString());
    for (const QString& arg : console ? console->positionals() : args) {
        if (findCommand(arg))
            return Failure(Usage::tr("the command \"%1\" comes first, its options after it: "
                                     "ruvo-manager %1 ... [--settings FILE]\n")
                               .arg(arg) +
                           usage());
    }
    if (!console)
        return Failure(console.error() + u'\n' + usage());
    // Each positional must be a kind of file the console opens; the first one that is not stops
    // the check with notOpenedReason.
    for (const QString& file : console->positionals()) {
        if (openedAs(file) == OpenedAs::Other)
            return Failure(notOpenedReason(file) + u'\n' + usage());
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    const bool helpOrVersion = args.contains(QStringLiteral("--help")) ||
                               args.contains(QStringLiteral("-h")) ||
                               args.contains(QStringLiteral("--version"));
    // An argument starting with '-' never decides the mode. So "--port 3 send-card X" does not run
    // a command, and consoleArguments names the misplaced send-card.
    const bool commandFirst = !args.isEmpty() && !args.first().startsWith(u'-');
    const Command* command = commandFirst ? findCommand(args.first()) : nullptr;
    // Arguments the console does not take are told before any window is made: without a display
    // the window system could not even start. Files to open may come first.
    const bool console = !helpOrVersion && !command &&
                         (!commandFirst || namesAFile(args.first())) && consoleArguments(args).ok();
    // The console needs the window system; sub-commands need no display, but still use Qt's event
    // loop for the serial line.
    const std::unique_ptr<QCoreApplication> app(console ? new QApplication(argc, argv)
                                                        : new QCoreApplication(argc, argv));
    // When userReadsFrench says so, the optional keeps the FrenchTranslation alive for the rest of
    // main; it is made after the application object.
    std::optional<FrenchTranslation> french;
    if (userReadsFrench())
        french.emplace();
    if (console)
        return runConsole(args);
    // Help is checked before --version, so giving both prints only the help.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        standardOutput() << help() << Qt::flush;
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        standardOutput() << "ruvo-manager " << RUVO_VERSION << Qt::endl;
        return 0;
    }
    // The command gets the arguments without its own name.
    if (command)
        return command->run(args.mid(1));
    if (commandFirst && !namesAFile(args.first()))
        return failWith(Usage::tr("unknown command \"%1\"\n").arg(args.first()) + usage());
    // Reached when console mode was refused: consoleArguments runs again just to return its
    // message.
    return failWith(consoleArguments(args).error());
}
