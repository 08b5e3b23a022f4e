/*
 * Opens a raw pseudo-terminal pair and runs a reader thread that polls the master end, appending
 * each byte with its arrival time to a shared list under the mutex and waking any waiter. The
 * waiting and reading methods take the same mutex, so a test sees whole reads only. hangUp() stops
 * and joins the thread before it closes the master, so the thread never reads a closed descriptor;
 * the destructor does the same, then closes the slave.
 */
#include "pty.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Raw mode: no echo, no line editing and no newline translation, so the bytes recorded are exactly
// the bytes written.
void makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
    cfmakeraw(&tio);
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        throw std::runtime_error(std::string("tcsetattr: ") + std::strerror(errno));
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    // What openpty does, with the POSIX calls only.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        throw std::runtime_error(std::string("posix_openpt: ") + std::strerror(errno));
    char name[256] = {};
    // The calls are chained with ||, so the first that fails skips the rest; slave_ is assigned
    // inside the condition.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0 ||
        (slave_ = ::open(name, O_RDWR | O_NOCTTY)) < 0) {
        // Saved before close(), which may change errno.
        const int error = errno;
        ::close(master_);
        throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(error));
    }
    // If either end cannot be made raw, both descriptors are closed before the error goes on,
    // since a constructor that throws gets no destructor.
    try {
        makeRaw(master_);
        makeRaw(slave_);
    } catch (...) {
        ::close(master_);
        ::close(slave_);
        throw;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = QString::fromLocal8Bit(name);
    // The thread starts last, once master_ is open and raw, because record() reads from it at
    // once.
    reader_ = std::thread([this] { record(); });
}

PseudoTerminal::~PseudoTerminal() {
    hangUp();
    if (slave_ >= 0)
        ::close(slave_);
}

// stop_ is checked at the start of each round and poll() waits at most 20 ms, so a stop is seen
// within about that time plus one read.
void PseudoTerminal::record() {
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_)
                return;
        }
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 20);
        // A timeout, an interrupted poll or a hang-up without data goes round again.
        if (ready <= 0 || !(p.revents & POLLIN))
            continue;
        unsigned char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        // The time is taken right after the read and before locking, so waiting for the mutex does
        // not delay the stamp; every byte of one read shares it.
        const Clock::time_point now = Clock::now();
        if (n <= 0)
            continue;
        {
            const std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i)
                arrivals_.push_back({buffer[i], now});
        }
        arrived_.notify_all();
    }
}

// Only the first call joins; a later one, such as the destructor's after hangUp(), returns at
// once.
void PseudoTerminal::stopRecording() {
    if (!reader_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    reader_.join();
}

void PseudoTerminal::hangUp() {
    stopRecording();
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

std::vector<PseudoTerminal::Arrival>
PseudoTerminal::waitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Reaching count and timing out both return the whole list, so the caller tells them apart by
    // its size; a count of 0 returns at once.
    arrived_.wait_for(lock, timeout, [&] { return arrivals_.size() >= count; });
    return arrivals_;
}

std::vector<PseudoTerminal::Arrival> PseudoTerminal::arrivals() const {
    const std::lock_guard lock(mutex_);
    return arrivals_;
}

QByteArray PseudoTerminal::bytes() const {
    const std::lock_guard lock(mutex_);
    QByteArray out;
    for (const Arrival& a : arrivals_)
        out.append(static_cast<char>(a.byte));
    return out;
}

// Writes until every byte is out, retrying after EINTR; a write of zero or any other error gives
// false, with some bytes perhaps already sent. After hangUp() master_ is -1, so the write fails.
bool PseudoTerminal::send(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void PseudoTerminal::stopOutput() {
    // The flow is held on the slave end, so what the code under test writes there stops until
    // TCOON.
    if (::tcflow(slave_, TCOOFF) != 0)
        throw std::runtime_error(std::string("tcflow: ") + std::strerror(errno));
}

void PseudoTerminal::resumeOutput() {
    if (::tcflow(slave_, TCOON) != 0)
        throw std::runtime_error(std::string("tcflow: ") + std::strerror(errno));
}

void PseudoTerminal::clear() {
    const std::lock_guard lock(mutex_);
    arrivals_.clear();
}

int PseudoTerminal::slaveOpenCount() const {
    // Compared by device number: once the master end is closed, the slave's name is gone.
    struct stat own {};
    // -1 when the helper's own slave descriptor cannot be examined.
    if (::fstat(slave_, &own) != 0)
        return -1;
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& entry :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = entry.toInt(&ok);
        struct stat other {};
        // Entries that are not numbers, the helper's own slave_ and descriptors fstat() cannot
        // read are skipped.
        if (!ok || fd == slave_ || ::fstat(fd, &other) != 0)
            continue;
        // A match is any character device with the slave's device number, whatever path it was
        // opened by.
        if (S_ISCHR(other.st_mode) && other.st_rdev == own.st_rdev)
            ++count;
    }
    return count;
}

// Negative when to came before from.
double millisecondsBetween(const PseudoTerminal::Arrival& from, const PseudoTerminal::Arrival& to) {
    return std::chrono::duration<double, std::milli>(to.time - from.time).count();
}
