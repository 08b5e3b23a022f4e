#pragma once

#include "serial_line.h"
#include "virtual_robot.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

// The far end of the port "virtuel": the virtual robot that receives what the link sends on it.
// It lives as long as the program; every transmission on the port opens a new line to it.
class VirtualRobotPort : public QObject {
    Q_OBJECT
public:
    explicit VirtualRobotPort(const cardListClass& cards, QObject* parent = nullptr);

    VirtualRobot& robot() { return robot_; }
    const VirtualRobot& robot() const { return robot_; }

    // A line to the robot, for one transmission.
    std::unique_ptr<SerialLine> makeLine();

    // Bytes received from outside the link (a test, a recorded stream), as if they came over
    // a line.
    void receive(const QByteArray& bytes);

signals:
    // A transmission opened the port.
    void opened();
    // The robot received bytes; its actions from index firstAction on are new.
    void received(int firstAction);

private:
    VirtualRobot robot_;
    QElapsedTimer clock_; // arrival times of the bytes
};

// The link's line factory with the virtual robot: the port "virtuel" (any letter case) reaches
// the robot, every other port the fallback.
SerialLineFactory withVirtualPort(VirtualRobotPort& port,
                                  SerialLineFactory fallback = makeSerialLine);
