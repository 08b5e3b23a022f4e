#include "atomic_file.h"
#include "file_system.h"
#include "ini_file.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A settings file of the size of the shipped one.
QByteArray settingsBytes() {
    QByteArray bytes = "[com]\r\ncomNumber=1\r\n[text]\r\n";
    for (int i = 0; bytes.size() < 15551; ++i)
        bytes += "CARD_" + QByteArray::number(i) + "=Une carte du catalogue\r\n";
    return bytes;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(AtomicFile, AFullDiskKeepsThePreviousFileAndSaysSo) {
    SmallFileSystem disk(64);
    if (!disk.ok())
        GTEST_SKIP() << disk.skipReason();
    const QString path = disk.filePath("Ruvo Manager.ini");
    const QByteArray original = settingsBytes();
    writeFileBytes(path, original);
    disk.fill();

    // What start-up does first: the two write-backs.
    const WriteResult size = OpenFile::writeIniValue("transformation", "size", "30", path);
    EXPECT_FALSE(size.ok);
    EXPECT_EQ(size.error, QStringLiteral("Cannot save the setting \"size\" of section "
                                         "[transformation] in \"%1\": No space left on device")
                              .arg(path));
    EXPECT_FALSE(OpenFile::writeIniValue("com", "comNumber", "1", path).ok);
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_EQ(folderEntries(QFileInfo(path).path()), QStringList({"Ruvo Manager.ini", "filler"}));
}

TEST(AtomicFile, ADeviceThatFailsAtAnyStepLeavesThePreviousFileWhole) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    const auto failAt = [](const char* step, int error) {
        AtomicWriteCalls calls = systemAtomicWriteCalls();
        const std::string s = step;
        if (s == "write")
            calls.write = [error](int, const char*, qint64, qint64*) {
                return error;
            };
        if (s == "short write") // the device takes a few bytes, then nothing
            calls.write = [](int fd, const char* data, qint64, qint64* written) {
                *written = 0;
                return ::write(fd, data, 3) == 3 ? 0 : errno;
            };
        if (s == "flush")
            calls.sync = [error](int) {
                return error;
            };
        if (s == "close")
            calls.close = [error](int fd) {
                ::close(fd);
                return error;
            };
        if (s == "rename")
            calls.rename = [error](const QByteArray&, const QByteArray&) {
                return error;
            };
        return calls;
    };
    const struct {
        const char* step;
        int error;
    } cases[] = {
        {"write", ENOSPC}, {"short write", ENOSPC}, {"flush", EIO},
        {"close", EDQUOT}, {"rename", EXDEV},
    };
    for (const bool existing : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.step) + (existing ? ", replacing a file" : ", a new file"));
            QFile::remove(path);
            if (existing)
                writeFileBytes(path, "old");
            const auto reason = writeFileAtomically(path, "new content", failAt(c.step, c.error));
            ASSERT_TRUE(reason.has_value());
            EXPECT_EQ(*reason, QString::fromLocal8Bit(std::strerror(c.error)));
            EXPECT_EQ(QFile::exists(path), existing);
            EXPECT_EQ(readFileBytes(path), existing ? "old" : "");
            EXPECT_EQ(folderEntries(dir.path()).size(), existing ? 1 : 0);
        }
    }
}

TEST(AtomicFile, TheReplacedFileKeepsItsPermissionsAndOwner) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFileBytes(path, "old");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_EQ(writeFileAtomically(path, "new"), std::nullopt);
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(readFileBytes(path), "new");

    // A new file gets what the process's umask leaves of read and write for all.
    const QString fresh = dir.filePath("b.ini");
    ASSERT_EQ(writeFileAtomically(fresh, "x"), std::nullopt);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(fresh), 0666u & ~mask);

    if (!runningAsRoot())
        GTEST_SKIP() << "only root may give a file to another owner";
    // A 444 file of another user, saved by root, stays 444 and that user's.
    ::chown(QFile::encodeName(path).constData(), 65534, 65534);
    ::chmod(QFile::encodeName(path).constData(), 0444);
    ASSERT_EQ(writeFileAtomically(path, "newer"), std::nullopt);
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(readFileBytes(path), "newer");
}

TEST(AtomicFile, OnlyRegularFilesAreReplaced) {
    const QTemporaryDir dir;
    // A link is followed: the file it points at is replaced, the link stays.
    const QString target = dir.filePath("target.ini");
    const QString link = dir.filePath("link.ini");
    writeFileBytes(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(writeFileAtomically(link, "new"), std::nullopt);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(target), "new");

    // A pipe or a device is never replaced by a file (think of "--settings /dev/null" as root).
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    EXPECT_EQ(writeFileAtomically(pipe, "x"), QStringLiteral("it is not a regular file"));
    struct stat st {};
    ::stat(QFile::encodeName(pipe).constData(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(writeFileAtomically(dir.path(), "x"), QStringLiteral("a folder has that name"));
}

TEST(WholeFile, ReadsUpToTheLimitAndNoFurther) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("a");
    constexpr qint64 mebibyte = 1024 * 1024;
    writeFileBytes(path, QByteArray(mebibyte, 'x'));
    EXPECT_EQ(readWholeFile(path, mebibyte, "a test file").bytes.size(), mebibyte);
    writeFileBytes(path, QByteArray(mebibyte + 1, 'x'));
    for (const QString& file : {path, QStringLiteral("/dev/zero")}) {
        const WholeFile over = readWholeFile(file, mebibyte, "a test file");
        EXPECT_TRUE(over.exists);
        EXPECT_TRUE(over.bytes.isEmpty());
        EXPECT_EQ(over.error, "the file is larger than 1 MiB, the most a test file may hold");
    }
    EXPECT_FALSE(readWholeFile(dir.filePath("none"), mebibyte, "a test file").exists);
}
