#include "console_program.h"

#include <QTimer>

ConsoleProgram::ConsoleProgram(const SettingsLocation& settings, const QString& shippedFolder,
                               UserPrompts* prompts)
    : location_(settings), state_(settings.path, shippedFolder), virtualRobot_(state_.cardList),
      robotWindow_(virtualRobot_),
      windows_(state_, {prompts ? *prompts : boxes_, dialogs_, launcher_, waiter_,
                        withVirtualPort(virtualRobot_), sounds_}) {
    boxes_.setOwner(&windows_.mainWindow());
}

void ConsoleProgram::start() {
    Ruvo_Manager& window = windows_.mainWindow();
    window.showNotice(location_.notice());
    window.show();
    // A file that cannot be read is in the notice line already.
    if (!state_.cardList.isValid() && state_.settings.readable())
        QTimer::singleShot(0, &window,
                           [this] { windows_.prompts().error(state_.cardList.error()); });
}
