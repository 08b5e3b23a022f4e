#include "cli.h"

#include "console_state.h"
#include "console_windows.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "message_box_prompts.h"
#include "multimedia_sound_player.h"
#include "virtual_port.h"
#include "virtual_robot_window.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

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
    const CommandArguments cmd(args, {}, 0, QStringLiteral("ruvo-manager [--settings FILE]"));
    if (!cmd.ok())
        return failWith(cmd.error() + QStringLiteral("\nusage: ") + cmd.usage());

    QGuiApplication::setWindowIcon(programIcon());
    // Desktops match the windows with the menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.zevave.RuvoManager"));

    const SettingsLocation settingsFile = cmd.settingsLocation();
    MessageBoxPrompts prompts;
    ConsoleState state(settingsFile.path, shippedFilesFolder());
    QtFileDialogs dialogs;
    QtLauncher launcher;
    EventLoopWaiter waiter;
    // The port "virtuel" reaches a robot on the screen instead of a serial device.
    VirtualRobotPort virtualRobot(state.cardList);
    MultimediaSoundPlayer sounds;

    // A window of its own, hidden until a transmission opens the port "virtuel". It is not the
    // main window's child, so that it stays usable while a transmission disables the main
    // window and what it owns.
    VirtualRobotWindow robotWindow(virtualRobot);

    ConsoleWindows windows(
        state, {prompts, dialogs, launcher, waiter, withVirtualPort(virtualRobot), sounds});
    Ruvo_Manager& window = windows.mainWindow();
    prompts.setOwner(&window);
    window.showNotice(settingsFile.notice());
    window.show();
    // A settings file that cannot be read is said in the window's notice line; a catalogue that
    // cannot be built from a file that was read gets a box.
    if (!state.cardList.isValid() && !state.settings.readProblem())
        QTimer::singleShot(0, &window, [&] { windows.prompts().error(state.cardList.error()); });
    return QApplication::exec();
}
