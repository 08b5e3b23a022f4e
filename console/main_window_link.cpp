/*
 * Connects the main window to the robot link as its TransmissionDisplay. The constructor registers
 * this object as Com's display and hands Com the console state's port to follow. setButtonActions
 * fills the window's action slots with lambdas that send the program or a freshly converted
 * drawing, test the port, or stop sending; each send reports its progress back to this object. The
 * overridden display methods pass enabling, progress, time left and the program selection straight
 * on to the window.
 */
#include "main_window_link.h"

#include "com.h"
#include "console_state.h"
#include "main_window.h"
#include "numbers.h"
#include "prompts.h"
#include "sent_notices.h"
#include "transmission_requests.h"

#include <QLabel>
#include <QProgressBar>

MainWindowLink::MainWindowLink(Ruvo_Manager& window, ConsoleState& state, Com& com)
    : window_(window), state_(state), com_(com) {
    com_.setDisplay(this);
    com_.followPortChoice(&state_.port);
}

void MainWindowLink::setButtonActions(Ruvo_Manager::Actions& actions,
                                      TransmissionRequests& requests) {
    // Once a program or a drawing has gone out whole, the notice line says what the robot does
    // or waits for.
    actions.sendProgram = [this, &requests] {
        // The entries are copied and captured by value, so the notice describes the list that was
        // actually sent, whatever the window's program holds when the outcome arrives.
        const QStringList entries = window_.program().entries();
        requests.sendProgram(entries, state_.port, *this,
                             [this, entries](const TransmissionOutcome& outcome) {
                                 // A failed or stopped transmission leaves the notice line as it
                                 // was.
                                 if (outcome.sent())
                                     window_.showOutcome(programSentNotice(entries));
                             });
    };
    actions.sendImage = [this] {
        window_.convertImage([this](const ImageConversion& drawing) {
            // A card of the scanning window may have gone out while the drawing converted.
            if (com_.isBusy()) {
                window_.prompts().error(
                    Ruvo_Manager::tr("Cards are being sent to the Ruvo: the drawing was not sent. "
                                     "Send it again once they have gone."));
                return;
            }
            window_.drawings().send(drawing, state_.port, *this,
                                    [this](const TransmissionOutcome& outcome) {
                                        if (outcome.sent())
                                            window_.showOutcome(drawingSentNotice());
                                    });
        });
    };
    actions.testPort = [this, &requests] {
        requests.testPort(state_.port);
    };
    actions.stopSending = [this] {
        com_.stop();
    };
}

void MainWindowLink::setWindowsEnabled(bool enabled) {
    // The display speaks of windows being enabled, while the window speaks of sending, so the flag
    // is inverted: enabled=false puts the window into its sending state.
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
    // QProgressBar holds an int, so the fractional progress is passed through nearest and then
    // cast.
    window_.progress().bar()->setValue(static_cast<int>(nearest(value)));
    // repaint paints at once rather than scheduling a paint, so each step shows as soon as it is
    // reported.
    window_.repaint();
}

void MainWindowLink::setProgressText(const QString& text) {
    window_.progress().label()->setText(text);
    window_.repaint();
}

void MainWindowLink::selectProgramEntry(int index) {
    window_.selectProgramEntry(index);
}
