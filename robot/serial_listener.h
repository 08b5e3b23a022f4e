#pragma once

#include "serial_line.h"
#include "virtual_robot.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>

// The virtual robot's ear on a real serial device (or a pseudo-terminal): every byte that
// arrives is handed to the robot with its arrival time. The device is only read.
class SerialListener : public QObject {
    Q_OBJECT
public:
    // device: the platform's name of the port (/dev/ttyUSB0, /dev/pts/3).
    SerialListener(QString device, VirtualRobot& robot, QObject* parent = nullptr);

    // Opens the device for reading with the line settings; a failure names the device and the
    // reason.
    Result<void> open(const LineSettings& settings);

signals:
    // The robot received bytes.
    void received();
    // The device hung up or failed: nothing more will come.
    void ended();

private:
    void readAvailable();

    QString device_;
    VirtualRobot& robot_;
    QSerialPort port_;
    QElapsedTimer clock_;
};
