#include "cli.h"

#include "calibration_window.h"
#include "com.h"
#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "main_window.h"
#include "main_window_link.h"
#include "message_box_prompts.h"
#include "multimedia_sound_player.h"
#include "scrolling_mod.h"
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
    state.settings.setFailureReporter([&prompts](const QString& m) { prompts.error(m); });
    QtFileDialogs dialogs;
    QtLauncher launcher;
    EventLoopWaiter waiter;
    // The port "virtuel" reaches a robot on the screen instead of a serial device.
    VirtualRobotPort virtualRobot(state.cardList);
    Com com(state.cardList, prompts, waiter, withVirtualPort(virtualRobot));
    MultimediaSoundPlayer sounds;

    // A window of its own, hidden until a transmission opens the port "virtuel". It is not the
    // main window's child, so that it stays usable while a transmission disables the main
    // window and what it owns.
    VirtualRobotWindow robotWindow(virtualRobot);

    Ruvo_Manager window(state, {prompts, dialogs, launcher, com});
    MainWindowLink link(window, state, com);
    // The other windows belong to the main window: they close with it.
    auto* calibration = new Calibration(state, com, prompts, &window, &window);
    auto* scanning = new Scrolling_Mod(state.cardList, state.settings, com, state.programFolder,
                                       prompts, sounds, &window);
    const auto bringUp = [](QWidget* w) {
        w->show();
        w->raise();
        w->activateWindow();
    };
    Ruvo_Manager::Actions actions;
    actions.sendProgram = [&link] {
        link.sendProgram();
    };
    actions.sendImage = [&link] {
        link.sendImage();
    };
    actions.testPort = [&link] {
        link.testPort();
    };
    actions.showCalibration = [=] {
        bringUp(calibration);
    };
    actions.showScanning = [=] {
        bringUp(scanning);
    };
    window.setActions(std::move(actions));

    prompts.setOwner(&window);
    window.showNotice(settingsFile.notice());
    window.show();
    if (!state.cardList.isValid())
        QTimer::singleShot(0, &window, [&] { prompts.error(state.cardList.error()); });
    return QApplication::exec();
}
