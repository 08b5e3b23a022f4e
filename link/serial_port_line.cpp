#include "serial_port_line.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <termios.h>
#endif

namespace {

// Longest time the driver may take to accept bytes before the line counts as broken.
constexpr int writeTimeoutMs = 5000;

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
}

SerialPortLine::~SerialPortLine() {
    close();
}

QString SerialPortLine::failure(const QString& what) const {
    QString reason = port_.errorString();
#ifdef Q_OS_UNIX
    // What the system says of a file or device that takes no line settings.
    if (reason == QString::fromLocal8Bit(std::strerror(ENOTTY)))
        reason = QStringLiteral("it is not a serial device");
#endif
    return QStringLiteral("The serial port %1 %2: %3.").arg(device_, what, reason);
}

std::optional<QString> SerialPortLine::open(const LineSettings& settings) {
    close();
#ifndef Q_OS_WIN
    // The terminal interface has one or two stop bits; asked for one and a half, Qt would give
    // one without a word.
    if (settings.stopBits == LineSettings::StopBits::OneAndHalf)
        return QStringLiteral("The serial port %1 cannot be set to \"%2\": the stop bits \"1.5\" "
                              "(the last field of the line settings) are not available on this "
                              "system, whose serial ports have 1 or 2 stop bits.")
            .arg(device_, settings.text);
#endif
    port_.clearError();
    if (!port_.open(QIODevice::WriteOnly))
        return failure(QStringLiteral("cannot be opened"));
    if (!applyLineSettings(port_, settings)) {
        const QString message =
            failure(QStringLiteral("cannot be set to \"%1\"").arg(settings.text));
        close();
        return message;
    }
    return std::nullopt;
}

std::optional<QString> SerialPortLine::write(const QByteArray& bytes) {
    if (port_.write(bytes) != bytes.size())
        return failure(QStringLiteral("cannot be written to"));
    // Hand the bytes to the driver now, so that the pause after a card starts when it has gone.
    port_.flush();
    if (port_.error() == QSerialPort::NoError && port_.bytesToWrite() > 0)
        port_.waitForBytesWritten(writeTimeoutMs);
    if (port_.error() != QSerialPort::NoError)
        return failure(QStringLiteral("cannot be written to"));
    return std::nullopt;
}

std::optional<QString> SerialPortLine::drain() {
    if (!port_.isOpen())
        return std::nullopt;
    while (port_.bytesToWrite() > 0) {
        if (!port_.waitForBytesWritten(writeTimeoutMs))
            return failure(QStringLiteral("cannot be written to"));
    }
#ifdef Q_OS_UNIX
    // The driver holds bytes of its own; closing now could drop the last of them.
    if (::tcdrain(static_cast<int>(port_.handle())) != 0)
        return QStringLiteral("The serial port %1 cannot be written to: %2.")
            .arg(device_, QString::fromLocal8Bit(std::strerror(errno)));
#endif
    return std::nullopt;
}

void SerialPortLine::close() {
    if (port_.isOpen())
        port_.close();
}
