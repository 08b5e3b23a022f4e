#include "cli.h"

#include "console_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace {

// The texts of this file, translated in the context "ConsoleCommand".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ConsoleCommand)
};

// The program's icon, in the sizes drawn for it, for the windows and the task bar.
QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/ruvo-manager.png").arg(size));
    return icon;
}

} // namespace

// The console: the main window and the windows it opens, on one state and one link.
int runConsole(const QStringList& args) {
    const Result<CommandArguments> parsed = CommandArguments::parse(
        args, {}, CommandArguments::anyCount,
        Tr::tr("ruvo-manager [FILE.ruvop | DRAWING.svg]... [--settings FILE]"));
    if (!parsed)
        return failWith(parsed.error());
    const CommandArguments& cmd = *parsed;

    QGuiApplication::setWindowIcon(programIcon());
    // Desktops match the windows with the menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.zevave.RuvoManager"));

    ConsoleProgram console(cmd.settingsLocation(), shippedFilesFolder());
    // Paths from the folder the program was started in, kept whole in the settings file.
    QStringList files;
    for (const QString& file : cmd.positionals())
        files.append(QFileInfo(file).absoluteFilePath());
    console.start(files);
    return QApplication::exec();
}
