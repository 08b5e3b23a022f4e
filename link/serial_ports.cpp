#include "serial_ports.h"

#include "port_lock.h"
#include "serial_line.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity deviceCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity deviceCase = Qt::CaseSensitive;
#endif

// Compares two names by runs: runs of digits by their value, other runs as text, so that
// "ttyS2" comes before "ttyS10".
bool naturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit();
        const bool digitB = b[j].isDigit();
        if (digitA != digitB)
            return digitA; // digits before letters, as in plain text
        qsizetype endA = i;
        qsizetype endB = j;
        while (endA < a.size() && a[endA].isDigit() == digitA)
            ++endA;
        while (endB < b.size() && b[endB].isDigit() == digitB)
            ++endB;
        QStringView runA = QStringView(a).sliced(i, endA - i);
        QStringView runB = QStringView(b).sliced(j, endB - j);
        if (digitA) {
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.sliced(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
        }
        if (const int c = runA.compare(runB, Qt::CaseInsensitive); c != 0)
            return c < 0;
        i = endA;
        j = endB;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b; // same but for letter case or leading zeros: still one order
}

} // namespace

QList<PortInfo> SystemPortList::availablePorts() const {
    QList<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.systemLocation(), info.description(),
                      info.manufacturer(), info.serialNumber()});
    return ports;
}

CachedPortList::CachedPortList(std::unique_ptr<PortList> source,
                               std::function<QStringList()> fingerprint)
    : source_(std::move(source)), fingerprint_(std::move(fingerprint)) {}

QList<PortInfo> CachedPortList::availablePorts() const {
    const QStringList fingerprint = fingerprint_();
    if (!fingerprint.isEmpty() && fingerprint == lastFingerprint_ && settled_)
        return ports_;
    settled_ = fingerprint == lastFingerprint_;
    lastFingerprint_ = fingerprint;
    ports_ = source_->availablePorts();
    return ports_;
}

std::unique_ptr<PortList> makeSystemPortList() {
#ifdef Q_OS_LINUX
    // Every serial port of Linux is a terminal device of /sys/class/tty; plugging an adapter in
    // or pulling it out adds or removes one there.
    return std::make_unique<CachedPortList>(std::make_unique<SystemPortList>(), [] {
        QStringList devices;
        QDirIterator it(QStringLiteral("/sys/class/tty"),
                        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext())
            devices.append(it.next());
        devices.sort();
        return devices;
    });
#else
    return std::make_unique<SystemPortList>();
#endif
}

PortInfo virtualPortInfo() {
    return {virtualPortName, QString(), QStringLiteral("Ruvo virtuel"), QString(), QString()};
}

QList<PortInfo> sortedPorts(QList<PortInfo> ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        return naturalLess(a.name, b.name);
    });
    return ports;
}

namespace {

// The adapter's description and maker, where known: "USB-Serial Controller (Prolific)".
QString adapterCaption(const PortInfo& port) {
    const QString description = port.description.trimmed();
    const QString maker = port.manufacturer.trimmed();
    if (!description.isEmpty() && !maker.isEmpty())
        return QStringLiteral("%1 (%2)").arg(description, maker);
    return description + maker;
}

} // namespace

QString portCaption(const PortInfo& port) {
    const QString adapter = adapterCaption(port);
    return adapter.isEmpty() ? port.name : port.name + QStringLiteral(" — ") + adapter;
}

std::optional<PortInfo> findPort(const QString& text, const QList<PortInfo>& ports) {
    const Result<QString> port = parsePort(text);
    if (!port)
        return std::nullopt;
    if (isVirtualPort(*port))
        return virtualPortInfo();
    const QString device = portDeviceName(*port);
    // A link to the device (the stable names of USB adapters) counts as the device itself.
    const QString target = QFileInfo(device).canonicalFilePath();
    for (const PortInfo& p : ports) {
        if (p.name.compare(*port, deviceCase) == 0 ||
            p.systemLocation.compare(device, deviceCase) == 0 ||
            (!target.isEmpty() && p.systemLocation.compare(target, deviceCase) == 0))
            return p;
    }
    return std::nullopt;
}

namespace {

// The texts of this file, translated in the context "SerialPorts".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SerialPorts)
};

// What can be known of a device without the platform's list.
struct DeviceState {
    enum Kind { Usable, Missing, Folder, File, Forbidden, Busy, Unopenable } kind = Usable;
    QString reason; // the system's, for Forbidden and Unopenable
    QString group;  // whose members may open a Forbidden device
};

// Whether the device exists and may be opened for writing. A device the platform lists is not
// opened to find out (opening a serial port raises its control lines); one it does not list is
// opened and closed at once, since a device node may stand for no hardware at all.
DeviceState deviceState(const QString& device, bool listed) {
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(device);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return {DeviceState::Missing, {}, {}};
    if (S_ISDIR(status.st_mode))
        return {DeviceState::Folder, {}, {}};
    if (!S_ISCHR(status.st_mode))
        return {DeviceState::File, {}, {}};
    if (::access(path.constData(), W_OK) != 0) {
        DeviceState forbidden{
            DeviceState::Forbidden, QString::fromLocal8Bit(std::strerror(errno)), {}};
        // Serial devices are usually given to a group, whose members may use them.
        if (const group* owners = ::getgrgid(status.st_gid); owners && status.st_gid != 0)
            forbidden.group = QString::fromLocal8Bit(owners->gr_name);
        return forbidden;
    }
    if (listed)
        return {};
    const int error = deviceOpenError(device);
    if (error == EBUSY)
        return {DeviceState::Busy, {}, {}};
    if (error != 0)
        return {DeviceState::Unopenable, QString::fromLocal8Bit(std::strerror(error)), {}};
    return {};
#else
    // Elsewhere the platform's list is all the console knows of the ports.
    (void)device;
    if (listed)
        return {};
    return {DeviceState::Missing, {}, {}};
#endif
}

} // namespace

PortMark portMark(const QString& text, const QList<PortInfo>& ports) {
    if (text.trimmed().isEmpty())
        return {};
    const Result<QString> port = parsePort(text);
    if (!port)
        return {true, port.error()};
    if (isVirtualPort(*port))
        return {false, Tr::tr("The virtual robot: the cards go to the window \"Ruvo virtuel\".")};
    const QString device = portDeviceName(*port);
    const QString typed = text.trimmed();
    bool isNumber = false;
    const int number = port->toInt(&isNumber);
    // What the text stands for, within the sentences below.
    const QString readAs = isNumber ? Tr::tr("serial port number %1, %2").arg(number).arg(device)
                                    : Tr::tr("the device %1").arg(device);
    const std::optional<PortInfo> listed = findPort(text, ports);
    const DeviceState state =
        deviceState(listed && !listed->systemLocation.isEmpty() ? listed->systemLocation : device,
                    listed.has_value());
    if (listed && (state.kind == DeviceState::Usable || state.kind == DeviceState::Missing)) {
        // The platform's list knows it; its description, when there is one, says which it is.
        const QString adapter = adapterCaption(*listed);
        return {false, adapter.isEmpty()
                           ? Tr::tr("\"%1\" is read as %2.").arg(typed, readAs)
                           : Tr::tr("\"%1\" is read as %2: %3.").arg(typed, readAs, adapter)};
    }
    switch (state.kind) {
    case DeviceState::Usable:
        return {false, Tr::tr("\"%1\" is read as %2, which the system does not list among its "
                              "serial ports; the console sends to it all the same.")
                           .arg(typed, readAs)};
    case DeviceState::Missing:
        break;
    case DeviceState::Folder:
        return {
            true,
            Tr::tr("\"%1\" is read as %2, which is a folder, not a device.").arg(typed, readAs)};
    case DeviceState::File:
        return {true,
                Tr::tr("\"%1\" is read as %2, which is a file, not a device.").arg(typed, readAs)};
    case DeviceState::Forbidden:
        return {true,
                state.group.isEmpty()
                    ? Tr::tr("\"%1\" is read as %2, which you may not open: %3.")
                          .arg(typed, readAs, state.reason)
                    : Tr::tr("\"%1\" is read as %2, which you may not open: %3. The members of "
                             "the group \"%4\" may: ask to be one, then log in again.")
                          .arg(typed, readAs, state.reason, state.group)};
    case DeviceState::Busy:
        return {true,
                Tr::tr("\"%1\" is read as %2, which another program is using.").arg(typed, readAs)};
    case DeviceState::Unopenable:
        return {true, Tr::tr("\"%1\" is read as %2, which cannot be opened: %3.")
                          .arg(typed, readAs, state.reason)};
    }
    QString tip = Tr::tr("\"%1\" is read as %2, which is not present.").arg(typed, readAs) + u'\n' +
                  Tr::tr("Ports present:");
    for (const PortInfo& p : ports)
        tip += u'\n' + portCaption(p);
    tip += u'\n' + portCaption(virtualPortInfo());
    return {true, tip};
}

PortWatcher::PortWatcher(const PortList& list, QObject* parent)
    : QObject(parent), list_(list), ports_(sortedPorts(list.availablePorts())) {
    connect(&timer_, &QTimer::timeout, this, &PortWatcher::refresh);
}

void PortWatcher::start(int intervalMs) {
    intervalMs_ = intervalMs;
    if (!paused_)
        timer_.start(intervalMs_);
}

void PortWatcher::setPaused(bool paused) {
    paused_ = paused;
    if (paused)
        timer_.stop();
    else if (intervalMs_ > 0)
        timer_.start(intervalMs_);
}

void PortWatcher::refresh() {
    QList<PortInfo> now = sortedPorts(list_.availablePorts());
    QStringList fresh;
    for (const PortInfo& p : now) {
        const bool wasThere = std::any_of(ports_.cbegin(), ports_.cend(),
                                          [&](const PortInfo& q) { return q.name == p.name; });
        if (!wasThere || newPorts_.contains(p.name))
            fresh.append(p.name);
    }
    if (now == ports_ && fresh == newPorts_)
        return;
    ports_ = std::move(now);
    newPorts_ = std::move(fresh);
    emit changed();
}

void PortWatcher::markSeen() {
    if (newPorts_.isEmpty())
        return;
    newPorts_.clear();
    emit changed();
}
