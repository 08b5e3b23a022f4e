// The port's lock files, shared with the other serial programs of the machine.

#include "file_system.h"
#include "port_lock.h"
#include "pty.h"
#include "serial_port_line.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process of "another program", alive until the object goes.
class OtherProcess {
public:
    // The forked child only sleeps until killed, giving a real live process that does not use the
    // port.
    OtherProcess() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~OtherProcess() { end(); }
    pid_t pid() const { return pid_; }
    // Safe to call twice: the destructor calls it again after an explicit end.
    void end() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The pid is copied as four bytes in the machine's byte order, the binary form of a lock file.
QByteArray binaryPid(qint32 pid) {
    QByteArray bytes(4, '\0');
    std::memcpy(bytes.data(), &pid, 4);
    return bytes;
}

// The forms serial programs write their pid in.
std::vector<QByteArray> lockForms(qint64 pid) {
    const QByteArray text = QByteArray::number(pid);
    // Five forms of the same pid: four binary bytes, ten characters right-aligned with a newline,
    // the number followed by a program name and the host name on lines of their own, bare digits,
    // and digits padded with spaces and a CRLF.
    return {binaryPid(static_cast<qint32>(pid)), text.rightJustified(10, ' ') + "\n",
            text + "\nminicom\n" + QSysInfo::machineHostName().toUtf8() + "\n", text,
            "  " + text + "  \r\n"};
}

TEST(PortLock, ThePidIsReadInEveryCommonForm) {
    for (const QByteArray& form : lockForms(4321)) {
        SCOPED_TRACE(form.toHex().toStdString());
        EXPECT_EQ(lockFilePid(form), 4321);
    }
    for (const QByteArray& none :
         {QByteArray(), QByteArray("x\n"), QByteArray("\n1234\n"), binaryPid(0), binaryPid(-5)})
        EXPECT_FALSE(lockFilePid(none)) << none.toHex().toStdString();
}

struct PortLockOnPty : ::testing::Test {
    PseudoTerminal pty;
    LineSettings settings = *parseLineSettings(defaultLineSettings);
    QString lockPath;

    void SetUp() override {
        // The first of the candidate lock files for the pty's device is the one used for every
        // test.
        const QStringList files = portLockFiles(pty.slavePath(), portLockFolders());
        ASSERT_FALSE(files.isEmpty());
        lockPath = files.first();
        // Checking that no lock exists beforehand means every lock the tests see was written by
        // them, so TearDown removes only that.
        ASSERT_FALSE(QFile::exists(lockPath));
    }
    void TearDown() override { QFile::remove(lockPath); }
};

TEST_F(PortLockOnPty, ALiveLockOfAnotherProgramIsRespectedInEveryForm) {
    OtherProcess other;
    for (const QByteArray& form : lockForms(other.pid())) {
        SCOPED_TRACE(form.toHex().toStdString());
        writeFileBytes(lockPath, form);
        SerialPortLine line(pty.slavePath());
        const Result<void> opened = line.open(settings);
        ASSERT_FALSE(opened.ok());
        const QString& error = opened.error();
        EXPECT_TRUE(error.startsWith("The serial port " + pty.slavePath() +
                                     " is in use by another program (process " +
                                     QString::number(other.pid())))
            << error.toStdString();
        EXPECT_TRUE(error.contains(lockPath));
        // A refused open leaves the other program's lock exactly as it was.
        EXPECT_EQ(readFileBytes(lockPath), form);
    }
    // The device is never opened at all while a live lock names another process.
    EXPECT_EQ(pty.slaveOpenCount(), 0);
}

TEST_F(PortLockOnPty, TheLockOfAProgramThatHasEndedIsCleared) {
    OtherProcess other;
    const qint64 pid = other.pid();
    other.end();
    for (const QByteArray& form : lockForms(pid)) {
        SCOPED_TRACE(form.toHex().toStdString());
        writeFileBytes(lockPath, form);
        SerialPortLine line(pty.slavePath());
        ASSERT_TRUE(worked(line.open(settings)));
        line.close();
        // The stale lock is replaced by the line's own. Closing removes that one, so no file is
        // left behind.
        EXPECT_FALSE(QFile::exists(lockPath)) << "the port's own lock is gone with it";
    }
}

TEST_F(PortLockOnPty, ADeviceHeldByAnotherProgramAloneIsSaidToBeInUse) {
    // Serial programs hold the device for themselves alone (TIOCEXCL); only the administrator
    // passes through such a hold, so the user who meets it is an ordinary one.
    const QByteArray slave = QFile::encodeName(pty.slavePath());
    const int held = ::open(slave.constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // TIOCEXCL makes further opens of the device fail for anyone but the administrator.
    ASSERT_EQ(::ioctl(held, TIOCEXCL), 0);
    ::chmod(slave.constData(), 0666);
    // The lambda returns an empty string when the open is refused with the in-use message.
    // Otherwise it returns what went wrong, which is compared at the end.
    const std::string problems = runAsOrdinaryUser([&]() -> std::string {
        SerialPortLine line(pty.slavePath());
        const Result<void> opened = line.open(settings);
        if (opened)
            return "opened";
        if (!opened.error().startsWith("The serial port " + pty.slavePath() +
                                       " is in use by another program"))
            return opened.error().toStdString();
        return {};
    });
    ::ioctl(held, TIOCNXCL);
    ::close(held);
    EXPECT_EQ(problems, "");
}

TEST_F(PortLockOnPty, ALockThatNamesNoProcessIsLeftAndSaidHowToRemove) {
    writeFileBytes(lockPath, "garbage\n");
    SerialPortLine line(pty.slavePath());
    const Result<void> opened = line.open(settings);
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().contains("names no process")) << opened.error().toStdString();
    // A lock whose content names no process is neither removed nor ignored: the open fails and the
    // file stays.
    EXPECT_TRUE(QFile::exists(lockPath));
}

} // namespace
