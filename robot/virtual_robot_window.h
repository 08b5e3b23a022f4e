#pragma once

#include "robot_animation.h"
#include "virtual_port.h"

#include <QElapsedTimer>
#include <QRectF>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

// The floor seen from above, to scale: a grid of 10 cm squares, the pen trail as far as the
// animation has got, and the robot with its heading, pen, two lamps and, while it plays a sound,
// a note. The view grows to hold everything the robot has been to; "Effacer" starts it afresh.
class FloorView : public QWidget {
    Q_OBJECT
public:
    FloorView(const VirtualRobot& robot, const RobotAnimation& animation,
              QWidget* parent = nullptr);

    // The floor area shown, in centimetres (y up).
    const QRectF& area() const { return area_; }
    // Floor centimetres to widget pixels.
    QTransform floorToWidget() const;

    // Grows the area to what is shown now; then repaints.
    void refresh();
    // Back to the area around the origin.
    void resetArea();

    QSize sizeHint() const override { return {560, 560}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void include(const QPointF& p);
    void paintGrid(QPainter& painter, const QTransform& toWidget) const;
    void paintRobot(QPainter& painter, const QTransform& toWidget) const;

    const VirtualRobot& robot_;
    const RobotAnimation& animation_;
    QRectF area_;
    QElapsedTimer blink_; // phase of the blinking lamps
};

// "Ruvo virtuel": the virtual robot at work on the floor, what it has learnt, and the log of
// what it did, shown at the pace the bytes come. It shows itself when a transmission opens the
// port "virtuel" or bytes arrive on it, without taking the focus from the window the user works
// in; closed by the user, it stays closed until the next transmission opens the port.
class VirtualRobotWindow : public QWidget {
    Q_OBJECT
public:
    // The time between two frames of the animation.
    static constexpr int frameMs = 30;
    // The log keeps this many lines, the latest.
    static constexpr int logLines = 500;

    explicit VirtualRobotWindow(VirtualRobotPort& port, QWidget* parent = nullptr);

    // Moves the animation on by ms (what the frame timer does with the time that passed).
    void advance(std::int64_t ms);
    const RobotAnimation& animation() const { return animation_; }
    FloorView* floor() const { return floor_; }

    // Where the window opens the first time, given the size it would have; without it, where
    // the window system puts it.
    void setPlacement(std::function<QRect(const QSize& size)> placement) {
        placement_ = std::move(placement);
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The frames run only while the window shows (a blinking lamp would keep them going).
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void appear();
    void bytesArrived();
    void clearFloor();
    void showState();
    void showMemory();
    void logShownActions();
    void startFrames();
    void frame();

    VirtualRobotPort& port_;
    RobotAnimation animation_;
    FloorView* floor_;
    QCheckBox* calibrationError_;
    QCheckBox* realPace_;
    QLabel* state_;
    QPlainTextEdit* memory_;
    QListWidget* log_;
    int logged_ = 0; // actions already in the log
    QTimer frames_;
    QElapsedTimer sinceFrame_; // since the frames started
    qint64 playedNs_ = 0;      // of that time, what the animation has been moved on by
    std::function<QRect(const QSize&)> placement_;
    bool placed_ = false;
    bool closedByUser_ = false;
};
