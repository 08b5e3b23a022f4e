/*
 * Runs a private X desktop for GUI tests. start() forks Xvfb, learns its display number through a
 * pipe, points DISPLAY at it, forks openbox and waits until the window manager announces itself;
 * stop() ends both. The file-level server, manager and why keep that state between calls, and
 * missing() reports why. The helpers read root-window properties through a fresh xcb connection
 * each time to give the stacking order and the active window. waitFor, pass and xdotool keep the
 * Qt event loop running, so the program under test takes in the X events.
 */
#include "desktop_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Child process ids; 0 means not running, which end() treats as nothing to do.
pid_t server = 0;
pid_t manager = 0;
// Why the desktop is unavailable; cleared only when start() succeeds.
QString why = QStringLiteral("not started");

pid_t spawn(const QString& program, const QStringList& arguments, int keepFd = -1) {
    // The byte arrays own the argument strings and argv only points into them, so args must stay
    // alive until execv.
    QList<QByteArray> args{program.toLocal8Bit()};
    for (const QString& a : arguments)
        args.append(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Quiet, and in a process group of its own so that nothing of the test's reaches it.
        setpgid(0, 0);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // Closes inherited descriptors up to 255, except keepFd, so the pipe end Xvfb writes its
        // display number to stays open.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd)
                close(fd);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit keeps the child from running the parent's exit
        // handlers.
        _exit(127);
    }
    return pid;
}

// Sends SIGTERM and polls up to 200 times at 10 ms (about 2 s), then SIGKILL and a blocking wait;
// pid is reset to 0 either way.
void end(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            return;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

// The display number Xvfb writes once it takes connections.
QString readDisplay(int fd, int timeoutMs) {
    // Reads one byte at a time until a newline; the 100 ms poll lets the loop check the timeout,
    // and a closed pipe or read error ends it with an empty result. Example: "1\n" gives ":1".
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return QStringLiteral(":") + QString::fromLatin1(number);
        number.append(c);
    }
    return {};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    // XCB_ATOM_NONE when the server gives no reply.
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The windows a property of the root window names.
QList<unsigned long> rootWindows(xcb_connection_t* c, const char* property) {
    QList<unsigned long> windows;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Asks for up to 4096 32-bit units of type WINDOW; the value length in bytes divided by 4
    // gives the number of windows.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, atom(c, property), XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    // A failed request leaves the list empty.
    if (!reply)
        return windows;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
        windows.append(ids[i]);
    std::free(reply);
    return windows;
}

QList<unsigned long> rootWindowsOnDisplay(const char* property) {
    // Opens and closes its own connection on each call; on a connection error the list stays
    // empty.
    xcb_connection_t* c = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
    QList<unsigned long> windows;
    if (!xcb_connection_has_error(c))
        windows = rootWindows(c, property);
    xcb_disconnect(c);
    return windows;
}

} // namespace

namespace desktop {

Result<void> start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || openbox.isEmpty() || xdotool.isEmpty()) {
        why = QStringLiteral("Xvfb, openbox or xdotool is not installed");
        return Failure(why);
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why = QStringLiteral("no pipe");
        return Failure(why);
    }
    // -displayfd makes Xvfb pick a free display and write its number to that descriptor, which
    // keepFd keeps open in the child.
    server = spawn(xvfb,
                   {QStringLiteral("-displayfd"), QString::number(fds[1]),
                    QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1366x768x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                   fds[1]);
    // The parent closes its write end, so readDisplay sees end of file if Xvfb exits without
    // writing.
    close(fds[1]);
    const QString display = readDisplay(fds[0], 30000);
    close(fds[0]);
    if (display.isEmpty()) {
        end(server);
        why = QStringLiteral("the X server did not start");
        return Failure(why);
    }
    // Set before openbox starts and before QApplication connects, so both use the new display.
    qputenv("DISPLAY", display.toLocal8Bit());
    manager = spawn(openbox, {QStringLiteral("--sm-disable")});
    // The window manager is there once it names its check window on the root window.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to 30 s; on timeout stop() ends both processes.
    while (rootWindowsOnDisplay("_NET_SUPPORTING_WM_CHECK").isEmpty()) {
        if (waited.elapsed() > 30000) {
            stop();
            why = QStringLiteral("the window manager did not start");
            return Failure(why);
        }
        usleep(20000);
    }
    why.clear();
    return {};
}

void stop() {
    end(manager);
    end(server);
}

const QString& missing() {
    return why;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        // Each round processes events for up to 10 ms and sleeps 2 ms, so the condition is checked
        // every 12 ms or more.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(2000);
    }
    return true;
}

void pass(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(2000);
    }
}

bool xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // The events go through the X server; the program takes them once the loop runs again.
    const bool ran = process.waitForFinished(20000) && process.exitCode() == 0;
    QCoreApplication::processEvents();
    return ran;
}

QList<unsigned long> stackingOrder() {
    return rootWindowsOnDisplay("_NET_CLIENT_LIST_STACKING");
}

unsigned long activeWindow() {
    const QList<unsigned long> active = rootWindowsOnDisplay("_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

unsigned long xWindow(const QWidget* window) {
    // 0 for a widget without a native window; winId() is not called then, since it would create
    // one.
    return window->windowHandle() ? static_cast<unsigned long>(window->winId()) : 0;
}

bool isAbove(const QWidget* window, const QWidget* other) {
    const QList<unsigned long> order = stackingOrder();
    const qsizetype a = order.indexOf(xWindow(window));
    const qsizetype b = order.indexOf(xWindow(other));
    // The order runs from bottom to top, so a higher index lies above; a window missing from the
    // list, 0 included, gives false.
    return a >= 0 && b >= 0 && a > b;
}

} // namespace desktop
