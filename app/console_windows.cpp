#include "console_windows.h"

#include "calibration_window.h"
#include "console_state.h"
#include "scrolling_mod.h"

namespace {

void bringUp(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

ConsoleWindows::ConsoleWindows(ConsoleState& state, ConsoleServices services)
    : state_(state), com_(state.cardList, services.prompts, services.waiter, services.lines),
      window_(state, {services.prompts, services.dialogs, services.launcher, com_}),
      link_(window_, state, com_) {
    state.settings.setFailureReporter(
        [&prompts = services.prompts](const QString& m) { prompts.error(m); });
    calibration_ = new Calibration(state, com_, services.prompts, &window_, &window_);
    scanning_ =
        std::make_unique<Scrolling_Mod>(state.cardList, state.settings, com_, state.programFolder,
                                        services.prompts, services.sounds, &window_);
    Ruvo_Manager::Actions actions;
    actions.sendProgram = [this] {
        link_.sendProgram();
    };
    actions.sendImage = [this] {
        link_.sendImage();
    };
    actions.showCalibration = [this] {
        bringUp(calibration_);
    };
    actions.showScanning = [this] {
        bringUp(scanning_.get());
    };
    window_.setActions(std::move(actions));
}

ConsoleWindows::~ConsoleWindows() = default;
