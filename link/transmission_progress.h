#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress display of a transmission as a window shows it: the label of the card going out
// and the time left, the bar, and "Arrêter l'envoi", which Escape presses too while the window
// that holds it is active. The label, the time and the bar show only during a transmission and
// keep their room meanwhile, so that the window keeps its size; the stop is enabled only then.
// Each window lays the four out as it needs; its layout takes them over.
class TransmissionProgress {
public:
    // window: where Escape stops; stop: what the button does.
    TransmissionProgress(QWidget* window, const std::function<void()>& stop);

    QLabel* label() const { return label_; }
    QLabel* timeLeft() const { return timeLeft_; }
    QProgressBar* bar() const { return bar_; }
    QPushButton* stopButton() const { return stop_; }
    // The four, which take input (the stop) or stay readable while the rest of a window is
    // disabled.
    QList<QWidget*> widgets() const;

    // Shows or hides the label, the time and the bar together.
    void setVisible(bool visible);
    bool isShown() const;
    // "Temps restant : 1 min 05 s".
    void setTimeLeft(qint64 ms);
    // The stop is enabled only while a transmission runs. Called as the transmission starts,
    // before the window's controls are disabled, and as it ends, once they are enabled again:
    // the control that had the focus (the button pressed with the keyboard) gets it back, or the
    // next one when it cannot take it, so that a keyboard user can go on from there.
    void setSending(bool sending);

private:
    QWidget* window_;
    QPointer<QWidget> focusBefore_;
    QLabel* label_;
    QLabel* timeLeft_;
    QProgressBar* bar_;
    QPushButton* stop_;
};
