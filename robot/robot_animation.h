#pragma once

#include "virtual_robot.h"

#include <QLineF>

#include <cstdint>
#include <vector>

// A window's view of what the robot did, played back at the pace the bytes came: a card is
// animated over its running time, cut short when the next byte arrives; the cards of a program
// run (EXECUTE, a procedure) follow one another at a quick fixed pace, or each over its running
// time as the robot takes it; what changes only the robot's memory or the log takes no time. The
// robot itself has already done everything; this only says how much of it is shown.
class RobotAnimation {
public:
    // The time each card of a program run takes on the screen.
    static constexpr int programPaceMs = 150;

    // How a program run is played.
    enum class Pace {
        Quick, // programPaceMs a card
        Real   // each card over its running time (none when it is 0 or below)
    };

    explicit RobotAnimation(const VirtualRobot& robot) : robot_(robot) {}

    Pace pace() const { return pace_; }
    void setPace(Pace pace) { pace_ = pace; }
    // The time the playback of everything takes from the first action.
    std::int64_t totalMs() const;

    // Moves the view on by elapsed milliseconds. Time left over once everything is shown is
    // dropped: the next card starts when it arrives.
    void advance(std::int64_t elapsedMs);
    // Shows everything at once.
    void finish();
    // Starts again from the first action (after the floor was cleared).
    void reset();

    bool isRunning() const { return completed_ < actionCount(); }
    // Actions shown whole; the one after them is under way by fraction().
    int completed() const { return completed_; }
    double fraction() const;

    // The robot as shown.
    RobotState shownState() const;
    // The action under way, or null when everything is shown.
    const RobotAction* current() const;

    // The pen trail as shown: the first wholeSegments of the robot's trail, then the lines of
    // the action under way so far.
    struct ShownTrail {
        int wholeSegments = 0;
        std::vector<QLineF> partial;
    };
    ShownTrail shownTrail() const;

private:
    int actionCount() const { return static_cast<int>(robot_.actions().size()); }
    std::int64_t durationOf(int index) const;

    const VirtualRobot& robot_;
    Pace pace_ = Pace::Quick;
    int completed_ = 0;
    std::int64_t progress_ = 0; // ms into the action under way
};
