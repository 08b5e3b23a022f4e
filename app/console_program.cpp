/*
 * Assembles the console and starts it. The constructor gives the windows either the caller's
 * prompts, or message boxes over the main window plus a factory for boxes over the other windows.
 * The boxes and the virtual robot's window keep clear of the scanning window while it is open.
 * start shows the main window, opens the files given, and reports a catalogue error on the next
 * event-loop turn.
 */
#include "console_program.h"

#include "scrolling_mod.h"
#include "window_stacking.h"

#include <QScreen>

#include <QTimer>

ConsoleProgram::ConsoleProgram(const SettingsLocation& settings, const QString& shippedFolder,
                               UserPrompts* prompts)
    : location_(settings), state_(settings.path, shippedFolder), virtualRobot_(state_.cardList),
      robotWindow_(virtualRobot_),
      windows_(state_, {prompts ? *prompts : boxes_, dialogs_, launcher_, waiter_,
                        withVirtualPort(virtualRobot_), sounds_, nullptr,
                        prompts ? PromptsFactory() : boxesOver()}) {
    // Set only here, because the main window exists only once windows_ is built.
    boxes_.setOwner(&windows_.mainWindow());
    boxes_.setKeptClear([this] { return scanningArea(); });
    robotWindow_.setPlacement([this](const QSize& size) {
        const Ruvo_Manager& main = windows_.mainWindow();
        const QScreen* screen = main.screen();
        if (!screen)
            return QRect();
        const QRect frame = main.frameGeometry();
        const QRect inner = main.geometry();
        // The frame's thickness on each side: an inner left of 108 with a frame left of 100 gives
        // 8.
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        QList<QRect> keep;
        if (const QRect scanning = scanningArea(); !scanning.isEmpty())
            keep.append(scanning);
        // availableGeometry leaves out the screen's reserved areas, such as task bars.
        return placeBeside(screen->availableGeometry(), frame, keep, size, margins);
    });
}

PromptsFactory ConsoleProgram::boxesOver() {
    return [this](QWidget* owner) -> std::unique_ptr<UserPrompts> {
        auto boxes = std::make_unique<MessageBoxPrompts>(owner);
        boxes->setKeptClear([this] { return scanningArea(); });
        return boxes;
    };
}

QRect ConsoleProgram::scanningArea() const {
    const Scrolling_Mod& scanning = windows_.scanning();
    // An empty rectangle while the window is closed, so nothing is kept clear.
    return scanning.isOpen() ? scanning.frameGeometry() : QRect();
}

void ConsoleProgram::start(const QStringList& files) {
    Ruvo_Manager& window = windows_.mainWindow();
    window.showNotice(location_.notice());
    window.show();
    // The files are opened after the window is shown.
    if (!files.isEmpty())
        window.openFiles(files);
    // A file that cannot be read is in the notice line already.
    if (!state_.cardList.isValid() && state_.settings.readable())
        QTimer::singleShot(0, &window,
                           [this] { windows_.prompts().error(state_.cardList.error()); });
}
