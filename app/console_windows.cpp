#include "console_windows.h"

#include "calibration_window.h"
#include "console_state.h"
#include "preview_window.h"
#include "scanning_logic.h"
#include "scrolling_mod.h"
#include "window_stacking.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QWindow>

namespace {

void bringUp(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

// Escape while cards go out stops them, wherever in the console it is pressed.
class EscapeStops : public QObject {
public:
    EscapeStops(Com& com, Scrolling_Mod& scanning) : com_(com), scanning_(scanning) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !receiver ||
            !stops(receiver))
            return false;
        if (type == QEvent::ShortcutOverride) {
            // A key press, not the window's own shortcut: it comes back as one.
            event->accept();
            return true;
        }
        com_.stop();
        return true;
    }

private:
    bool stops(const QWidget* receiver) const {
        if (!com_.isBusy() || QApplication::activePopupWidget())
            return false;
        const QWidget* window = receiver->window();
        // A file dialog keeps Escape for itself: it closes.
        if (qobject_cast<const QFileDialog*>(window))
            return false;
        if (window == &scanning_)
            return scanning_.logic().options().escapeStops;
        return true;
    }

    Com& com_;
    Scrolling_Mod& scanning_;
};

} // namespace

ConsoleWindows::ConsoleWindows(ConsoleState& state, ConsoleServices services)
    : state_(state), prompts_(services.prompts),
      com_(state.cardList, prompts_, services.waiter, services.lines), pupilSender_(com_, prompts_),
      requests_(com_, state.cardList, prompts_, state.settings),
      drawings_(state.cardList, &requests_),
      window_(state,
              {prompts_, services.dialogs, services.launcher, com_, services.ports, &drawings_}),
      link_(window_, state, com_) {
    prompts_.follow(com_);
    // A child window is disabled with its parent: the calibration window disables the main
    // window's controls only, so that its own stop stays alive.
    calibration_ = new Calibration(state, com_, prompts_, window_.controlsArea(), &window_);
    // Its message boxes belong to it, and so do the notices of its tests. The preview's belong
    // to the preview.
    if (services.promptsOver) {
        calibrationPrompts_ = services.promptsOver(calibration_);
        calibration_->setPrompts(*calibrationPrompts_);
        prompts_.setCalibration(calibration_, calibrationPrompts_.get());
        previewPrompts_ = services.promptsOver(window_.preview());
        window_.preview()->setPrompts(*previewPrompts_);
    }
    QObject::connect(calibration_, &Calibration::aboutToSend, calibration_,
                     [this] { prompts_.nextIs(ConsoleNotices::Origin::Calibration); });
    scanning_ = std::make_unique<Scrolling_Mod>(state.cardList, state.settings, pupilSender_,
                                                state.programFolder, services.sounds);
    // Above the main window, but not disabled or blocked with it; the console ends with the
    // main window all the same.
    scanning_->setAttribute(Qt::WA_QuitOnClose, false);
    keepAbove(scanning_.get(), &window_);
    prompts_.setScanningWindow(scanning_.get());
    escape_ = std::make_unique<EscapeStops>(com_, *scanning_);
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
    escape_.reset();
    prompts_.setScanningWindow(nullptr);
    prompts_.setCalibration(nullptr, nullptr);
}
