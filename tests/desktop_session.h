#pragma once

#include "result.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A desktop of its own for the tests that need a window manager: an X server (Xvfb) on a free
// display, 1366 x 768, with openbox managing its windows. The test program starts it before its
// QApplication, which then runs on it (platform xcb); where it cannot be started (no Xvfb, no
// openbox, no server coming up), the tests skip with the reason and the program runs offscreen.
namespace desktop {

// Starts the desktop; fails with the reason when it cannot be had.
Result<void> start();
void stop();
// Why there is no desktop; empty when there is one.
const QString& missing();

// Runs the event loop until the condition holds (20 s at most); whether it does.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
// Runs the event loop for ms milliseconds.
void pass(int ms);
// Runs xdotool with the arguments, as a user's keyboard and mouse (real key events through the
// X server to the window that has the focus); whether it ran.
bool xdotool(const QStringList& arguments);

// The window manager's view: the top-level X windows of the program from the bottom of the
// stack to its top, the window it made active, and the frame of a window on the screen.
QList<unsigned long> stackingOrder();
unsigned long activeWindow();
unsigned long xWindow(const QWidget* window);
// Whether window lies above other in the window manager's stacking order.
bool isAbove(const QWidget* window, const QWidget* other);

} // namespace desktop

// Skips the test when there is no desktop.
#define REQUIRE_DESKTOP()                                                                          \
    do {                                                                                           \
        if (!desktop::missing().isEmpty())                                                         \
            GTEST_SKIP() << "no desktop for this test: " << desktop::missing().toStdString();      \
    } while (false)
