#include "cli.h"

#include "console_state.h"
#include "console_windows.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "message_box_prompts.h"
#include "multimedia_sound_player.h"
#include "paths.h"
#include "virtual_port.h"
#include "virtual_robot_window.h"

#include <QApplication>
#include <QTimer>

// The console: the main window and the windows it opens, on one state and one link.
int runConsole(const QStringList& args) {
    const CommandArguments cmd(args, {}, 0, QStringLiteral("ruvo-manager [--settings FILE]"));
    if (!cmd.ok())
        return failWith(cmd.error() + QStringLiteral("\nusage: ") + cmd.usage());

    MessageBoxPrompts prompts;
    ConsoleState state(cmd.settingsPath(), defaultProgramFolder());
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
    window.show();
    if (!state.cardList.isValid())
        QTimer::singleShot(0, &window, [&] { windows.prompts().error(state.cardList.error()); });
    return QApplication::exec();
}
