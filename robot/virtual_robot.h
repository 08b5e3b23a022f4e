#pragma once

#include "card.h"
#include "card_list.h"
#include "card_table.h"
#include "programming_keys.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

// Where the robot stands on the floor: centimetres, and its heading in degrees measured from +x
// towards +y (a left turn adds to it), kept in (-180, 180].
struct RobotPose {
    double x = 0;
    double y = 0;
    double heading = 0;
};

enum class Lamp { Off, On, Blinking };

// Everything that shows on the robot itself.
struct RobotState {
    RobotPose pose;
    bool penDown = false;
    Lamp left = Lamp::Off;
    Lamp right = Lamp::Off;
};

// A line the pen drew, with the action that drew it.
struct TrailSegment {
    QPointF from;
    QPointF to;
    int action = 0;
};

// One thing the robot did (or noted) on receiving a byte: a move, a turn, an arc, a pen, light or
// sound card, a change of its memory, or a card it only shows.
struct RobotAction {
    enum class Kind { Move, Turn, Arc, Pen, Lights, Sound, Memory, Event };

    Kind kind = Kind::Event;
    CardRef card;          // null for a byte that is no card's code
    int byte = 0;          // the byte received
    std::int64_t time = 0; // arrival of that byte, in ms
    // 0 for a card carried out as it arrived; 1 for a card of the program run by EXECUTE or of
    // a procedure called from outside a program; one more for every nested procedure call.
    int depth = 0;
    // Move: the distance driven (negative backwards); Turn: the angle (negative to the right);
    // Arc: the radius (negative for an arc to the right).
    double amount = 0;
    RobotState before;
    RobotState after;
    int firstSegment = 0; // the pen trail it drew: trail()[firstSegment, firstSegment + count)
    int segmentCount = 0;
    QString text; // what the event log says
};

// Where the robot stands part-way through an action (fraction from 0 to 1).
RobotPose poseDuring(const RobotAction& action, double fraction);

// The robot as it receives the bytes of its serial line. Each byte is decoded with the card codes
// of the catalogue and carried out at once: the robot moves and turns by its cards' steps, draws
// with its pen down, switches its lights, records programs and runs them. What it does is kept
// as a list of actions with the trail the pen leaves, for a window to animate at its own pace.
class VirtualRobot {
public:
    // How far a card takes the robot.
    enum class Steps {
        Nominal,          // each card's value
        CalibrationError, // what the calibration measured: value scaled by result / target
    };

    // The deepest a procedure may call procedures; deeper calls are not carried out.
    static constexpr int maxCallDepth = 16;
    // The most cards one EXECUTE or procedure card may carry out (procedures that call
    // themselves more than once would otherwise run for ever).
    static constexpr int maxCardsPerRun = 100000;

    // cards: the catalogue whose codes decode the bytes (it may be rebuilt meanwhile). locale:
    // the numbers of the event texts.
    explicit VirtualRobot(const cardListClass& cards, Steps steps = Steps::Nominal,
                          const QLocale& locale = QLocale::system());

    Steps steps() const { return steps_; }
    // Applies to the cards that follow.
    void setSteps(Steps steps) { steps_ = steps; }

    // The step a movement card makes in the current mode (cm or degrees, signed).
    double stepOf(const CardClass& card) const;

    // One byte of the line, arrived at time (ms, any monotonic clock).
    void receive(std::uint8_t byte, std::int64_t time);

    // Clears the floor: the trail and the actions are dropped and the robot stands at the
    // origin facing +x again. The pen, the lights and what the robot has learnt stay.
    void clearFloor();

    const RobotState& state() const { return state_; }
    const std::vector<TrailSegment>& trail() const { return trail_; }
    const std::vector<RobotAction>& actions() const { return actions_; }

    // The robot's memory: the program being or last recorded, and the stored procedures
    // (key 1 to 36).
    bool isLearning() const { return keys_.learning(); }
    const QList<CardRef>& program() const { return program_; }
    const std::map<int, QList<CardRef>>& procedures() const { return procedures_; }
    // What the robot has learnt, as the window states it, one line each.
    QStringList memoryDescription() const;

private:
    struct Received {
        CardRef card;
        int byte = 0;
        std::int64_t time = 0;
    };

    void receiveCard(const Received& in);
    // Carries a card out, as received or from a run program; info is its entry in the card
    // table.
    void perform(const CardRef& card, const CardInfo& info, const Received& in, int depth);
    // EXECUTE and its variants: runs the recorded program; text tells what the log says.
    void executeProgram(const Received& in, const QString& text);
    // Runs the cards of a program or a procedure at the given depth.
    void run(const QList<CardRef>& cards, const Received& in, int depth);
    void callProcedure(int number, const CardRef& card, const Received& in, int depth);
    RobotAction& note(RobotAction::Kind kind, const CardRef& card, const Received& in, int depth,
                      const QString& text);
    void drive(RobotAction& action, double distance);
    void driveArc(RobotAction& action, double radius);
    void turn(RobotAction& action, double angle);
    QString number(double value) const;

    const cardListClass& cards_;
    Steps steps_;
    QLocale locale_;
    RobotState state_;
    std::vector<TrailSegment> trail_;
    std::vector<RobotAction> actions_;

    ProgrammingKeys keys_;
    QList<CardRef> program_;
    std::map<int, QList<CardRef>> procedures_;
    int runBudget_ = 0; // cards the current run may still carry out; -1 once it was stopped
};
