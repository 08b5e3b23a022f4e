/*
 * Shows the virtual robot at work: FloorView maps floor centimetres to widget pixels and paints a
 * grid, the part of the pen trail the animation has reached, and the robot as the animation shows
 * it. VirtualRobotWindow owns the RobotAnimation built over the port's robot and reacts to the
 * port: an opened port clears the user's close and shows the window; arriving bytes show it,
 * refresh the memory text and start the frame timer. Each frame moves the animation on by the
 * whole milliseconds that passed, then logs the actions that have started, updates the state label
 * and grows and repaints the floor. The timer stops once nothing plays and no lamp blinks.
 */
#include "virtual_robot_window.h"

#include "numbers.h"
#include "trail_picture.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The robot's body on the floor.
constexpr double robotRadiusCm = 6;
// Keeps the body visible when zoomed far out: at 1 px per cm the 6 cm body would be 6 px wide, so
// it is drawn 10 px wide instead.
constexpr double minRobotRadiusPx = 10;
// The floor shown before the robot has gone anywhere: room for a drawing of 30 cm.
const QRectF startArea(-10, -10, 50, 50);
constexpr double gridCm = 10;
// Half the period of a blinking lamp.
constexpr int blinkMs = 300;

// Either blinking lamp needs frames even when no action plays, so this test joins the animation's
// running state wherever the frame timer is started or stopped.
bool blinking(const RobotState& state) {
    return state.left == Lamp::Blinking || state.right == Lamp::Blinking;
}

} // namespace

FloorView::FloorView(const VirtualRobot& robot, const RobotAnimation& animation, QWidget* parent)
    : QWidget(parent), robot_(robot), animation_(animation), area_(startArea) {
    setObjectName(QStringLiteral("Floor"));
    setMinimumSize(240, 240);
    blink_.start();
}

// One scale for both axes, the smaller fit, with the area centred along the other axis; y is
// flipped so floor y points up. Example: a 240 x 240 widget and the start area (-10, -10, 50, 50)
// give scale 4.8, dx 48 and dy 192, so floor (-10, 40) lands on pixel (0, 0) and (40, -10) on
// (240, 240).
QTransform FloorView::floorToWidget() const {
    const double scale = std::min(width() / area_.width(), height() / area_.height());
    const double dx = (width() - area_.width() * scale) / 2 - area_.left() * scale;
    const double dy = (height() - area_.height() * scale) / 2 + area_.bottom() * scale;
    return QTransform(scale, 0, 0, -scale, dx, dy);
}

// The area only ever grows, by a 10 cm margin around the point; only resetArea shrinks it again.
void FloorView::include(const QPointF& p) {
    // Room for the robot's body around the point, and a little more.
    const double room = robotRadiusCm + 4;
    area_ = area_.united(QRectF(p.x() - room, p.y() - room, 2 * room, 2 * room));
}

// Only the whole segments the animation has finished and the pose it shows now are taken, so the
// view follows the animation rather than the robot's final state.
void FloorView::refresh() {
    const QRectF shown = trailBounds(robot_.trail(), animation_.shownTrail().wholeSegments);
    if (!shown.isNull()) {
        include(shown.topLeft());
        include(shown.bottomRight());
    }
    const RobotPose pose = animation_.shownState().pose;
    include(QPointF(pose.x, pose.y));
    update();
}

void FloorView::resetArea() {
    area_ = startArea;
    update();
}

// Painting order: the grid in widget pixels, then the trail under the floor transform, then the
// robot on top of both.
void FloorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform toWidget = floorToWidget();
    paintGrid(painter, toWidget);

    const RobotAnimation::ShownTrail trail = animation_.shownTrail();
    painter.save();
    painter.setTransform(toWidget);
    QPen pen(Qt::black, 2);
    // A cosmetic pen keeps the trail 2 pixels wide whatever the scale; otherwise the width would
    // be 2 cm on the floor.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    drawTrail(painter, robot_.trail(), trail.wholeSegments);
    for (const QLineF& line : trail.partial)
        painter.drawLine(line);
    painter.restore();

    paintRobot(painter, toWidget);
}

// Works out the visible floor rectangle through the inverse transform and maps each line back, so
// grid lines stay 1 pixel wide. Starting at ceil(left / step) * step puts the lines on multiples
// of the step: a left edge of -13.2 with a 10 cm step gives a first line at -10.
void FloorView::paintGrid(QPainter& painter, const QTransform& toWidget) const {
    const QRectF visible = toWidget.inverted().mapRect(QRectF(rect()));
    // With no rotation in the transform, m11 is the number of pixels per centimetre.
    const double scale = toWidget.m11();
    const auto lines = [&](double step, const QColor& colour) {
        painter.setPen(QPen(colour, 1));
        for (double x = std::ceil(visible.left() / step) * step; x <= visible.right(); x += step)
            painter.drawLine(toWidget.map(QLineF(x, visible.top(), x, visible.bottom())));
        for (double y = std::ceil(visible.top() / step) * step; y <= visible.bottom(); y += step)
            painter.drawLine(toWidget.map(QLineF(visible.left(), y, visible.right(), y)));
    };
    // 1 cm lines only from 8 pixels per centimetre up; below that they would crowd together.
    if (scale >= 8)
        lines(1, QColor(242, 242, 242));
    lines(gridCm, QColor(215, 215, 215));
    // The axes through the origin, where every drawing starts.
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawLine(toWidget.map(QLineF(visible.left(), 0, visible.right(), 0)));
    painter.drawLine(toWidget.map(QLineF(0, visible.top(), 0, visible.bottom())));
    painter.setPen(QColor(120, 120, 120));
    painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("Carreaux de %1 cm").arg(gridCm));
}

// Paints in widget pixels around the mapped centre; the body radius follows the scale but never
// goes below minRobotRadiusPx.
void FloorView::paintRobot(QPainter& painter, const QTransform& toWidget) const {
    const RobotState state = animation_.shownState();
    const QPointF centre = toWidget.map(QPointF(state.pose.x, state.pose.y));
    const double r = std::max(robotRadiusCm * toWidget.m11(), minRobotRadiusPx);
    // Directions on the screen, y downwards.
    const auto towards = [&](double degrees, double distance) {
        const double a = degrees * M_PI / 180;
        // Screen y points down, so the sine is negated: angles then turn anticlockwise on screen
        // as the heading does on the floor.
        return centre + QPointF(std::cos(a), -std::sin(a)) * distance;
    };
    const double h = state.pose.heading;

    painter.setPen(QPen(QColor(30, 70, 130), 1.5));
    painter.setBrush(QColor(120, 170, 230, 150));
    painter.drawEllipse(centre, r, r);
    painter.setBrush(QColor(30, 70, 130));
    // The arrow has its tip at the heading and its back corners at 140 degrees either side.
    painter.drawPolygon(
        QPolygonF{towards(h, r * 0.95), towards(h + 140, r * 0.5), towards(h - 140, r * 0.5)});

    // The pen at the centre: filled when it is down.
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(state.penDown ? QBrush(Qt::black) : QBrush(Qt::white));
    painter.drawEllipse(centre, r * 0.16, r * 0.16);

    // Counts 300 ms halves since the view was made: even halves are lit, so at 650 ms (half 2) a
    // blinking lamp shows lit.
    const bool blinkOn = (blink_.elapsed() / blinkMs) % 2 == 0;
    const auto lampColour = [&](Lamp lamp) {
        const QColor lit(255, 205, 0), off(150, 150, 150);
        if (lamp == Lamp::On || (lamp == Lamp::Blinking && blinkOn))
            return lit;
        return off;
    };
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(lampColour(state.left));
    // Left lamp at heading + 40 degrees, since a left turn adds to the heading; the right lamp
    // mirrors it.
    painter.drawEllipse(towards(h + 40, r * 0.72), r * 0.2, r * 0.2);
    painter.setBrush(lampColour(state.right));
    painter.drawEllipse(towards(h - 40, r * 0.72), r * 0.2, r * 0.2);

    const RobotAction* current = animation_.current();
    // The note shows only while the action being played is a sound card.
    if (current && current->kind == RobotAction::Kind::Sound) {
        QFont font = painter.font();
        font.setPixelSize(static_cast<int>(std::max(r, 16.0)));
        painter.setFont(font);
        painter.setPen(QColor(160, 30, 120));
        painter.drawText(QRectF(centre + QPointF(r, -2 * r), QSizeF(2 * r, 2 * r)), Qt::AlignCenter,
                         QStringLiteral("♪"));
    }
}

VirtualRobotWindow::VirtualRobotWindow(VirtualRobotPort& port, QWidget* parent)
    : QWidget(parent, Qt::Window), port_(port), animation_(port.robot()) {
    setObjectName(QStringLiteral("Virtual_Ruvo"));
    setWindowTitle(QStringLiteral("Ruvo virtuel"));
    // Left open, it does not keep the program running once the console is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // It only shows: the keyboard stays with the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    floor_ = new FloorView(port_.robot(), animation_, this);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("Robot_State"));

    calibrationError_ = new QCheckBox(QStringLiteral("Avec l'erreur de calibration"), this);
    calibrationError_->setObjectName(QStringLiteral("Calibration_Error"));
    calibrationError_->setToolTip(
        tr("Move and turn by the steps the calibration measured (target and result of the settings "
           "file) instead of the nominal steps, as a robot that is not calibrated would."));
    // The box starts from the robot's current mode; its toggle changes the mode for the cards that
    // follow.
    calibrationError_->setChecked(port_.robot().steps() == VirtualRobot::Steps::CalibrationError);
    connect(calibrationError_, &QCheckBox::toggled, this, [this](bool checked) {
        port_.robot().setSteps(checked ? VirtualRobot::Steps::CalibrationError
                                       : VirtualRobot::Steps::Nominal);
    });

    realPace_ = new QCheckBox(QStringLiteral("Au rythme réel"), this);
    realPace_->setObjectName(QStringLiteral("Real_Pace"));
    realPace_->setToolTip(
        tr("Play the programs the robot runs (EXECUTE, a procedure) at its real pace, "
           "each card over its running time from the settings file, instead of %1 ms "
           "a card.")
            .arg(RobotAnimation::programPaceMs));
    connect(realPace_, &QCheckBox::toggled, this, [this](bool checked) {
        animation_.setPace(checked ? RobotAnimation::Pace::Real : RobotAnimation::Pace::Quick);
    });

    auto* clear = new QPushButton(QStringLiteral("Effacer"), this);
    clear->setObjectName(QStringLiteral("Clear_Floor"));
    clear->setToolTip(tr("Clear the floor: the trail and the log go, and the robot "
                         "stands at the origin facing right. What it has learnt "
                         "stays."));
    connect(clear, &QPushButton::clicked, this, &VirtualRobotWindow::clearFloor);

    memory_ = new QPlainTextEdit(this);
    memory_->setObjectName(QStringLiteral("Learnt"));
    memory_->setReadOnly(true);

    log_ = new QListWidget(this);
    log_->setObjectName(QStringLiteral("Event_Log"));

    auto* side = new QVBoxLayout;
    side->addWidget(state_);
    side->addWidget(calibrationError_);
    side->addWidget(realPace_);
    side->addWidget(clear);
    side->addWidget(new QLabel(QStringLiteral("Ce que le Ruvo a appris :"), this));
    side->addWidget(memory_, 1);
    side->addWidget(new QLabel(QStringLiteral("Ce que le Ruvo a fait :"), this));
    side->addWidget(log_, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(floor_, 3);
    layout->addLayout(side, 2);
    resize(980, 600);

    frames_.setInterval(frameMs);
    connect(&frames_, &QTimer::timeout, this, &VirtualRobotWindow::frame);
    // A new transmission undoes the user's close, so the window may show again.
    connect(&port_, &VirtualRobotPort::opened, this, [this] {
        closedByUser_ = false;
        appear();
    });
    connect(&port_, &VirtualRobotPort::received, this, &VirtualRobotWindow::bytesArrived);

    showState();
    showMemory();
}

// Stays hidden once the user closed it. The placement function is asked at most once, on the first
// showing; an invalid rectangle leaves the position to the window system.
void VirtualRobotWindow::appear() {
    if (isVisible() || closedByUser_)
        return;
    if (!placed_ && placement_) {
        placed_ = true;
        const QRect where = placement_(size());
        if (where.isValid())
            setGeometry(where);
    }
    show();
}

void VirtualRobotWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Set after the base handling; only the port's opened signal clears it.
    closedByUser_ = true;
}

// The memory text is refreshed on every arrival because the robot learns as bytes are received,
// ahead of the animation.
void VirtualRobotWindow::bytesArrived() {
    appear();
    showMemory();
    startFrames();
}

void VirtualRobotWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Frames run only while shown, so showing again resumes them if something is left to play or
    // blink.
    if (animation_.isRunning() || blinking(animation_.shownState()))
        startFrames();
}

void VirtualRobotWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    frames_.stop();
}

// A hidden window starts no frames; showEvent starts them later. The clock and the played time are
// reset together so the first frame measures from the start.
void VirtualRobotWindow::startFrames() {
    if (frames_.isActive() || !isVisible())
        return;
    sinceFrame_.start();
    playedNs_ = 0;
    frames_.start();
}

void VirtualRobotWindow::frame() {
    // Whole milliseconds are played and the rest kept for the next frame: dropping the fraction
    // of every frame would leave the animation behind the clock, half a millisecond a frame.
    const qint64 ms = (sinceFrame_.nsecsElapsed() - playedNs_) / 1000000;
    playedNs_ += ms * 1000000;
    advance(ms);
}

// The animation moves first, because the log, the label and the floor all read what it shows now.
void VirtualRobotWindow::advance(std::int64_t ms) {
    animation_.advance(ms);
    logShownActions();
    showState();
    floor_->refresh();
    // Blinking lamps need frames of their own.
    if (!animation_.isRunning() && !blinking(animation_.shownState()))
        frames_.stop();
}

void VirtualRobotWindow::logShownActions() {
    const std::vector<RobotAction>& actions = port_.robot().actions();
    // An action enters the log when it starts.
    const int started = std::min(static_cast<int>(actions.size()),
                                 animation_.completed() + (animation_.isRunning() ? 1 : 0));
    if (logged_ >= started)
        return;
    for (; logged_ < started; ++logged_) {
        const RobotAction& action = actions[logged_];
        // Two spaces of indent for each level of call depth.
        log_->addItem(QString(2 * action.depth, u' ') + action.text);
    }
    // Only the latest logLines lines are kept; logged_ still counts every action logged, not the
    // lines in the list.
    while (log_->count() > logLines)
        delete log_->takeItem(0);
    log_->scrollToBottom();
}

// The robot, animation, log and area are reset together; logged_ goes back to 0 because the
// robot's action list starts again from index 0. What the robot learnt stays, so the memory text
// is left as it is.
void VirtualRobotWindow::clearFloor() {
    port_.robot().clearFloor();
    animation_.reset();
    logged_ = 0;
    log_->clear();
    floor_->resetArea();
    showState();
}

// Shows the animated state, not the robot's final one, so the label matches the drawing; numbers
// have one decimal in the window's locale.
void VirtualRobotWindow::showState() {
    const RobotState state = animation_.shownState();
    const QLocale l = locale();
    state_->setText(
        QStringLiteral("x = %1 cm   y = %2 cm   cap = %3°\n%4")
            .arg(formatNumber(state.pose.x, l, 1), formatNumber(state.pose.y, l, 1),
                 formatNumber(state.pose.heading, l, 1),
                 state.penDown ? QStringLiteral("crayon baissé") : QStringLiteral("crayon levé")));
}

void VirtualRobotWindow::showMemory() {
    memory_->setPlainText(port_.robot().memoryDescription().join(u'\n'));
}
