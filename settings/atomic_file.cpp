#include "atomic_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace {

// The texts of this file, translated in the context "AtomicFile".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(AtomicFile)
};

} // namespace

std::optional<QString> followLinks(const QString& path) {
    QString at = QFileInfo(path).absoluteFilePath();
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(at);
        if (!info.isSymLink())
            return at;
        at = info.symLinkTarget();
    }
    return std::nullopt;
}

FileStamp fileStamp(const QString& path) {
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.device = static_cast<qint64>(st.st_dev);
    stamp.inode = static_cast<qint64>(st.st_ino);
    stamp.size = static_cast<qint64>(st.st_size);
    stamp.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

Result<void> openRegularFile(QFile& file, const QString& path) {
    if (QFileInfo(path).isDir())
        return Failure(Tr::tr("a folder has that name"));
#ifdef Q_OS_UNIX
    // Not blocking, so that a FIFO without a writer does not hold the open; the descriptor says
    // what it is before anything is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t type = st.st_mode & S_IFMT;
        ::close(fd);
        if (type == S_IFIFO)
            return Failure(Tr::tr("it is a FIFO (a named pipe), not a file"));
        if (type == S_IFCHR || type == S_IFBLK)
            return Failure(Tr::tr("it is a device, not a file"));
        if (type == S_IFSOCK)
            return Failure(Tr::tr("it is a socket, not a file"));
        return Failure(Tr::tr("it is not a regular file"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure(file.errorString());
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(file.errorString());
    if (file.isSequential()) {
        file.close();
        return Failure(Tr::tr("it is not a regular file"));
    }
#endif
    return {};
}

bool isSameFile(const QString& a, const QString& b) {
    const FileStamp sa = fileStamp(a);
    const FileStamp sb = fileStamp(b);
    if (sa.inode >= 0 && sb.inode >= 0)
        return sa.device == sb.device && sa.inode == sb.inode;
    const auto ta = followLinks(a);
    const auto tb = followLinks(b);
    return ta && tb && QDir::cleanPath(*ta) == QDir::cleanPath(*tb);
}

Result<WholeFile> readWholeFile(const QString& path, qint64 maxBytes, const QString& kind) {
    WholeFile result;
    const QFileInfo info(path);
    result.exists = info.exists();
    if (!result.exists)
        return result;
    const auto tooBig = [&] {
        return Failure(Tr::tr("the file is larger than %1 MiB, the most %2 may hold")
                           .arg(maxBytes / (1024 * 1024))
                           .arg(kind));
    };
    QFile file;
    if (const Result<void> opened = openRegularFile(file, path); !opened)
        return Failure(opened.error());
    if (file.size() > maxBytes)
        return tooBig();
    result.bytes.reserve(file.size());
    constexpr qint64 chunk = 1024 * 1024;
    for (;;) {
        const qint64 room = std::min(chunk, maxBytes + 1 - result.bytes.size());
        const qsizetype before = result.bytes.size();
        result.bytes.resize(before + room);
        const qint64 n = file.read(result.bytes.data() + before, room);
        if (n < 0)
            return Failure(file.errorString());
        result.bytes.resize(before + n);
        if (result.bytes.size() > maxBytes)
            return tooBig();
        if (n == 0)
            break;
    }
    result.bytes.squeeze();
    return result;
}

Result<void> writeFileAtomically(const QString& path,
                                 const std::function<bool(QIODevice&)>& produce) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !produce(buffer))
        return Failure(Tr::tr("its content cannot be made"));
    return writeFileAtomically(path, bytes);
}

#ifdef Q_OS_UNIX

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The temporary files of a save are hidden files beside the target, named after it:
// ".NAME.1a2b3c4d.tmp". The save holds a lock on its own (flock) until the file has been put in
// place, so that a temporary file without a lock is one whose save was interrupted.
QString temporaryPrefix(const QFileInfo& target) {
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.';
}

// Younger temporary files are left alone: their save may not have taken its lock yet.
constexpr qint64 leftOverAgeMs = 2000;

// Removes the temporary files that interrupted saves of the target left behind.
void removeLeftOvers(const QFileInfo& target) {
    static const QRegularExpression suffix(QStringLiteral("^[0-9a-f]{8}\\.tmp$"));
    const QString prefix = QStringLiteral(".") + target.fileName() + u'.';
    QDirIterator it(target.absolutePath(), {prefix + QStringLiteral("*.tmp")},
                    QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime now = QDateTime::currentDateTime();
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (!suffix.match(info.fileName().mid(prefix.size())).hasMatch() || info.isSymLink() ||
            info.lastModified().msecsTo(now) < leftOverAgeMs)
            continue;
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.constData()); // no save holds it: its process has ended
        ::close(fd);
    }
}

// A new temporary file beside the target, created with the default permissions (the process's
// umask applied) and locked.
int createSibling(const QString& target, QByteArray& name) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(temporaryPrefix(info) +
                                 QStringLiteral("%1.tmp").arg(
                                     QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // the rename reaches the disk; a file system that cannot tell says nothing more
    ::close(fd);
}

} // namespace

AtomicWriteCalls systemAtomicWriteCalls() {
    AtomicWriteCalls calls;
    calls.write = [](int fd, const char* data, qint64 size, qint64* written) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0)
            return errno;
        *written = n;
        return 0;
    };
    calls.sync = [](int fd) {
        // A file system that cannot flush (EINVAL) has nothing held back to lose.
        return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    };
    calls.close = [](int fd) {
        // After EINTR the descriptor is closed all the same on this system.
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    };
    calls.rename = [](const QByteArray& from, const QByteArray& to) {
        return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    };
    return calls;
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes, systemAtomicWriteCalls());
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                 const AtomicWriteCalls& calls) {
    // A link is followed to the file it names, which is made if it is missing: the link stays.
    const std::optional<QString> followed = followLinks(path);
    if (!followed)
        return Failure(Tr::tr("its links go round in a loop"));
    const QFileInfo info(*followed);
    if (!info.absoluteDir().exists())
        return Failure(
            *followed == QFileInfo(path).absoluteFilePath()
                ? Tr::tr("the folder \"%1\" does not exist").arg(native(info.absolutePath()))
                : Tr::tr("it is a link to \"%1\", whose folder does not exist")
                      .arg(native(*followed)));
    if (info.isDir())
        return Failure(Tr::tr("a folder has that name"));
    const QString target = info.exists()
                               ? info.canonicalFilePath()
                               : info.absoluteDir().canonicalPath() + u'/' + info.fileName();
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return Failure(Tr::tr("it is not a regular file"));
    if (replacing && ::access(targetName.constData(), W_OK) != 0)
        return Failure(errno == EACCES || errno == EROFS ? Tr::tr("the file is read-only")
                                                         : systemError(errno));

    removeLeftOvers(QFileInfo(target));
    QByteArray tempName;
    int fd = createSibling(target, tempName);
    if (fd < 0) {
        const int error = errno;
        const QString folder = native(QFileInfo(target).absolutePath());
        if (error == EACCES || error == EPERM || error == EROFS)
            return Failure(Tr::tr("the folder \"%1\" cannot be written (%2). The file is saved by "
                                  "writing a new file in its folder and putting it in place of "
                                  "the old one, so that a failed save never leaves half a file")
                               .arg(folder, systemError(error)));
        return Failure(Tr::tr("no new file can be made in the folder \"%1\" (%2)")
                           .arg(folder, systemError(error)));
    }
    // The lock of the temporary file stays with this second descriptor until the file is in
    // place: closing the first one (which reports late write errors) must not let another save
    // take the file for a left-over.
    const int lockFd = ::dup(fd);
    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        if (lockFd >= 0)
            ::close(lockFd);
        return Failure(systemError(error));
    };
    if (replacing) {
        // Owner and group first: a change of owner may clear the set-id bits the mode then puts
        // back. Either may be refused to a process that does not own the file; the new file
        // then keeps what the process gave it.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // the new file keeps the process's own owner and group
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            // and the permissions it was made with
        }
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        qint64 written = 0;
        const int error = calls.write(fd, bytes.constData() + done, bytes.size() - done, &written);
        if (error == EINTR)
            continue;
        if (error != 0)
            return fail(error);
        if (written <= 0)
            return fail(ENOSPC);
        done += written;
    }
    if (const int error = calls.sync(fd))
        return fail(error);
    const int closeError = calls.close(fd);
    fd = -1;
    if (closeError != 0)
        return fail(closeError);
    if (const int error = calls.rename(tempName, targetName))
        return fail(error);
    if (lockFd >= 0)
        ::close(lockFd);
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

#else

AtomicWriteCalls systemAtomicWriteCalls() {
    return {};
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes, systemAtomicWriteCalls());
}

Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                 const AtomicWriteCalls&) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return Failure(Tr::tr("the folder \"%1\" does not exist")
                           .arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.isDir())
        return Failure(Tr::tr("a folder has that name"));
    QSaveFile out(info.exists() ? info.canonicalFilePath() : path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failure(out.errorString());
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return Failure(reason);
    }
    if (!out.commit())
        return Failure(out.errorString());
    return {};
}

#endif
