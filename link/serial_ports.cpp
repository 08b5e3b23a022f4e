#include "serial_ports.h"

#include "serial_line.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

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

QString portCaption(const PortInfo& port) {
    QString caption = port.name;
    const QString description = port.description.trimmed();
    const QString maker = port.manufacturer.trimmed();
    if (!description.isEmpty() && !maker.isEmpty())
        caption += QStringLiteral(" — %1 (%2)").arg(description, maker);
    else if (!description.isEmpty() || !maker.isEmpty())
        caption += QStringLiteral(" — ") + description + maker;
    return caption;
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
