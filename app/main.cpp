#include "cli.h"
#include "console_files.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

#include <vector>

namespace {

struct Command {
    QString name;
    int (*run)(const QStringList&);
    QString synopsis; // the arguments, for the help
};

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {QStringLiteral("cards"), runCardsCommand, QStringLiteral("[--no-corrections]")},
        {QStringLiteral("ports"), runPortsCommand, QString()},
        {QStringLiteral("send-card"), runSendCardCommand, QStringLiteral("NAME [LINK]")},
        {QStringLiteral("send-program"), runSendProgramCommand,
         QStringLiteral("FILE.ruvop [LINK]")},
        {QStringLiteral("calibrate"), runCalibrateCommand, QStringLiteral("CARD TARGET [LINK]")},
        {QStringLiteral("convert"), runConvertCommand,
         QStringLiteral("DRAWING.svg [--size CM] [--no-corrections] [--bytes | --estimate] "
                        "[--reader auto|strict|full] [--hidden-lines keep|remove] [--preview "
                        "FILE.png [--layers image,real,pen-up]]")},
        {QStringLiteral("send-drawing"), runSendDrawingCommand,
         QStringLiteral("DRAWING.svg [--size CM] [--no-corrections] [--reader auto|strict|full] "
                        "[--hidden-lines keep|remove] [LINK]")},
        {QStringLiteral("robot"), runRobotCommand,
         QStringLiteral("--png OUT.png [--svg OUT.svg] [--idle SECONDS] [--calibration-error] "
                        "[LINK]")},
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
    return openedAs(arg) != OpenedAs::Other || arg.contains(u'/') || arg.contains(u'.') ||
           QFileInfo::exists(arg);
}

const QString synopsis =
    QStringLiteral("usage: ruvo-manager [FILE.ruvop | DRAWING.svg]... [--settings FILE]\n"
                   "       ruvo-manager COMMAND [ARGUMENTS] [--settings FILE]\n"
                   "       ruvo-manager --help | --version\n");

QString usage() {
    QStringList names;
    for (const Command& c : commands())
        names.append(c.name);
    return synopsis + QStringLiteral("commands: ") + names.join(QStringLiteral(", "));
}

QString help() {
    QString text = synopsis + QStringLiteral("\nWithout a command, ruvo-manager opens the console "
                                             "of the Ruvo turtle, with the card program\n"
                                             "FILE.ruvop loaded or the drawing DRAWING.svg "
                                             "chosen when one is given.\nThe commands run without "
                                             "a window:\n");
    for (const Command& c : commands())
        text += QStringLiteral("  ruvo-manager %1%2\n")
                    .arg(c.name, c.synopsis.isEmpty() ? QString() : u' ' + c.synopsis);
    return text +
           QStringLiteral("LINK: [--port P] [--line-settings S], a serial port (a number, a device "
                          "or \"virtuel\") and its\nline settings such as 1200,N,8,2; by default "
                          "those of the settings file.\n\n"
                          "Settings file: --settings FILE; else \"Ruvo Manager.ini\" beside the "
                          "program when it can be\nwritten; else your own copy in "
                          "\"Ruvo Manager\" of your configuration folder, made at the first\nstart "
                          "from the file beside the program or the installed one.\n"
                          "More in the manual page: man ruvo-manager\n");
}

// Arguments the console does not take, told before any window is made: without a display the
// window system could not even start. A command after the options is misplaced; the files it
// opens are card programs and drawings.
std::optional<QString> consoleRefusal(const QStringList& args) {
    const CommandArguments console(args, {}, CommandArguments::anyCount, QString());
    for (const QString& arg : console.ok() ? console.positionals() : args) {
        if (findCommand(arg))
            return QStringLiteral("the command \"%1\" comes first, its options after it: "
                                  "ruvo-manager %1 ... [--settings FILE]\n")
                       .arg(arg) +
                   usage();
    }
    if (!console.ok())
        return console.error() + u'\n' + usage();
    for (const QString& file : console.positionals()) {
        if (openedAs(file) == OpenedAs::Other)
            return notOpenedReason(file) + u'\n' + usage();
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        standardOutput() << help() << Qt::flush;
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        standardOutput() << "ruvo-manager " << RUVO_VERSION << Qt::endl;
        return 0;
    }
    const bool commandFirst = !args.isEmpty() && !args.first().startsWith(u'-');
    if (const Command* command = commandFirst ? findCommand(args.first()) : nullptr) {
        // Sub-commands need no display; they still use Qt's event loop for the serial line.
        QCoreApplication app(argc, argv);
        return command->run(args.mid(1));
    }
    if (commandFirst && !namesAFile(args.first()))
        return failWith(QStringLiteral("unknown command \"%1\"\n").arg(args.first()) + usage());
    if (const std::optional<QString> refusal = consoleRefusal(args))
        return failWith(*refusal);
    QApplication app(argc, argv);
    return runConsole(args);
}
