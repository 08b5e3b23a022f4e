/*
 * Test helpers for file-system situations. SmallFileSystem mounts a size-limited tmpfs in a fresh
 * temporary folder, which needs root, and records why when it cannot; fill() then uses up its
 * space. checkFileSituation builds a file in a temporary folder open to everybody and runs a check
 * on it, through runAsOrdinaryUser when permissions must matter. As root, runAsOrdinaryUser forks,
 * gives up root in the child and sends the check's text back to the parent through a pipe.
 */
#include "file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

SmallFileSystem::SmallFileSystem(int kibibytes) {
    folder_ = QDir::temp().filePath(QStringLiteral("ruvo-small-fs-") +
                                    QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(folder_)) {
        skipReason_ = "cannot make a folder for the file system";
        return;
    }
    // mode=0777 opens the mount's root folder to every user.
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, options.constData()) !=
        0) {
        skipReason_ = std::string("a small file system cannot be mounted here (") +
                      std::strerror(errno) + "); it needs root";
        QDir().rmdir(folder_);
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts lazily, so the unmount goes through even while a file there is still
    // open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    QDir().rmdir(folder_);
}

QString SmallFileSystem::filePath(const QString& name) const {
    return folder_ + u'/' + name;
}

void SmallFileSystem::fill() {
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'x');
    // Whole 512-byte blocks first, then single bytes, so the space left over after the last block
    // is used as well.
    while (filler.write(block) > 0) {
    }
    const QByteArray byte(1, 'x');
    while (filler.write(byte) > 0) {
    }
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

std::string runAsOrdinaryUser(const std::function<std::string()>& check) {
    if (!runningAsRoot())
        return check();
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe for the child process";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child process";
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        constexpr uid_t nobody = 65534;
        // Groups first, then group id, then user id: once setuid has run, the process could no
        // longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            result = "cannot give up root";
        else
            result = check();
        const char* p = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t n = ::write(channel[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives this text instead of partial output.
    if (!WIFEXITED(status))
        return "the child process did not finish";
    return result;
}

std::string
checkFileSituation(const QString& fileName, bool asOrdinaryUser,
                   const std::function<void(const QString& folder, const QString& path)>& make,
                   const std::function<std::string(const QString& path)>& check) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return "no temporary folder";
    // 0x7777 sets every read, write and execute flag of QFile::Permissions.
    const auto everybody = QFile::Permissions(0x7777);
    QFile::setPermissions(dir.path(), everybody);
    const QString path = dir.filePath(fileName);
    make(dir.path(), path);
    const auto run = [&] {
        return check(path);
    };
    const std::string problems = asOrdinaryUser ? runAsOrdinaryUser(run) : run();
    // Restored after the check, so that QTemporaryDir can remove the folder even when make took
    // away its write permission.
    QFile::setPermissions(dir.path(), everybody);
    return problems;
}
