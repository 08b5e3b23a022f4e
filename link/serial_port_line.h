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

    Result<void> open(const LineSettings& settings) override;
    void write(const QByteArray& bytes, Done done) override;
    void drain(Done done) override;
    void close() override;

private:
    enum class Pending { None, Write, Drain };

    Failure failure(const QString& what) const;
    // Why the port could not be opened: in use by another program (its lock, or the device
    // held for one program alone), or what the system says.
    Failure openFailure() const;
    // Keeps the system's error number of the call that failed, when the port reports an error.
    void noteError(QSerialPort::SerialPortError error);
    // Moves the pending write or drain on once the port has written bytes or failed.
    void progress();
    void complete(const Result<void>& result);
    // The port's error is only that the line takes no more bytes for now (a full or stopped
    // output), which the watchdog judges rather than the first refusal.
    bool takesNoMoreForNow() const;
    // Bytes the driver still holds; 0 when it cannot tell.
    int driverQueue() const;

    QString device_;
    QSerialPort port_;
    // The error number (errno) of the system call whose failure the port reported last; 0 when
    // the port has reported none since it was cleared, or on a system without error numbers.
    int systemError_ = 0;
    Pending pending_ = Pending::None;
    Done done_;
    QTimer watchdog_;  // a line that stops taking bytes
    QTimer drainPoll_; // the driver's queue, while it empties
};
