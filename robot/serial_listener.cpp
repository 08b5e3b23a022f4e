/*
 * Reads a serial device and passes each received byte to the virtual robot, stamped with the
 * milliseconds since open() succeeded. Both readyRead and a read or resource error drain the port
 * through readAvailable. After such an error the port is closed and ended is emitted.
 */
#include "serial_listener.h"

#include "serial_port_line.h"

SerialListener::SerialListener(QString device, VirtualRobot& robot, QObject* parent)
    : QObject(parent), device_(std::move(device)), robot_(robot) {
    port_.setPortName(device_);
    connect(&port_, &QSerialPort::readyRead, this, &SerialListener::readAvailable);
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Whatever was read before the end still counts.
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
            readAvailable();
            port_.close();
            emit ended();
        }
    });
}

Result<void> SerialListener::open(const LineSettings& settings) {
    if (!port_.open(QIODevice::ReadOnly) || !applyLineSettings(port_, settings)) {
        Failure refused(tr("The serial port %1 cannot be opened for reading with \"%2\": %3.")
                            .arg(device_, settings.text, port_.errorString()));
        port_.close();
        return refused;
    }
    clock_.start();
    return {};
}

void SerialListener::readAvailable() {
    if (!port_.isOpen())
        return;
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty())
        return;
    // One timestamp serves the whole chunk, so bytes read together share an arrival time, and
    // received fires once per non-empty read rather than once per byte.
    const std::int64_t time = clock_.elapsed();
    for (const char byte : bytes)
        robot_.receive(static_cast<std::uint8_t>(byte), time);
    emit received();
}
