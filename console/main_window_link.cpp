#include "main_window_link.h"

#include "com.h"
#include "console_state.h"
#include "main_window.h"
#include "numbers.h"
#include "prompts.h"

#include <QLabel>
#include <QProgressBar>

MainWindowLink::MainWindowLink(Ruvo_Manager& window, ConsoleState& state, Com& com,
                               UserPrompts& prompts)
    : window_(window), state_(state), com_(com), prompts_(prompts) {
    com_.setDisplay(this);
    com_.followPortChoice(&state_.port);
    // Every stop is said, whichever window's transmission it ended.
    QObject::connect(&com_, &CardSender::finished, &window_, [this](const TransmissionOutcome& o) {
        if (o.status == TransmissionOutcome::Status::Stopped)
            prompts_.message(stoppedMessage(o));
    });
}

qint64 MainWindowLink::confirmationThresholdMs() const {
    const QString text = state_.settings.read(QStringLiteral("com"),
                                              QStringLiteral("confirmDrawingMinutes"), QString());
    const auto minutes = parseDecimal(text);
    return static_cast<qint64>((minutes && *minutes >= 0 ? *minutes : defaultConfirmMinutes) *
                               60000);
}

void MainWindowLink::stop() {
    com_.stop();
}

void MainWindowLink::sendOnceConfirmed(const std::variant<TransmissionPlan, QString>& plan,
                                       const QString& question, std::function<void()> send) {
    // A long transmission goes out only once the user has seen how long it takes; a plan that
    // cannot be sent is reported by the send itself.
    if (const auto* planned = std::get_if<TransmissionPlan>(&plan)) {
        const TransmissionEstimate estimate = estimateOf(*planned);
        if (estimate.sendMs > confirmationThresholdMs()) {
            prompts_.confirm(
                question.arg(durationText(estimate.sendMs), durationText(estimate.robotMs)),
                &window_, [send = std::move(send)](bool yes) {
                    if (yes)
                        send();
                });
            return;
        }
    }
    send();
}

void MainWindowLink::sendProgram() {
    const QStringList entries = window_.program().entries();
    sendOnceConfirmed(programPlan(entries, state_.cardList),
                      QStringLiteral("Sending this program takes about %1, and the Ruvo then "
                                     "needs about %2 to carry it out. Send it now?"),
                      [this, entries] { com_.sendProgram(entries, state_.port, *this); });
}

void MainWindowLink::sendImage() {
    const std::optional<ImageConversion> drawing = window_.convertImage();
    if (!drawing)
        return;
    const QList<CardRef> cards = cardsToSend(drawing->lineList);
    const auto count = static_cast<std::int16_t>(drawing->cardCount);
    sendOnceConfirmed(drawingPlan(cards, count, state_.cardList),
                      QStringLiteral("Sending this drawing takes about %1, and the Ruvo then "
                                     "needs about %2 to draw it. Send it now?"),
                      [this, cards, count] { com_.sendDrawing(cards, count, state_.port, *this); });
}

void MainWindowLink::testPort() {
    com_.sendSoundCheck(state_.port);
}

void MainWindowLink::setWindowsEnabled(bool enabled) {
    window_.setSending(!enabled);
}

void MainWindowLink::setProgressVisible(bool visible) {
    window_.showProgress(visible);
}

void MainWindowLink::setTimeLeft(qint64 ms) {
    window_.progress().setTimeLeft(ms);
}

// A maximum of 0 makes the bar a busy indicator.
void MainWindowLink::setProgressMaximum(int maximum) {
    window_.progress().bar()->setRange(0, maximum);
}

void MainWindowLink::setProgressValue(double value) {
    window_.progress().bar()->setValue(static_cast<int>(nearest(value)));
    window_.repaint();
}

void MainWindowLink::setProgressText(const QString& text) {
    window_.progress().label()->setText(text);
    window_.repaint();
}

void MainWindowLink::selectProgramEntry(int index) {
    window_.selectProgramEntry(index);
}
