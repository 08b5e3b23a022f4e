#include "console_windows.h"

#include "calibration_window.h"
#include "console_state.h"
#include "scrolling_mod.h"

#include <QWindow>

namespace {

void bringUp(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

ConsoleWindows::ConsoleWindows(ConsoleState& state, ConsoleServices services)
    : state_(state), prompts_(services.prompts),
      com_(state.cardList, prompts_, services.waiter, services.lines),
      requests_(com_, state.cardList, prompts_, state.settings),
      drawings_(state.cardList, &requests_),
      window_(state,
              {prompts_, services.dialogs, services.launcher, com_, services.ports, &drawings_}),
      link_(window_, state, com_) {
    // A child window is disabled with its parent: the calibration window disables the main
    // window's controls only, so that its own stop stays alive.
    calibration_ = new Calibration(state, com_, prompts_, window_.controlsArea(), &window_);
    scanning_ = std::make_unique<Scrolling_Mod>(state.cardList, state.settings, com_,
                                                state.programFolder, services.sounds);
    // Above the main window, as its own windows are, but not disabled with it; the console
    // ends with the main window all the same.
    scanning_->setAttribute(Qt::WA_QuitOnClose, false);
    scanning_->winId();
    window_.winId();
    scanning_->windowHandle()->setTransientParent(window_.windowHandle());
    prompts_.setScanningWindow(scanning_.get());
    Ruvo_Manager::Actions actions;
    link_.setButtonActions(actions, requests_);
    actions.showCalibration = [this] {
        bringUp(calibration_);
    };
    actions.showScanning = [this] {
        bringUp(scanning_.get());
    };
    window_.setActions(std::move(actions));
}

ConsoleWindows::~ConsoleWindows() {
    // A transmission still running puts back the displays of the windows: it goes first.
    com_.abandon();
    prompts_.setScanningWindow(nullptr);
}
