#pragma once

#include "serial_line.h"

#include <QSerialPort>
#include <QTimer>

// Applies the line settings to an open port, each checked: a setting given before opening that
// the device refuses would be dropped without a word. False when the device refuses one.
bool applyLineSettings(QSerialPort& port, const LineSettings& settings);

// The real serial line: a serial port of the machine (or anything that behaves like one, such
// as a pseudo-terminal), opened for writing only. Bytes are handed to the driver at once, without
// blocking; the port's bytesWritten signal and a watchdog tell when they have gone or that the
// line has stopped taking them.
class SerialPortLine : public QObject, public SerialLine {
    Q_OBJECT
public:
    // device: the platform's name of the port (/dev/ttyS0, COM3).
    explicit SerialPortLine(QString device);
    ~SerialPortLine() override;

    std::optional<QString> open(const LineSettings& settings) override;
    void write(const QByteArray& bytes, Done done) override;
    void drain(Done done) override;
    void close() override;

private:
    enum class Pending { None, Write, Drain };

    QString failure(const QString& what) const;
    // Why the port could not be opened: in use by another program (its lock, or the device
    // held for one program alone), or what the system says.
    QString openFailure() const;
    // Moves the pending write or drain on once the port has written bytes or failed.
    void progress();
    void complete(const std::optional<QString>& error);
    // The port's error is only that the line takes no more bytes for now (a full or stopped
    // output), which the watchdog judges rather than the first refusal.
    bool takesNoMoreForNow() const;
    // Bytes the driver still holds; 0 when it cannot tell.
    int driverQueue() const;

    QString device_;
    QSerialPort port_;
    Pending pending_ = Pending::None;
    Done done_;
    QTimer watchdog_;  // a line that stops taking bytes
    QTimer drainPoll_; // the driver's queue, while it empties
};
