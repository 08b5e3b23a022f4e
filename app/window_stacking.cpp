/*
 * Keeps a window above another by making the other its owner in the window system: on X11 through
 * the WM_TRANSIENT_FOR property, on Windows through the owner handle, and not at all elsewhere.
 * keepAbove writes the hint at once if the window is showing and attaches a Keeper, a child of the
 * window, that writes it again after each time the window becomes visible. transientForOnX11 reads
 * the property back. placeBeside only computes a geometry: beside the main window where a side is
 * wide enough, else in the screen corner that hides least of the given areas.
 */
#include "window_stacking.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if RUVO_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <cstdlib>

namespace {

#if RUVO_HAVE_XCB
xcb_connection_t* x11Connection() {
    // Null on any platform but xcb, so no X call is made elsewhere.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

void setOwner(QWidget* window, QWidget* below) {
    // No hint can be written before both widgets have native windows; Keeper creates them with
    // winId() first.
    if (!window->windowHandle() || !below->windowHandle())
        return;
#if RUVO_HAVE_XCB
    if (xcb_connection_t* c = x11Connection()) {
        // The value is one 32-bit window id (format 32, count 1); replace mode overwrites any
        // owner already set, and xcb_flush sends the request now since no reply is awaited.
        const auto owner = static_cast<xcb_window_t>(below->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
        xcb_flush(c);
    }
#endif
#ifdef Q_OS_WIN
    // On a top-level window GWLP_HWNDPARENT sets the owner, which Windows keeps below the window
    // it owns.
    SetWindowLongPtr(reinterpret_cast<HWND>(window->winId()), GWLP_HWNDPARENT,
                     static_cast<LONG_PTR>(below->winId()));
#endif
}

// Writes the hint again each time the window is shown, once Qt has shown it (Qt shows the
// window after its show event).
class Keeper : public QObject {
public:
    // As the window's child, the Keeper is deleted with it; winId() creates the native window so
    // that windowHandle() is not null for the connection.
    Keeper(QWidget* window, QWidget* below) : QObject(window), window_(window), below_(below) {
        window->winId();
        connect(window->windowHandle(), &QWindow::visibleChanged, this, [this](bool visible) {
            // Qt writes the window's hints as it maps it, after telling that it became
            // visible: the hint goes in once that is done.
            if (visible)
                QTimer::singleShot(0, this, [this] {
                    // The QPointers become null if either widget is destroyed before the queued
                    // call runs.
                    if (window_ && below_ && window_->isVisible()) {
                        // Creates the lower window's native handle if needed, else setOwner would
                        // return without writing.
                        below_->winId();
                        setOwner(window_, below_);
                    }
                });
        });
    }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> below_;
};

} // namespace

void keepAbove(QWidget* window, QWidget* below) {
    // The window owns the Keeper; each call adds another, so a window should be passed once.
    new Keeper(window, below);
    // A window already showing gets no visibleChanged, so the hint is written now.
    if (window->isVisible())
        setOwner(window, below);
}

// Returns 0 off X11, without a native window, without a reply, or when the property holds less
// than one 32-bit id.
unsigned long transientForOnX11(const QWidget* window) {
#if RUVO_HAVE_XCB
    xcb_connection_t* c = x11Connection();
    if (!c || !window->windowHandle())
        return 0;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    // The reply is allocated by xcb and freed with std::free below; a null error argument means an
    // error shows only as a null reply.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return 0;
    unsigned long owner = 0;
    if (xcb_get_property_value_length(reply) >= 4)
        owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return owner;
#else
    (void)window;
    return 0;
#endif
}

// Returns a geometry without the frame margins. Example: on a screen with x from 0 to 1919, a main
// frame from 0 to 999 and 8-pixel side frames, right is 920 and left 0; 920 - 16 = 904 is at least
// 420, so the width is at most 904 and the frame starts at x = 1000, the content at 1008.
QRect placeBeside(const QRect& screen, const QRect& mainFrame, const QList<QRect>& keepInSight,
                  const QSize& wanted, const QMargins& frame) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // Narrower than this, the floor and the log no longer read.
    constexpr int narrowest = 420;
    const int right = screen.right() - mainFrame.right();
    const int left = mainFrame.left() - screen.left();
    const int side = std::max(left, right);
    if (side - frameWidth >= narrowest) {
        const QSize size(std::min(wanted.width(), side - frameWidth),
                         std::min(wanted.height(), screen.height() - frameHeight));
        const int x =
            right >= left ? mainFrame.right() + 1 : mainFrame.left() - size.width() - frameWidth;
        // The height was capped to the screen less the frame, so the clamp's upper bound is never
        // below screen.top().
        const int y = std::clamp(mainFrame.top(), screen.top(),
                                 screen.bottom() + 1 - size.height() - frameHeight);
        return {QPoint(x + frame.left(), y + frame.top()), size};
    }
    // Otherwise the frame takes at most 45% of the screen's width and half its height, in a
    // corner.
    const QSize size(std::min(wanted.width(), screen.width() * 45 / 100 - frameWidth),
                     std::min(wanted.height(), screen.height() / 2 - frameHeight));
    const QSize framed = size + QSize(frameWidth, frameHeight);
    // Corners are tried from bottom-right to top-left; as only a strictly smaller overlap replaces
    // the best, a tie keeps the earlier corner.
    const QPoint corners[] = {
        {screen.right() + 1 - framed.width(), screen.bottom() + 1 - framed.height()},
        {screen.left(), screen.bottom() + 1 - framed.height()},
        {screen.right() + 1 - framed.width(), screen.top()},
        screen.topLeft(),
    };
    QRect best;
    qint64 leastCovered = -1;
    for (const QPoint& corner : corners) {
        const QRect at(corner, framed);
        qint64 covered = 0;
        for (const QRect& r : keepInSight) {
            const QRect both = at.intersected(r);
            // 64-bit areas keep large overlaps from overflowing int; rectangles that do not meet
            // intersect to an empty one of area 0.
            covered += qint64(both.width()) * both.height();
        }
        if (leastCovered < 0 || covered < leastCovered) {
            leastCovered = covered;
            best = at;
        }
    }
    // Narrower still, where that leaves an area to keep in sight wholly uncovered.
    for (const QRect& r : keepInSight) {
        if (!best.intersects(r))
            continue;
        const bool onTheRight = best.right() == screen.right();
        // The room between the area and the screen edge the window stands on; the area is
        // uncovered only if that still fits the narrowest width with its frame.
        const int width = onTheRight ? best.right() - r.right() : r.left() - best.left();
        if (width - frameWidth < narrowest)
            continue;
        if (onTheRight)
            best.setLeft(r.right() + 1);
        else
            best.setRight(r.left() - 1);
    }
    return best.marginsRemoved(frame);
}
