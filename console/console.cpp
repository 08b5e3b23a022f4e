/*
 * Reads the command line, builds the console's state and the services its window uses (prompts,
 * file dialogs, launcher, serial link), links the window to them, and runs Qt's event loop until
 * the window closes; the return value is the event loop's, or 2 on a bad command line.
 */
#include "console.h"

#include "com.h"
#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "main_window.h"
#include "main_window_link.h"
#include "message_box_prompts.h"
#include "paths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

int runConsole(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("The settings file to use."),
                                            QStringLiteral("FILE"));
    parser.addOption(settingsOption);
    // The parser takes the program's name first, so one is put before args; an unknown option or
    // any positional argument prints the usage.
    if (!parser.parse(QStringList{QStringLiteral("ruvo-manager")} + args) ||
        !parser.positionalArguments().isEmpty()) {
        QTextStream(stderr) << "usage: ruvo-manager [--settings FILE]" << Qt::endl;
        return 2;
    }
    const QString settingsPath =
        parser.isSet(settingsOption) ? parser.value(settingsOption) : defaultSettingsPath();

    MessageBoxPrompts prompts;
    ConsoleState state(settingsPath, defaultProgramFolder());
    // prompts is declared before state, so it outlives the reporter that holds it by reference.
    state.settings.setFailureReporter([&prompts](const QString& m) { prompts.error(m); });
    QtFileDialogs dialogs;
    QtLauncher launcher;
    EventLoopWaiter waiter;
    Com com(state.cardList, prompts, waiter);

    Ruvo_Manager window(state, {prompts, dialogs, launcher, com});
    MainWindowLink link(window, state, com);
    Ruvo_Manager::Actions actions;
    actions.sendProgram = [&link] {
        link.sendProgram();
    };
    window.setActions(std::move(actions));
    prompts.setOwner(&window);
    window.show();
    if (!state.cardList.isValid())
        QTimer::singleShot(0, &window, [&] { prompts.error(state.cardList.error()); });
    return QApplication::exec();
}
