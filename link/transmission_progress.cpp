/*
 * Builds the four widgets of a transmission's progress display and manages the focus across a
 * transmission. The constructor hides the label, the time and the bar while keeping their room,
 * leaves the stop disabled, and routes both the button and Escape on the window to the stop
 * callback. The window then calls setVisible and setSending as a transmission starts and ends.
 * setSending records the focused control when sending begins; when it ends, it returns the focus
 * to that control, or to the next one in the focus chain that can take it.
 */
#include "transmission_progress.h"

#include "transmission_plans.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace {

// The texts of this file, translated in the context "TransmissionProgress".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TransmissionProgress)
};

} // namespace

TransmissionProgress::TransmissionProgress(QWidget* window, const std::function<void()>& stop)
    : window_(window), label_(new QLabel), timeLeft_(new QLabel), bar_(new QProgressBar),
      stop_(new QPushButton(QStringLiteral("Arrêter l'envoi"))) {
    label_->setObjectName(QStringLiteral("LabelProgress"));
    timeLeft_->setObjectName(QStringLiteral("LabelTimeLeft"));
    timeLeft_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_->setObjectName(QStringLiteral("ProgressBarSend"));
    bar_->setTextVisible(false);
    // Each hidden widget keeps its space in the layout, so showing them later does not resize the
    // window.
    for (QWidget* w : {static_cast<QWidget*>(label_), static_cast<QWidget*>(timeLeft_),
                       static_cast<QWidget*>(bar_)}) {
        QSizePolicy keepRoom = w->sizePolicy();
        keepRoom.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keepRoom);
        w->setVisible(false);
    }
    stop_->setObjectName(QStringLiteral("Stop_Sending"));
    stop_->setToolTip(Tr::tr("Stop the transmission once the card going out has gone (Esc)"));
    stop_->setEnabled(false);
    // The stop callback may be empty, hence the check. Because stop_ is the context object, the
    // connection ends with the button.
    QObject::connect(stop_, &QPushButton::clicked, stop_, [stop] {
        if (stop)
            stop();
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // Escape clicks the button instead of calling stop directly, so it does nothing while the
    // button is disabled.
    QObject::connect(escape, &QShortcut::activated, stop_, &QPushButton::click);
}

QList<QWidget*> TransmissionProgress::widgets() const {
    return {label_, timeLeft_, bar_, stop_};
}

void TransmissionProgress::setVisible(bool visible) {
    label_->setVisible(visible);
    timeLeft_->setVisible(visible);
    bar_->setVisible(visible);
}

bool TransmissionProgress::isShown() const {
    return !bar_->isHidden();
}

void TransmissionProgress::setTimeLeft(qint64 ms) {
    timeLeft_->setText(QStringLiteral("Temps restant : ") + durationText(ms));
}

void TransmissionProgress::setSending(bool sending) {
    // The focus is recorded only on the first call of a transmission, so a repeated
    // setSending(true) does not overwrite it with a control that is already disabled.
    if (sending && !stop_->isEnabled())
        focusBefore_ = window_->focusWidget();
    stop_->setEnabled(sending);
    if (sending)
        return;
    QWidget* focus = window_->focusWidget();
    // Unless the user has put the focus somewhere else meanwhile.
    if (focus && focus != stop_ && focus->isEnabled() && focus != focusBefore_)
        return;
    // focusBefore_ is a QPointer, so it is null when nothing had the focus or that widget has
    // since been deleted.
    if (!focusBefore_)
        return;
    QWidget* next = focusBefore_;
    const auto takesFocus = [](const QWidget* w) {
        return w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus);
    };
    // Walks the focus chain from the saved widget to the first one that is enabled, visible and
    // reachable by Tab. A null link, or a full loop back to the start, leaves the focus where it
    // is.
    while (!takesFocus(next)) {
        next = next->nextInFocusChain();
        if (next == focusBefore_ || !next)
            return;
    }
    next->setFocus(Qt::OtherFocusReason);
}
