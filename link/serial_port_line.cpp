#include "serial_port_line.h"

#include "port_lock.h"

#include <QCoreApplication>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace {

// The texts of this file, translated in the context "SerialPortLine".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SerialPortLine)
};

// Longest time the driver may take to accept bytes, or to send what it holds, before the line
// counts as broken.
constexpr int writeTimeoutMs = 5000;
// How often the driver's queue is looked at while a drain waits for it to empty.
constexpr int drainPollMs = 2;

QSerialPort::Parity toQt(LineSettings::Parity parity) {
    switch (parity) {
    case LineSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case LineSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(LineSettings::StopBits stopBits) {
    switch (stopBits) {
    case LineSettings::StopBits::One:
        return QSerialPort::OneStop;
    case LineSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case LineSettings::StopBits::Two:
        break;
    }
    return QSerialPort::TwoStop;
}

} // namespace

bool applyLineSettings(QSerialPort& port, const LineSettings& settings) {
    return port.setBaudRate(settings.baudRate) && port.setParity(toQt(settings.parity)) &&
           port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
           port.setStopBits(toQt(settings.stopBits)) &&
           port.setFlowControl(QSerialPort::NoFlowControl);
}

SerialPortLine::SerialPortLine(QString device) : device_(std::move(device)) {
    port_.setPortName(device_);
    watchdog_.setSingleShot(true);
    drainPoll_.setSingleShot(true);
    connect(&port_, &QSerialPort::bytesWritten, this, &SerialPortLine::progress);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        noteError(error);
        progress();
    });
    connect(&drainPoll_, &QTimer::timeout, this, &SerialPortLine::progress);
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        complete(Failure(Tr::tr("The serial port %1 cannot be written to: it has taken no "
                                "byte for %2 seconds.")
                             .arg(device_)
                             .arg(writeTimeoutMs / 1000)));
    });
}

SerialPortLine::~SerialPortLine() {
    close();
}

void SerialPortLine::noteError(QSerialPort::SerialPortError error) {
#ifdef Q_OS_UNIX
    // The port reports a system call that failed at once, from within the call to the port
    // that made it: errno is still that call's. An error of the port's own (no system call)
    // keeps whatever errno held, which is never one of the numbers looked for below, as the
    // calls to the port start with errno cleared.
    systemError_ = error == QSerialPort::NoError ? 0 : errno;
#else
    (void)error;
#endif
}

Failure SerialPortLine::failure(const QString& what) const {
    QString reason = port_.errorString();
#ifdef Q_OS_UNIX
    // A file or device that takes no line settings: the terminal calls fail with ENOTTY.
    if (systemError_ == ENOTTY)
        reason = Tr::tr("it is not a serial device");
#endif
    return Failure(Tr::tr("The serial port %1 %2: %3.").arg(device_, what, reason));
}

Result<void> SerialPortLine::open(const LineSettings& settings) {
    close();
#ifndef Q_OS_WIN
    // The terminal interface has one or two stop bits; asked for one and a half, Qt would give
    // one without a word.
    if (settings.stopBits == LineSettings::StopBits::OneAndHalf)
        return Failure(Tr::tr("The serial port %1 cannot be set to \"%2\": the stop bits \"1.5\" "
                              "(the last field of the line settings) are not available on this "
                              "system, whose serial ports have 1 or 2 stop bits.")
                           .arg(device_, settings.text));
#endif
    port_.clearError();
    // Another serial program's lock is respected; a lock its program left behind is cleared.
    if (Result<void> free = checkPortLocks(device_); !free)
        return free;
    errno = 0; // so that an error the port reports is told by the number its own call left
    if (!port_.open(QIODevice::WriteOnly))
        return openFailure();
    errno = 0;
    if (!applyLineSettings(port_, settings)) {
        const Failure refused = failure(Tr::tr("cannot be set to \"%1\"").arg(settings.text));
        close();
        return refused;
    }
    return {};
}

void SerialPortLine::write(const QByteArray& bytes, Done done) {
    pending_ = Pending::Write;
    done_ = std::move(done);
    errno = 0;
    if (port_.write(bytes) != bytes.size())
        return complete(failure(Tr::tr("cannot be written to")));
    // Hand the bytes to the driver now (the port is non-blocking), so that the pause after a
    // card starts when it has gone.
    errno = 0;
    port_.flush();
    if (pending_ == Pending::Write) {
        watchdog_.start(writeTimeoutMs);
        progress();
    }
}

void SerialPortLine::drain(Done done) {
    if (!port_.isOpen())
        return done({});
    pending_ = Pending::Drain;
    done_ = std::move(done);
    watchdog_.start(writeTimeoutMs);
    progress();
}

void SerialPortLine::progress() {
    if (pending_ == Pending::None)
        return;
    if (port_.error() != QSerialPort::NoError) {
        if (!takesNoMoreForNow())
            return complete(failure(Tr::tr("cannot be written to")));
        // The port keeps the bytes and hands them over once the line takes them again; until
        // then the watchdog runs.
        port_.clearError();
    }
    if (port_.bytesToWrite() > 0)
        return; // the port tells when it has written more
    if (pending_ == Pending::Write)
        return complete({});
    if (driverQueue() > 0)
        return drainPoll_.start(drainPollMs);
#ifdef Q_OS_UNIX
    // The driver says it holds nothing; make sure before the port closes, which could drop the
    // last bytes. This returns at once once the queue is empty.
    if (::tcdrain(static_cast<int>(port_.handle())) != 0)
        return complete(Failure(Tr::tr("The serial port %1 cannot be written to: %2.")
                                    .arg(device_, QString::fromLocal8Bit(std::strerror(errno)))));
#endif
    complete({});
}

Failure SerialPortLine::openFailure() const {
    // A lock taken meanwhile.
    if (Result<void> free = checkPortLocks(device_); !free)
        return Failure(free.error());
#ifdef Q_OS_UNIX
    // A device that another program holds for itself alone refuses every other open as busy.
    if (deviceOpenError(device_) == EBUSY) {
        const QStringList users = processesUsing(device_);
        return Failure(users.isEmpty()
                           ? Tr::tr("The serial port %1 is in use by another program.").arg(device_)
                           : Tr::tr("The serial port %1 is in use by another program (%2).")
                                 .arg(device_, users.join(QStringLiteral("; "))));
    }
#endif
    return failure(Tr::tr("cannot be opened"));
}

bool SerialPortLine::takesNoMoreForNow() const {
#ifdef Q_OS_UNIX
    // A write that would wait, which the port reports as a lost device.
    return port_.error() == QSerialPort::ResourceError &&
           (systemError_ == EAGAIN || systemError_ == EWOULDBLOCK);
#else
    return false;
#endif
}

int SerialPortLine::driverQueue() const {
#ifdef Q_OS_UNIX
    int queued = 0;
    if (port_.isOpen() && ::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) == 0)
        return queued;
#endif
    return 0;
}

void SerialPortLine::complete(const Result<void>& result) {
    watchdog_.stop();
    drainPoll_.stop();
    pending_ = Pending::None;
    if (auto done = std::exchange(done_, nullptr))
        done(result);
}

void SerialPortLine::close() {
    watchdog_.stop();
    drainPoll_.stop();
    pending_ = Pending::None;
    done_ = nullptr;
    if (port_.isOpen())
        port_.close();
}
