// From an SVG drawing to the robot's pen trail: the drawing is converted, sent as the console
// sends it and carried out by the virtual robot, and what the pen drew is held against what the
// drawing plans.

#include "card_names.h"
#include "com.h"
#include "process.h"
#include "pty.h"
#include "recording_prompts.h"
#include "robot_animation.h"
#include "robot_test_support.h"
#include "shared_drawings.h"
#include "test_printers.h"
#include "transmission_plans.h"
#include "transmission_watch.h"
#include "virtual_port.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString house = QStringLiteral(RUVO_ROBOT_TEST_DATA "/house.svg");
const PortChoice virtualPort{"virtuel", "1200,N,8,2"};

class NoWaiter : public Waiter {
public:
    void wait(int, std::function<void()> done) override { done(); }
};

// What the pen drew for one drawn segment of the list: the lines of its move cards, one after
// the other.
struct DrawnSegment {
    const LineClass* line = nullptr;
    QPointF start;
    QPointF end;
};

double distance(const QPointF& a, const QPointF& b) {
    return QLineF(a, b).length();
}

// Shares the trail out among the drawn segments: each move card of a drawn segment draws one
// line, joined to the one before. Pen-up moves draw nothing.
std::vector<DrawnSegment> drawnSegments(const std::vector<TrailSegment>& trail,
                                        const LineList& lines) {
    std::vector<DrawnSegment> drawn;
    std::size_t next = 0;
    for (const LineRef& line : lines) {
        if (line->ignored || !line->drawing)
            continue;
        qsizetype moves = 0;
        for (const CardRef& card : line->command_card_list)
            moves += card->isTranslation ? 1 : 0;
        if (moves == 0)
            continue;
        if (next + moves > trail.size()) {
            ADD_FAILURE() << "the trail has fewer lines than the drawing's move cards";
            return drawn;
        }
        DrawnSegment segment{line.get(), trail[next].from, trail[next + moves - 1].to};
        for (std::size_t i = next + 1; i < next + moves; ++i)
            EXPECT_EQ(trail[i].from, trail[i - 1].to) << "a drawn segment is broken";
        drawn.push_back(segment);
        next += moves;
    }
    EXPECT_EQ(next, trail.size()) << "the pen drew more than the drawing";
    return drawn;
}

// A drawn segment lies within tolerance of its planned one when it ends within tolerance of the
// planned end, and starts within tolerance of the planned start or exactly where the robot
// stood after the segment before (a gap of half a centimetre is bridged from there, and that
// segment's own end was held to its plan).
bool liesWithin(const DrawnSegment& d, double tolerance) {
    const LineClass& l = *d.line;
    const bool startOk = distance(d.start, {l.x1, l.y1}) <= tolerance ||
                         distance(d.start, {l.x1Real, l.y1Real}) <= 1e-6;
    return startOk && distance(d.end, {l.x2, l.y2}) <= tolerance;
}

// Holds every drawn segment to its plan within 1 cm; at the conversion's own steps the robot
// also drives exactly where the conversion foresaw.
void expectDrawnAsPlanned(const VirtualRobot& robot, const LineList& lines) {
    const std::vector<DrawnSegment> drawn = drawnSegments(robot.trail(), lines);
    EXPECT_FALSE(drawn.empty());
    for (const DrawnSegment& d : drawn) {
        const LineClass& l = *d.line;
        EXPECT_TRUE(liesWithin(d, 1.0))
            << "planned (" << l.x1 << ", " << l.y1 << ") - (" << l.x2 << ", " << l.y2
            << "), drawn (" << d.start.x() << ", " << d.start.y() << ") - (" << d.end.x() << ", "
            << d.end.y() << ")";
        EXPECT_NEAR(d.start.x(), l.x1Real, 1e-6);
        EXPECT_NEAR(d.start.y(), l.y1Real, 1e-6);
        EXPECT_NEAR(d.end.x(), l.x2Real, 1e-6);
        EXPECT_NEAR(d.end.y(), l.y2Real, 1e-6);
    }
}

class EndToEnd : public ::testing::Test {
protected:
    // The catalogue the drawing is converted with: the nominal steps, or the corrected ones.
    cardListClass catalogue(bool corrections) {
        cardListClass cards(settings.path(), settings.folder(), [=] { return corrections; });
        EXPECT_TRUE(cards.isValid()) << cards.error().toStdString();
        return cards;
    }

    ImageConversion convert(const QString& path, const cardListClass& cards) {
        Result<ImageConversion> c = processImage(path, "30", QLocale::c(), cards.listByName());
        EXPECT_TRUE(worked(c));
        return c ? std::move(c).value() : ImageConversion();
    }

    // Sends the converted drawing and EXECUTE to the virtual robot on the port "virtuel", with
    // no pauses.
    void sendToVirtualRobot(const ImageConversion& drawing, VirtualRobotPort& port) {
        NoWaiter waiter;
        Com com(nominal, prompts, waiter, withVirtualPort(port));
        TransmissionWatch sent(com);
        ASSERT_TRUE(sent(com.sendDrawing(cardsToSend(drawing.lineList),
                                         static_cast<std::int16_t>(drawing.cardCount), virtualPort,
                                         display)));
        EXPECT_TRUE(port.robot().trail().empty()); // learnt, not yet carried out
        ASSERT_TRUE(sent(com.sendCard(nominal.listByName().find("EXECUTE"))));
        EXPECT_EQ(prompts.errors, QStringList());
    }

    // The house converted with the catalogue and carried out by a robot whose moves are 7 %
    // short and whose turns 5.6 % short, as its calibration shows.
    ImageConversion runWithCalibrationError(const cardListClass& convertedWith,
                                            VirtualRobotPort& port) {
        for (const QString& name : QStringList{"AV_1", "AV_10", "AV_20"}) {
            settings.set("target", name, "100");
            settings.set("result", name, "93");
            settings.set("target", QString(name).replace("AV_", "RE_"), "-100");
            settings.set("result", QString(name).replace("AV_", "RE_"), "-93");
        }
        for (const QString& name : QStringList{"1", "15", "30", "45", "60", "90", "120"}) {
            settings.set("target", "TG_" + name, "360");
            settings.set("result", "TG_" + name, "340");
            settings.set("target", "TD_" + name, "-360");
            settings.set("result", "TD_" + name, "-340");
        }
        EXPECT_TRUE(nominal.init());
        EXPECT_TRUE(corrected.init());
        port.robot().setSteps(VirtualRobot::Steps::CalibrationError);
        const ImageConversion drawing = convert(house, convertedWith);
        sendToVirtualRobot(drawing, port);
        return drawing;
    }

    TestSettings settings;
    cardListClass nominal = catalogue(false);
    cardListClass corrected = catalogue(true);
    RecordingPrompts prompts;
    TransmissionDisplay display;
};

} // namespace

TEST_F(EndToEnd, ADrawingSentOverASerialLineIsDrawnAsPlanned) {
    const ImageConversion drawing = convert(house, nominal);
    ASSERT_LT(drawing.cardCount, 50); // the transmission waits 100 ms a card
    const CardRef execute = nominal.listByName().find("EXECUTE");

    PseudoTerminal pty;
    TimerWaiter waiter;
    Com com(nominal, prompts, waiter);
    TransmissionWatch sent(com);
    const PortChoice choice{pty.slavePath(), "1200,N,8,2"};
    ASSERT_TRUE(
        sent(com.sendDrawing(cardsToSend(drawing.lineList),
                             static_cast<std::int16_t>(drawing.cardCount), choice, display)));
    ASSERT_TRUE(sent(com.sendCard(execute)));
    EXPECT_EQ(prompts.errors, QStringList());
    const std::size_t count = 3 + drawing.cardCount + 1 + 1;
    const std::vector<PseudoTerminal::Arrival> arrivals = pty.waitForBytes(count);
    ASSERT_EQ(arrivals.size(), count);

    VirtualRobot robot(nominal, VirtualRobot::Steps::Nominal, QLocale::c());
    for (const PseudoTerminal::Arrival& a : arrivals) {
        robot.receive(a.byte, static_cast<std::int64_t>(millisecondsBetween(arrivals.front(), a)));
        EXPECT_TRUE(robot.trail().empty() || a.byte == execute->code);
    }
    EXPECT_FALSE(robot.isLearning());
    EXPECT_FALSE(robot.state().penDown); // the drawing ends with the pen lifted
    expectDrawnAsPlanned(robot, drawing.lineList);
    // The bytes came 100 ms apart, and the robot knows when.
    EXPECT_GE(robot.actions().back().time, 100 * static_cast<std::int64_t>(count - 2));
}

TEST_F(EndToEnd, RealDrawingsAreDrawnAsPlanned) {
    const QString folder = sharedDrawingsFolder() + "/strict";
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no drawings in " << folder.toStdString();
    for (const char* name : {"lucide_house.svg", "feather_compass.svg", "kanjivg_ryu.svg"}) {
        SCOPED_TRACE(name);
        const ImageConversion drawing = convert(folder + u'/' + name, nominal);
        VirtualRobotPort port(nominal);
        sendToVirtualRobot(drawing, port);
        expectDrawnAsPlanned(port.robot(), drawing.lineList);
    }
}

// The virtual robot played at the real pace (each card of the learned program over its running
// time) takes what the estimate says to carry a real drawing out, within 2 %.
TEST_F(EndToEnd, TheRobotTakesTheEstimatedTimeForARealDrawing) {
    const QString folder = sharedDrawingsFolder() + "/strict";
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no drawings in " << folder.toStdString();
    for (const QString& name : allCardNames()) {
        const CardRef card = nominal.listByName().find(name);
        const int ms = card->isTranslation ? 120 * std::abs(static_cast<int>(card->value))
                       : card->isRotation  ? 8 * std::abs(static_cast<int>(card->value))
                                           : 250;
        settings.set("runningTime", name, QString::number(ms));
    }
    ASSERT_TRUE(nominal.init());
    const ImageConversion drawing = convert(folder + "/kanjivg_ryu.svg", nominal);
    const auto plan = drawingPlan(cardsToSend(drawing.lineList),
                                  static_cast<std::int16_t>(drawing.cardCount), nominal);
    ASSERT_TRUE(worked(plan));
    const qint64 estimate = estimateOf(*plan).robotMs;

    VirtualRobotPort port(nominal);
    sendToVirtualRobot(drawing, port);
    RobotAnimation played(port.robot());
    played.setPace(RobotAnimation::Pace::Real);
    const std::int64_t run = played.totalMs();
    ASSERT_GT(estimate, 0);
    EXPECT_NEAR(static_cast<double>(run), static_cast<double>(estimate), 0.02 * estimate);
}

TEST_F(EndToEnd, CalibrationErrorDistortsADrawingConvertedWithoutCorrections) {
    VirtualRobotPort port(nominal);
    const ImageConversion drawing = runWithCalibrationError(nominal, port);
    const std::vector<DrawnSegment> drawn = drawnSegments(port.robot().trail(), drawing.lineList);
    ASSERT_FALSE(drawn.empty());
    const auto missed = std::count_if(drawn.begin(), drawn.end(),
                                      [](const DrawnSegment& d) { return !liesWithin(d, 1.0); });
    EXPECT_GT(missed, 0);
    // The walls of 20 cm come out 1.4 cm short.
    EXPECT_NEAR(distance(drawn.front().start, drawn.front().end), 18.6, 1e-9);
}

TEST_F(EndToEnd, CorrectionsMakeTheDrawingComeOutRightDespiteTheCalibrationError) {
    VirtualRobotPort port(nominal);
    const ImageConversion drawing = runWithCalibrationError(corrected, port);
    expectDrawnAsPlanned(port.robot(), drawing.lineList);
}
