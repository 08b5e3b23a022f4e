#pragma once

#include <QString>

// What a transmission shows while it runs: the windows it disables, its progress bar and the
// label above the bar, and, for a card program, the entry being sent. The main window, the
// calibration window and the command line each show it their own way; every change should be
// visible at once (a window repaints). Each call does nothing unless the display has that part.
class TransmissionDisplay {
public:
    virtual ~TransmissionDisplay() = default;

    // Disables (false) or enables again (true) the windows that must take no input meanwhile.
    virtual void setWindowsEnabled(bool enabled) { (void)enabled; }
    // Shows or hides the progress bar and its label together.
    virtual void setProgressVisible(bool visible) { (void)visible; }
    // The bar's range is 0 to maximum; a maximum of 0 leaves nothing to count.
    virtual void setProgressMaximum(int maximum) { (void)maximum; }
    virtual void setProgressValue(double value) { (void)value; }
    virtual void setProgressText(const QString& text) { (void)text; }
    // The time the transmission still needs, shown with its progress: at its start (its
    // estimate), then after every card.
    virtual void setTimeLeft(qint64 ms) { (void)ms; }
    // Selects the program entry at index (counted from 0).
    virtual void selectProgramEntry(int index) { (void)index; }
};
