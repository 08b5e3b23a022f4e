#pragma once

class QWidget;

// Keeps a top-level window above another one, as the window system keeps a dialog above the
// window it belongs to, without making it that window's dialog for Qt: a dialog of the other
// window (window-modal) then does not block it. On X11 it sets WM_TRANSIENT_FOR each time the
// window is shown (Qt writes the hint only for dialogs and tool windows, and removes it when it
// shows any other window); on Windows it makes the other window its owner. Elsewhere it does
// nothing.
void keepAbove(QWidget* window, QWidget* below);

// The X window that window is kept above (WM_TRANSIENT_FOR), 0 for none or off X11.
unsigned long transientForOnX11(const QWidget* window);

#include <QList>
#include <QMargins>
#include <QRect>

// Where a window that only shows (the virtual robot) opens, as its own area without the frame:
// beside the main window on the side where the screen has room for it, up to the size it wants;
// else smaller, in the corner of the screen that covers least of the areas to keep in sight (the
// pupil's scanning window), the lower right one when they are alike, and narrower when that
// leaves them uncovered. frame: what the window system adds around a window.
QRect placeBeside(const QRect& screen, const QRect& mainFrame, const QList<QRect>& keepInSight,
                  const QSize& wanted, const QMargins& frame);
