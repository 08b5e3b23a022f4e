/*
 * Decides how long each recorded robot action takes on screen and moves a playback cursor through
 * them. durationOf is the single timing rule, and advance, fraction, shownState and shownTrail all
 * read completed_ and progress_ against it. Because of this, the pose and trail shown mid-action
 * follow the same fraction of the same duration.
 */
#include "robot_animation.h"

#include <algorithm>
#include <cmath>

std::int64_t RobotAnimation::durationOf(int index) const {
    const std::vector<RobotAction>& actions = robot_.actions();
    const RobotAction& action = actions.at(index);
    // What changes only the memory or the log is shown at once.
    if (action.kind == RobotAction::Kind::Memory || action.kind == RobotAction::Kind::Event)
        return 0;
    const int runningTime = action.card ? action.card->runningTime : 0;
    // In Quick pace, a program card takes programPaceMs even when its running time is 0.
    if (action.depth > 0 && pace_ == Pace::Quick)
        return programPaceMs;
    if (runningTime <= 0)
        return 0;
    if (action.depth > 0)
        return runningTime;
    // Actions of a program run (depth above 0) are skipped when looking for the next top-level
    // action. Example: a card of 800 ms whose next top-level action came 300 ms later shows for
    // 300 ms; with none after it, it shows for 800 ms.
    std::int64_t duration = std::max(runningTime, 0);
    // A later byte cuts the card short, as it would interrupt the robot.
    const auto next = std::find_if(actions.begin() + index + 1, actions.end(),
                                   [&](const RobotAction& a) { return a.depth == 0; });
    if (next != actions.end())
        duration = std::min(duration, std::max<std::int64_t>(next->time - action.time, 0));
    return duration;
}

std::int64_t RobotAnimation::totalMs() const {
    std::int64_t total = 0;
    for (int i = 0; i < actionCount(); ++i)
        total += durationOf(i);
    return total;
}

void RobotAnimation::advance(std::int64_t elapsedMs) {
    std::int64_t left = std::max<std::int64_t>(elapsedMs, 0);
    while (completed_ < actionCount()) {
        // Durations are recomputed at each step, so a change of pace applies to the action under
        // way.
        const std::int64_t remaining = durationOf(completed_) - progress_;
        // Example: with durations 0, 300 and 150 ms and 400 ms elapsed, the first action completes
        // at no cost, the second uses 300 ms, and 100 ms goes into the third.
        if (left < remaining) {
            progress_ += left;
            return;
        }
        // remaining is negative when a pace change shortened the action below its progress; the
        // action then completes without using time.
        left -= std::max<std::int64_t>(remaining, 0);
        ++completed_;
        progress_ = 0;
    }
}

void RobotAnimation::finish() {
    completed_ = actionCount();
    progress_ = 0;
}

void RobotAnimation::reset() {
    completed_ = 0;
    progress_ = 0;
}

double RobotAnimation::fraction() const {
    if (!isRunning())
        return 0;
    const std::int64_t duration = durationOf(completed_);
    // An action of zero length reads as 0, so it shows its starting pose.
    return duration > 0 ? std::clamp(static_cast<double>(progress_) / duration, 0.0, 1.0) : 0;
}

const RobotAction* RobotAnimation::current() const {
    return isRunning() ? &robot_.actions().at(completed_) : nullptr;
}

RobotState RobotAnimation::shownState() const {
    const RobotAction* action = current();
    // Once everything is shown, the robot's own final state is displayed.
    if (!action)
        return robot_.state();
    RobotState state = action->before;
    state.pose = poseDuring(*action, fraction());
    return state;
}

RobotAnimation::ShownTrail RobotAnimation::shownTrail() const {
    const RobotAction* action = current();
    if (!action)
        return {static_cast<int>(robot_.trail().size()), {}};
    ShownTrail shown{action->firstSegment, {}};
    if (action->segmentCount == 0)
        return shown;
    // The segments of the action are equal parts of it (one for a move, the chords of an arc).
    const double f = fraction();
    // Example: an arc of 4 chords at fraction 0.6 gives 2.4, so two whole chords are shown plus a
    // line from the third chord's start to the current pose.
    const double done = f * action->segmentCount;
    const int whole = std::min(static_cast<int>(std::floor(done)), action->segmentCount);
    shown.wholeSegments += whole;
    if (whole < action->segmentCount) {
        const TrailSegment& segment = robot_.trail().at(action->firstSegment + whole);
        const RobotPose now = poseDuring(*action, f);
        // No partial line is added while the pose is still at the segment's start, which avoids a
        // zero-length line.
        if (segment.from != QPointF(now.x, now.y))
            shown.partial.emplace_back(segment.from, QPointF(now.x, now.y));
    }
    return shown;
}
