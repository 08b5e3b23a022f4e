/*
 * Checks that Com, built with withVirtualPort, delivers transmissions on the port named virtuel to
 * the virtual robot. Any other port name goes through the factory passed alongside, which here
 * records the name in otherPorts and then makes a real serial line. NoWaiter calls back at once,
 * so nothing waits.
 */
#include "com.h"
#include "recording_prompts.h"
#include "robot_test_support.h"
#include "transmission_watch.h"
#include "virtual_port.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class NoWaiter : public Waiter {
public:
    void wait(int, std::function<void()> done) override { done(); }
};

class VirtualPortTest : public ::testing::Test {
protected:
    VirtualPortTest() { EXPECT_TRUE(cards.init()); }

    TestSettings settings;
    cardListClass cards{settings.path(), settings.folder()};
    VirtualRobotPort port{cards};
    RecordingPrompts prompts;
    NoWaiter waiter;
    QStringList otherPorts;
    Com com{cards, prompts, waiter, withVirtualPort(port, [this](const QString& name) {
                otherPorts.append(name);
                return makeSerialLine(name);
            })};
    TransmissionWatch sent{com};
    TransmissionDisplay display;
};

} // namespace

TEST_F(VirtualPortTest, EveryTransmissionReachesTheVirtualRobot) {
    QSignalSpy opened(&port, &VirtualRobotPort::opened);
    QSignalSpy received(&port, &VirtualRobotPort::received);
    // Spaces and a capital around the name still select the virtual port.
    const PortChoice choice{" Virtuel ", "1200,N,8,2"};
    ASSERT_TRUE(sent(com.sendProgram({"APPRENDS", "B_C", "AV_10", "TG_90", "C_EST", "PROCEDURE_N1"},
                                     choice, display)));
    ASSERT_TRUE(
        sent(com.sendCalibrationTest(cards.listByName().find("AV_10"), 20, choice, display)));
    ASSERT_TRUE(sent(com.sendCard(cards.listByName().find("PROCEDURE_N1"))));
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(opened.count(), 3);
    // One received signal per byte: the six program cards, eleven bytes of the calibration test
    // and the single card.
    EXPECT_EQ(received.count(), 6 + 11 + 1);
    EXPECT_EQ(received.at(1).at(0).toInt(), 1); // the first new action of each byte

    // The calibration program drew its marks and two AV_10 after a centimetre; the procedure
    // then drew its 10 cm and turned.
    EXPECT_EQ(lines(port.robot().trail()),
              (std::vector<QLineF>{{0, 0, 1, 0}, {21, 0, 22, 0}, {22, 0, 32, 0}}));
    EXPECT_NEAR(port.robot().state().pose.heading, 90, 1e-9);
    // Procedure 1 holds the three cards B_C, AV_10 and TG_90 recorded between APPRENDS and C_EST.
    EXPECT_EQ(port.robot().procedures().at(1).size(), 3);
    EXPECT_TRUE(otherPorts.isEmpty());
}

TEST_F(VirtualPortTest, OtherPortsGoToTheRealLine) {
    ASSERT_TRUE(com.usePort({"/dev/null/no-such-port", "1200,N,8,2"}));
    // That path cannot be opened, so the send fails with one error prompt and the robot gets
    // nothing.
    EXPECT_FALSE(sent(com.sendCard(cards.listByName().find("AV_1"))));
    EXPECT_EQ(otherPorts, QStringList{"/dev/null/no-such-port"});
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(port.robot().actions().empty());
}
