#include "atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

WholeFile readWholeFile(const QString& path, qint64 maxBytes, const QString& kind) {
    WholeFile result;
    const QFileInfo info(path);
    result.exists = info.exists();
    if (!result.exists)
        return result;
    if (info.isDir()) {
        result.error = QStringLiteral("a folder has that name");
        return result;
    }
    const auto tooBig = [&] {
        result.bytes.clear();
        result.error = QStringLiteral("the file is larger than %1 MiB, the most %2 may hold")
                           .arg(maxBytes / (1024 * 1024))
                           .arg(kind);
        return result;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Devices and pipes tell no size: they are read up to the limit and no further.
    if (!file.isSequential()) {
        if (file.size() > maxBytes)
            return tooBig();
        result.bytes.reserve(file.size());
    }
    constexpr qint64 chunk = 1024 * 1024;
    for (;;) {
        const qint64 room = std::min(chunk, maxBytes + 1 - result.bytes.size());
        const qsizetype before = result.bytes.size();
        result.bytes.resize(before + room);
        const qint64 n = file.read(result.bytes.data() + before, room);
        if (n < 0) {
            result.bytes.clear();
            result.error = file.errorString();
            return result;
        }
        result.bytes.resize(before + n);
        if (result.bytes.size() > maxBytes)
            return tooBig();
        if (n == 0)
            break;
    }
    result.bytes.squeeze();
    return result;
}

std::optional<QString> writeFileAtomically(const QString& path,
                                           const std::function<bool(QIODevice&)>& produce) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !produce(buffer))
        return QStringLiteral("its content cannot be made");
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

// A new file beside the target, named after it and hidden, created with the default permissions
// (the process's umask applied).
int createSibling(const QString& target, QByteArray& name) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                 QStringLiteral(".%1.tmp").arg(
                                     QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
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

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes, systemAtomicWriteCalls());
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           const AtomicWriteCalls& calls) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("the folder \"%1\" does not exist").arg(native(info.absolutePath()));
    if (info.isDir())
        return QStringLiteral("a folder has that name");
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return QStringLiteral("it is not a regular file");
    if (replacing && ::access(targetName.constData(), W_OK) != 0)
        return errno == EACCES || errno == EROFS ? QStringLiteral("the file is read-only")
                                                 : systemError(errno);

    QByteArray tempName;
    int fd = createSibling(target, tempName);
    if (fd < 0) {
        const int error = errno;
        const QString folder = native(QFileInfo(target).absolutePath());
        if (error == EACCES || error == EPERM || error == EROFS)
            return QStringLiteral("the folder \"%1\" cannot be written (%2). The file is saved by "
                                  "writing a new file in its folder and putting it in place of "
                                  "the old one, so that a failed save never leaves half a file")
                .arg(folder, systemError(error));
        return QStringLiteral("no new file can be made in the folder \"%1\" (%2)")
            .arg(folder, systemError(error));
    }
    const auto fail = [&](int error) -> std::optional<QString> {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        return systemError(error);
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
    syncFolder(QFileInfo(target).absolutePath());
    return std::nullopt;
}

#else

AtomicWriteCalls systemAtomicWriteCalls() {
    return {};
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    return writeFileAtomically(path, bytes, systemAtomicWriteCalls());
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                           const AtomicWriteCalls&) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("the folder \"%1\" does not exist")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    if (info.isDir())
        return QStringLiteral("a folder has that name");
    QSaveFile out(info.exists() ? info.canonicalFilePath() : path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    return std::nullopt;
}

#endif
