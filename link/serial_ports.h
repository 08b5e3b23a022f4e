#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// A serial port of the machine as the platform describes it. What the platform does not know
// is left empty.
struct PortInfo {
    QString name;           // what the Com: field and --port take: ttyUSB0, COM4
    QString systemLocation; // the device: /dev/ttyUSB0, \\.\COM4
    QString description;    // the adapter's description: USB-Serial Controller
    QString manufacturer;   // its maker: Prolific
    QString serialNumber;

    friend bool operator==(const PortInfo&, const PortInfo&) = default;
};

// The serial ports present now.
class PortList {
public:
    virtual ~PortList() = default;
    virtual QList<PortInfo> availablePorts() const = 0;
};

// The platform's own list of its serial ports. Pseudo-terminals are not in it on Linux.
class SystemPortList : public PortList {
public:
    QList<PortInfo> availablePorts() const override;
};

// A list that is slow to read (the platform's takes tens of milliseconds on Linux, where it reads
// the attributes of every terminal device), read again only when a cheap fingerprint of the
// machine's devices has changed, and once more on the reading after a change: an adapter's
// description may come a moment after the device itself. An empty fingerprint means that none
// can be had: the list is then read every time.
class CachedPortList : public PortList {
public:
    CachedPortList(std::unique_ptr<PortList> source, std::function<QStringList()> fingerprint);
    QList<PortInfo> availablePorts() const override;

private:
    std::unique_ptr<PortList> source_;
    std::function<QStringList()> fingerprint_;
    mutable QStringList lastFingerprint_;
    mutable bool settled_ = false;
    mutable QList<PortInfo> ports_;
};

// The platform's list as the console follows it: on Linux, read again only when the terminal
// devices of /sys/class/tty have changed.
std::unique_ptr<PortList> makeSystemPortList();

// The entry of the virtual robot, which every list of ports offers after the serial ports.
PortInfo virtualPortInfo();

// The ports in the natural order of their names (ttyS2 before ttyS10, COM9 before COM10).
QList<PortInfo> sortedPorts(QList<PortInfo> ports);

// The port as a list shows it: its name, then the adapter's description and maker where known,
// such as "ttyUSB0 — USB-Serial Controller (Prolific)".
QString portCaption(const PortInfo& port);

// The port of the list that a port text names (a number, a device name or path, or a link to
// the device such as /dev/serial/by-id/...), the virtual robot's entry for "virtuel", or nothing
// when the text is no valid port text or names none of the ports.
std::optional<PortInfo> findPort(const QString& text, const QList<PortInfo>& ports);

// What the console makes of a port text, for the mark beside the Com: field: the port or device
// it is read as, whether that can be used, and why not. A text that names a port present, the
// virtual robot, or a device that exists and this user may open (a pseudo-terminal, an adapter
// the platform does not list) is not marked; a port number out of range, a port that is not
// present and a device that may not be opened are, with the reason and, for a port that is not
// present, the ports that are. An empty text gives no mark and no tip.
struct PortMark {
    bool shown = false;
    QString toolTip;
};
PortMark portMark(const QString& text, const QList<PortInfo>& ports);

// The ports present, followed while the program runs: the list is read again at an interval
// (the platform tells nothing when an adapter is plugged in or pulled out), and the ports that
// appear after the first reading are kept as new until the user has seen the list.
class PortWatcher : public QObject {
    Q_OBJECT
public:
    // Reading the list takes a few milliseconds; a second and a half is soon enough for a
    // teacher who has just plugged the robot's adapter in.
    static constexpr int defaultIntervalMs = 1500;

    // Reads the list once; the list must outlive the watcher.
    explicit PortWatcher(const PortList& list, QObject* parent = nullptr);

    // Reads the list again every intervalMs from now on.
    void start(int intervalMs = defaultIntervalMs);
    // Stops reading the list at the interval while paused (the list takes the thread for a
    // moment, and a transmission's waits come first), and starts again after.
    void setPaused(bool paused);
    bool isRunning() const { return timer_.isActive(); }
    // Reads the list now; emits changed() when the ports or the new ones are not what they were.
    void refresh();

    // The serial ports present, in natural order, without the virtual robot's entry.
    const QList<PortInfo>& ports() const { return ports_; }
    // The names of the ports that appeared since the first reading and have not been seen, in
    // the order of ports().
    const QStringList& newPorts() const { return newPorts_; }
    // The user has seen the list: no port counts as new any more.
    void markSeen();

signals:
    void changed();

private:
    const PortList& list_;
    QTimer timer_;
    int intervalMs_ = 0; // 0: not started
    bool paused_ = false;
    QList<PortInfo> ports_;
    QStringList newPorts_;
};
