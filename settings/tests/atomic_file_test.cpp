/*
 * Tests the writing and reading of whole files on failing or unusual ground. writeFileAtomically
 * is driven with AtomicWriteCalls in which one system step fails, and each run must leave the
 * previous file whole and no temporary file behind. Other tests check that a replaced file keeps
 * its mode and owner, that links are followed and never replaced, and that pipes, devices and
 * folders are refused. They also check that the temporary files of killed saves are removed at the
 * next save unless another process still locks them. readWholeFile is checked for its size limit
 * and for refusing what is not a file.
 */
#include "atomic_file.h"
#include "file_system.h"
#include "ini_file.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Hidden entries are listed too, so the dot-prefixed temporary file of a save shows up; a test can
// then prove by the count or the names that none was left behind.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A settings file of the size of the shipped one.
QByteArray settingsBytes() {
    // Starts with a [com] section and CRLF line ends, then appends numbered [text] lines until the
    // content holds at least 15551 bytes.
    QByteArray bytes = "[com]\r\ncomNumber=1\r\n[text]\r\n";
    for (int i = 0; bytes.size() < 15551; ++i)
        bytes += "CARD_" + QByteArray::number(i) + "=Une carte du catalogue\r\n";
    return bytes;
}

// Keeps the permission bits with setuid, setgid and sticky; a failed stat leaves st zeroed, so a
// missing file gives 0.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(AtomicFile, AFullDiskKeepsThePreviousFileAndSaysSo) {
    // When the small file system cannot be made here, the test is skipped instead of failed.
    SmallFileSystem disk(64);
    if (!disk.ok())
        GTEST_SKIP() << disk.skipReason();
    const QString path = disk.filePath("Ruvo Manager.ini");
    const QByteArray original = settingsBytes();
    writeFileBytes(path, original);
    // Once the disk is filled, the temporary file a save writes cannot grow, so each save below
    // must fail.
    disk.fill();

    // What start-up does first: the two write-backs.
    const Result<FileStamp> size = OpenFile::writeIniValue("transformation", "size", "30", path);
    EXPECT_FALSE(size.ok());
    // The message names the key, the section, the path and the system's reason.
    EXPECT_EQ(size.error(), QStringLiteral("Cannot save the setting \"size\" of section "
                                           "[transformation] in \"%1\": No space left on device")
                                .arg(path));
    EXPECT_FALSE(OpenFile::writeIniValue("com", "comNumber", "1", path).ok());
    EXPECT_EQ(readFileBytes(path), original);
    // Only the file and the filler remain: neither failed save left its temporary file.
    EXPECT_EQ(folderEntries(QFileInfo(path).path()), QStringList({"Ruvo Manager.ini", "filler"}));
}

TEST(AtomicFile, ADeviceThatFailsAtAnyStepLeavesThePreviousFileWhole) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // Builds the system calls with one step replaced. "close" really closes the descriptor before
    // it fails, so only the result is bad. "short write" takes 3 bytes and then reports 0 written
    // without an error; the expected message is ENOSPC's, so the writer must treat a write that
    // makes no progress as a full device.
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
    // Each of the five failing steps runs over an existing file and where there was none, ten runs
    // in all.
    for (const bool existing : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.step) + (existing ? ", replacing a file" : ", a new file"));
            // Each run starts from a clean state, so a file left by the run before cannot hide a
            // failure.
            QFile::remove(path);
            if (existing)
                writeFileBytes(path, "old");
            const Result<void> written =
                writeFileAtomically(path, "new content", failAt(c.step, c.error));
            ASSERT_FALSE(written.ok());
            // The error is the system's text for the injected errno alone, with no path;
            // writeIniValue adds the path and key in its own message.
            EXPECT_EQ(written.error(), QString::fromLocal8Bit(std::strerror(c.error)));
            EXPECT_EQ(QFile::exists(path), existing);
            // A missing file reads as empty here, so for a new file this and the line above both
            // say nothing was made.
            EXPECT_EQ(readFileBytes(path), existing ? "old" : "");
            // The folder holds the old file or nothing, so the temporary file was removed after
            // the failure at every step.
            EXPECT_EQ(folderEntries(dir.path()).size(), existing ? 1 : 0);
        }
    }
}

TEST(AtomicFile, TheReplacedFileKeepsItsPermissionsAndOwner) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFileBytes(path, "old");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    ASSERT_TRUE(worked(writeFileAtomically(path, "new")));
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(readFileBytes(path), "new");

    // A new file gets what the process's umask leaves of read and write for all.
    const QString fresh = dir.filePath("b.ini");
    ASSERT_TRUE(worked(writeFileAtomically(fresh, "x")));
    // umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // For example, a umask of 022 gives 0644.
    EXPECT_EQ(modeOf(fresh), 0666u & ~mask);

    // Only root may give a file to another owner, so the rest is skipped for other users.
    if (!runningAsRoot())
        GTEST_SKIP() << "only root may give a file to another owner";
    // A 444 file of another user, saved by root, stays 444 and that user's.
    ::chown(QFile::encodeName(path).constData(), 65534, 65534);
    ::chmod(QFile::encodeName(path).constData(), 0444);
    // Root may save over a 0444 file; the new file must take the old mode and the other user's
    // owner and group, not root's.
    ASSERT_TRUE(worked(writeFileAtomically(path, "newer")));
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
    // The link is resolved before the save, so the rename lands on the target and the link itself
    // is untouched.
    ASSERT_TRUE(worked(writeFileAtomically(link, "new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(target), "new");

    // A pipe or a device is never replaced by a file (think of "--settings /dev/null" as root).
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    // The pipe is refused instead of being replaced by a regular file, and the stat below shows it
    // is still a FIFO.
    EXPECT_EQ(writeFileAtomically(pipe, "x").error(), QStringLiteral("it is not a regular file"));
    struct stat st {};
    ::stat(QFile::encodeName(pipe).constData(), &st);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(writeFileAtomically(dir.path(), "x").error(),
              QStringLiteral("a folder has that name"));
}

// The limit includes its own size: exactly 1 MiB is read, and one byte more is refused with the
// limit in MiB and the description given by the caller. A missing file is no error: the result is
// ok, with exists false.
TEST(WholeFile, ReadsUpToTheLimitAndNoFurther) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("a");
    constexpr qint64 mebibyte = 1024 * 1024;
    writeFileBytes(path, QByteArray(mebibyte, 'x'));
    EXPECT_EQ(readWholeFile(path, mebibyte, "a test file")->bytes.size(), mebibyte);
    writeFileBytes(path, QByteArray(mebibyte + 1, 'x'));
    const Result<WholeFile> over = readWholeFile(path, mebibyte, "a test file");
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.error(), "the file is larger than 1 MiB, the most a test file may hold");
    const Result<WholeFile> none = readWholeFile(dir.filePath("none"), mebibyte, "a test file");
    ASSERT_TRUE(worked(none));
    EXPECT_FALSE(none->exists);
}

// The type is checked before any read, and a link is followed to what it names, so the link to the
// FIFO is reported as a FIFO.
TEST(WholeFile, WhatIsNoFileIsRefusedAtOnce) {
    // A FIFO without a writer would hold the reading for ever, a device would never end.
    const QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkToFifo = dir.filePath("settings.ini");
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {fifo, "it is a FIFO (a named pipe), not a file"},
        {linkToFifo, "it is a FIFO (a named pipe), not a file"},
        {"/dev/zero", "it is a device, not a file"},
        {"/dev/null", "it is a device, not a file"},
        {dir.path(), "a folder has that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Result<WholeFile> read = readWholeFile(c.path, 1024, "a test file");
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error(), c.error);
    }
    // IniFile::load carries the same reason in loadError.
    EXPECT_EQ(IniFile::load(linkToFifo).loadError(), "it is a FIFO (a named pipe), not a file");
}

TEST(AtomicFile, ADanglingLinkIsFollowedNeverReplaced) {
    const QTemporaryDir dir;
    const QString link = dir.filePath("Ruvo Manager.ini");
    const QString target = dir.filePath("shared/settings.ini");
    ASSERT_TRUE(QFile::link(target, link));
    // The target's folder is missing: nothing can be made, and the link stays.
    const Result<void> refused = writeFileAtomically(link, "[com]\r\ncomNumber=2\r\n");
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains("it is a link to \"" + QDir::toNativeSeparators(target) +
                                         "\", whose folder does not exist"))
        << refused.error().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    // Once the folder exists, a write through the link makes the target with only the written
    // section, and the shared folder holds no temporary file.
    ASSERT_TRUE(OpenFile::writeIniValue("com", "comNumber", "2", link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(target), "[com]\r\ncomNumber=2\r\n");
    EXPECT_EQ(folderEntries(dir.filePath("shared")), QStringList{"settings.ini"});

    // Links that go round are refused.
    const QString a = dir.filePath("a.ini");
    const QString b = dir.filePath("b.ini");
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    // a and b point at each other, so following them never ends in a file and the save is refused.
    EXPECT_EQ(writeFileAtomically(a, "x").error(), QStringLiteral("its links go round in a loop"));
}

TEST(AtomicFile, TheTemporaryFilesOfInterruptedSavesGoAtTheNextSave) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("Ruvo Manager.ini");
    writeFileBytes(path, "old");
    // Writes "half" and backdates the file by a minute, as a save that was killed would leave it.
    const auto temporary = [&](const char* suffix) {
        const QString name = dir.filePath(QStringLiteral(".Ruvo Manager.ini.%1").arg(suffix));
        writeFileBytes(name, "half");
        // Made a minute ago, by a save that was killed.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
        QFile f(name);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(past, QFileDevice::FileModificationTime);
        return name;
    };
    // The suffixes that must be removed are eight hexadecimal characters; "notours" is not of that
    // form, and the .other.ini file belongs to another name.
    const QString leftOver = temporary("0badf00d.tmp");
    const QString another = temporary("12345678.tmp");
    // Not a save's: another file's, or not of the form.
    const QString otherFile = dir.filePath(".other.ini.0badf00d.tmp");
    writeFileBytes(otherFile, "x");
    const QString notOurs = temporary("notours.tmp");
    // A save in progress in another process holds its temporary file.
    const QString inProgress = temporary("abcdef01.tmp");
    // The pipe lets the parent wait until the child holds the lock, so the save cannot run before
    // it.
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t saver = ::fork();
    // The child locks the in-progress temporary file exclusively, tells the parent with one byte
    // and waits until it is killed; the lock lasts as long as the child lives.
    if (saver == 0) {
        const int fd = ::open(QFile::encodeName(inProgress).constData(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        const char byte = 1;
        [[maybe_unused]] const auto w = ::write(locked[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // This read blocks until the child's byte arrives.
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);

    // The save removes the left-over temporary files of this file but not the one another process
    // holds locked.
    ASSERT_TRUE(worked(writeFileAtomically(path, "new")));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    ::close(locked[0]);
    ::close(locked[1]);
    EXPECT_FALSE(QFile::exists(leftOver));
    EXPECT_FALSE(QFile::exists(another));
    EXPECT_TRUE(QFile::exists(otherFile));
    EXPECT_TRUE(QFile::exists(notOurs));
    EXPECT_TRUE(QFile::exists(inProgress));
    EXPECT_EQ(readFileBytes(path), "new");
}
