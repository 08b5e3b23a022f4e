/*
 * Finds and judges the lock files that serial programs leave for a device, before the device is
 * opened. portLockFolders keeps each existing lock folder once, by its resolved path.
 * portLockFiles pairs every folder with every lock name the device can have. checkPortLocks reads
 * each file's pid through lockFilePid and decides whether the port is taken, free or stale, and
 * removes a stale file. processesUsing scans /proc for descriptors held on the device, and
 * deviceOpenError tries a short non-blocking open to get the system's error number.
 */
#include "port_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

// The texts of this file, translated in the context "PortLock".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PortLock)
};

// A lock file is a few bytes; anything longer is read no further.
constexpr qint64 lockFileBytes = 256;

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

#ifdef Q_OS_UNIX
// Signal 0 sends nothing and only checks the pid. EPERM means the process exists but belongs to
// another user, so it still counts as running.
bool isRunning(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The name of a running process, or empty.
QString processName(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // trimmed drops the line feed that ends the comm entry. Without /proc, or once the process is
    // gone, the open fails and the name is empty.
    return QString::fromLocal8Bit(comm.readLine(lockFileBytes)).trimmed();
}

QString processText(qint64 pid) {
    const QString name = processName(pid);
    // For pid 1234 this gives "process 1234, " followed by its name, or just "process 1234" when
    // the name is empty.
    return name.isEmpty() ? Tr::tr("process %1").arg(pid)
                          : Tr::tr("process %1, %2").arg(pid).arg(name);
}
#endif

} // namespace

QStringList portLockFolders() {
    QStringList folders;
    QStringList seen;
    for (const char* folder :
         {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp", "/tmp"}) {
        // canonicalFilePath is empty for a folder that does not exist, which drops that folder. A
        // folder that resolves to one already seen, such as a link to another listed folder, is
        // skipped. The name kept is the first one listed, not the resolved one.
        const QString canonical = QFileInfo(QLatin1String(folder)).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.append(canonical);
        folders.append(QLatin1String(folder));
    }
    return folders;
}

QStringList portLockFiles(const QString& device, const QStringList& folders) {
    // Links are resolved so that an alias names the same locks as the device it points to. A path
    // that does not exist has no canonical form and is used as given.
    const QString target = QFileInfo(device).canonicalFilePath();
    const QString path = target.isEmpty() ? device : target;
    QStringList names;
    // Qt names the lock after the path under /dev, others after the device's own name.
    QString underDev = path.startsWith(QLatin1String("/dev/")) ? path.mid(5) : path;
    // replace changes underDev in place. For /dev/ttyUSB0 both forms give "LCK..ttyUSB0", so the
    // second is not added; for /dev/pts/3 they are "LCK..pts_3" and "LCK..3".
    names.append(QStringLiteral("LCK..") + underDev.replace(u'/', u'_'));
    const QString base = QStringLiteral("LCK..") + QFileInfo(path).fileName();
    if (!names.contains(base))
        names.append(base);
#ifdef Q_OS_UNIX
    struct stat st {};
    // Only a character device gets this name: the major of the device holding the node, then the
    // major and minor of the device itself, each padded to three digits. Majors 0 and 188 with
    // minor 0 give "LK.000.188.000".
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode))
        names.append(QStringLiteral("LK.%1.%2.%3")
                         .arg(major(st.st_dev), 3, 10, QChar(u'0'))
                         .arg(major(st.st_rdev), 3, 10, QChar(u'0'))
                         .arg(minor(st.st_rdev), 3, 10, QChar(u'0')));
#endif
    QStringList files;
    // The list runs folder by folder, so every name in the first folder comes before any name in
    // the second.
    for (const QString& folder : folders) {
        for (const QString& name : names)
            files.append(folder + u'/' + name);
    }
    return files;
}

std::optional<qint64> lockFilePid(const QByteArray& bytes) {
    // Four bytes that are not all text: the pid as the machine stores an int.
    const bool text = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '\n' || c == '\r' || c == '\t';
    });
    if (bytes.size() == 4 && !text) {
        qint32 pid = 0;
        std::memcpy(&pid, bytes.constData(), sizeof pid);
        return pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
    }
    // Text: blanks, then the digits of the pid, then the end of the first line.
    const qsizetype end = bytes.indexOf('\n');
    // trimmed strips the padding and any carriage return, so "      1234\n" gives 1234. A first
    // line that is empty or holds anything but a number fails the conversion.
    const QByteArray first = (end < 0 ? bytes : bytes.left(end)).trimmed();
    bool ok = false;
    const qint64 pid = first.toLongLong(&ok);
    return ok && pid > 0 ? std::optional<qint64>(pid) : std::nullopt;
}

Result<void> checkPortLocks(const QString& device, const QStringList& folders) {
#ifdef Q_OS_UNIX
    // Files are checked in the order portLockFiles gives. The first file that blocks the port ends
    // the check; a file that is absent or unreadable is passed over.
    for (const QString& lockPath : portLockFiles(device, folders)) {
        QFile lock(lockPath);
        if (!lock.exists() || !lock.open(QIODevice::ReadOnly))
            continue;
        const std::optional<qint64> pid = lockFilePid(lock.read(lockFileBytes));
        lock.close();
        if (pid && *pid == ::getpid())
            continue; // this program's own
        // A lock with no readable pid is kept, since nothing tells whether its program still runs.
        if (!pid)
            return Failure(Tr::tr("The serial port %1 is locked by the file \"%2\", which names no "
                                  "process. If no program uses the port, remove that file.")
                               .arg(device, native(lockPath)));
        if (isRunning(*pid))
            return Failure(Tr::tr("The serial port %1 is in use by another program (%2), "
                                  "which holds its lock \"%3\".")
                               .arg(device, processText(*pid), native(lockPath)));
        // The program that took the lock has ended without removing it.
        if (::unlink(QFile::encodeName(lockPath).constData()) != 0 && errno != ENOENT) {
            // errno is turned into text before the owner is looked up, since that lookup may make
            // system calls of its own.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            const QString owner = QFileInfo(lockPath).owner();
            return Failure(Tr::tr("The serial port %1 is locked by \"%2\", left by process %3, "
                                  "which has ended; this program cannot remove it (%4). Remove "
                                  "it as %5 or as the administrator: rm \"%2\"")
                               .arg(device, native(lockPath))
                               .arg(*pid)
                               .arg(reason, owner.isEmpty() ? Tr::tr("its owner")
                                                            : Tr::tr("its owner %1").arg(owner)));
        }
    }
#else
    (void)device, (void)folders;
#endif
    // Reached when no file blocks the port, and always on a system without these locks.
    return {};
}

// Each /proc entry whose name is a number is a process. The links in its fd folder point at the
// files it holds open; a link whose target equals the device's canonical path means that process
// uses the port. A process whose fd folder cannot be read shows no links and is not listed.
QStringList processesUsing(const QString& device) {
    QStringList users;
#ifdef Q_OS_LINUX
    const QString target = QFileInfo(device).canonicalFilePath();
    // A device that does not exist has no canonical path, and nothing can hold it open.
    if (target.isEmpty())
        return users;
    const qint64 self = ::getpid();
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        processes.next();
        bool isPid = false;
        const qint64 pid = processes.fileName().toLongLong(&isPid);
        if (!isPid || pid == self)
            continue;
        // QDir::System lets the iterator list links to device nodes and dangling links, which
        // QDir::Files alone would skip.
        QDirIterator fds(processes.filePath() + QStringLiteral("/fd"), QDir::Files | QDir::System);
        while (fds.hasNext()) {
            fds.next();
            if (fds.fileInfo().symLinkTarget() == target) {
                users.append(processText(pid));
                // One entry per process, however many descriptors it holds on the device.
                break;
            }
        }
    }
#else
    (void)device;
#endif
    return users;
}

int deviceOpenError(const QString& device) {
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // errno is read at once, before any other call can change it.
    if (fd < 0)
        return errno;
    ::close(fd);
#else
    (void)device;
#endif
    return 0;
}
