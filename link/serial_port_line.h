#pragma once

#include "serial_line.h"

#include <QSerialPort>

// Applies the line settings to an open port, each checked: a setting given before opening that
// the device refuses would be dropped without a word. False when the device refuses one.
bool applyLineSettings(QSerialPort& port, const LineSettings& settings);

// The real serial line: a serial port of the machine (or anything that behaves like one, such
// as a pseudo-terminal), opened for writing only.
class SerialPortLine : public SerialLine {
public:
    // device: the platform's name of the port (/dev/ttyS0, COM3).
    explicit SerialPortLine(QString device);
    ~SerialPortLine() override;

    std::optional<QString> open(const LineSettings& settings) override;
    std::optional<QString> write(const QByteArray& bytes) override;
    std::optional<QString> drain() override;
    void close() override;

private:
    QString failure(const QString& what) const;

    QString device_;
    QSerialPort port_;
};
