/*
 * Checks how RobotAnimation replays what the virtual robot received. A card lasts its configured
 * running time unless the next byte arrives sooner, and arcs are shown chord by chord. A program
 * run after EXECUTE goes either at programPaceMs a card or, at the real pace, at the cards'
 * running times. The animation watches the same robot that the tests feed.
 */
#include "robot_animation.h"
#include "robot_test_support.h"

#include <gtest/gtest.h>

namespace {

class RobotAnimationTest : public ::testing::Test {
protected:
    // The settings are written before init() so that the catalogue picks these running times up.
    RobotAnimationTest() {
        settings.set("runningTime", "AV_10", "1000");
        settings.set("runningTime", "ARC_AVG_10", "1800");
        EXPECT_TRUE(cards.init());
    }
    void receive(const char* name, std::int64_t time) {
        robot.receive(static_cast<std::uint8_t>(TestSettings::codeOf(name)), time);
    }

    TestSettings settings;
    cardListClass cards{settings.path(), settings.folder()};
    VirtualRobot robot{cards, VirtualRobot::Steps::Nominal, QLocale::c()};
    RobotAnimation animation{robot};
};

} // namespace

TEST_F(RobotAnimationTest, ACardTakesItsRunningTimeUnlessTheNextByteComesFirst) {
    receive("B_C", 0);
    receive("AV_10", 0);
    animation.advance(250); // B_C has running time 0: the move is a quarter done
    EXPECT_EQ(animation.completed(), 1);
    EXPECT_DOUBLE_EQ(animation.fraction(), 0.25);
    EXPECT_DOUBLE_EQ(animation.shownState().pose.x, 2.5);
    RobotAnimation::ShownTrail trail = animation.shownTrail();
    EXPECT_EQ(trail.wholeSegments, 0);
    EXPECT_EQ(trail.partial, (std::vector<QLineF>{{0, 0, 2.5, 0}}));

    // The next byte, 400 ms after the move's, cuts it to 400 ms.
    receive("AV_10", 400);
    // 250 of those 400 ms have passed, so 250 / 400 = 0.625, and 150 more finish the move.
    EXPECT_DOUBLE_EQ(animation.fraction(), 0.625);
    animation.advance(150);
    EXPECT_EQ(animation.completed(), 2);
    animation.advance(1000);
    EXPECT_FALSE(animation.isRunning());
    EXPECT_DOUBLE_EQ(animation.shownState().pose.x, 20);
    EXPECT_EQ(animation.shownTrail().wholeSegments, 2);
    EXPECT_TRUE(animation.shownTrail().partial.empty());

    // Time spent with nothing to show is not carried over to the next card.
    animation.advance(5000);
    receive("AV_10", 9000);
    animation.advance(500);
    // The idle 5000 ms leaves nothing in hand: 500 ms into AV_10's 1000 ms puts the pose at 20 + 5
    // = 25.
    EXPECT_DOUBLE_EQ(animation.shownState().pose.x, 25);
}

TEST_F(RobotAnimationTest, ArcsAreShownChordByChord) {
    receive("B_C", 0);
    receive("ARC_AVG_10", 0);
    animation.advance(900);
    const RobotAnimation::ShownTrail trail = animation.shownTrail();
    const RobotAction& arc = robot.actions().back();
    // At 900 of 1800 ms, half the chords are whole; an odd count leaves the middle chord partly
    // drawn.
    EXPECT_EQ(trail.wholeSegments, arc.firstSegment + arc.segmentCount / 2);
    ASSERT_EQ(trail.partial.size(), arc.segmentCount % 2 ? 1u : 0u);
    const RobotPose half = animation.shownState().pose;
    // Half of a quarter circle of radius 10 about (0, 10): the heading is 45 degrees and the robot
    // is still 10 from the centre.
    EXPECT_NEAR(half.heading, 45, 1e-9);
    EXPECT_NEAR(QLineF(QPointF(0, 10), QPointF(half.x, half.y)).length(), 10, 1e-9);
}

TEST_F(RobotAnimationTest, AProgramRunGoesAtAFixedPace) {
    receive("APPRENDS", 0);
    receive("AV_10", 100);
    receive("TG_90", 200);
    receive("EXECUTE", 300);
    animation.advance(0);
    EXPECT_EQ(animation.completed(), 4); // everything up to EXECUTE takes no time
    animation.advance(RobotAnimation::programPaceMs * 3 / 2);
    EXPECT_EQ(animation.completed(), 5);
    // Half a pace into TG_90, the second program card, so half of its 90-degree turn.
    EXPECT_DOUBLE_EQ(animation.fraction(), 0.5);
    EXPECT_NEAR(animation.shownState().pose.heading, 45, 1e-9);

    animation.finish();
    EXPECT_FALSE(animation.isRunning());
    EXPECT_NEAR(animation.shownState().pose.heading, 90, 1e-9);
    robot.clearFloor();
    // The floor is cleared before reset(), so the animation restarts with no trail to show.
    animation.reset();
    EXPECT_FALSE(animation.isRunning());
    EXPECT_EQ(animation.shownTrail().wholeSegments, 0);
}

// At the real pace a program run takes the cards' running times, as the robot does: AV_10 1 s,
// TG_90 nothing (its running time is 0).
TEST_F(RobotAnimationTest, AtTheRealPaceAProgramRunTakesTheRunningTimes) {
    receive("APPRENDS", 0);
    receive("AV_10", 100);
    receive("TG_90", 200);
    receive("EXECUTE", 300);
    EXPECT_EQ(animation.totalMs(), 2 * RobotAnimation::programPaceMs);
    animation.setPace(RobotAnimation::Pace::Real);
    EXPECT_EQ(animation.totalMs(), 1000);
    animation.advance(500);
    EXPECT_EQ(animation.completed(), 4);
    // This is 500 of AV_10's 1000 ms, so completed stays at 4 and the robot is half of 10 cm along
    // x.
    EXPECT_DOUBLE_EQ(animation.fraction(), 0.5);
    EXPECT_NEAR(animation.shownState().pose.x, 5, 1e-9);
    animation.advance(500);
    EXPECT_FALSE(animation.isRunning());
    EXPECT_NEAR(animation.shownState().pose.heading, 90, 1e-9);
}
