/*
 * Checks with GoogleTest that parseLineSettings reads "baud,parity,data bits,stop bits" text or
 * refuses it with a message that quotes the text, that parsePort accepts whole numbers from 1 to
 * 256, device names and the virtual robot, and that TimerWaiter calls back no earlier than asked,
 * before wait returns for 0 or less, and not at all once cancelled. The tests share no state, and
 * each case runs under SCOPED_TRACE so that a failure names its text.
 */
#include "serial_line.h"
#include "waiter.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Parity = LineSettings::Parity;
using StopBits = LineSettings::StopBits;

// Spaces around the fields and a lower-case parity letter are accepted, as the third and fourth
// cases show.
TEST(LineSettings, ReadsTheFourFields) {
    const struct {
        const char* text;
        int baud;
        Parity parity;
        int dataBits;
        StopBits stopBits;
    } cases[] = {
        {"1200,N,8,2", 1200, Parity::None, 8, StopBits::Two},
        {"1200,E,7,1", 1200, Parity::Even, 7, StopBits::One},
        {" 9600 , o , 5 , 1.5 ", 9600, Parity::Odd, 5, StopBits::OneAndHalf},
        {"115200,n,6,1", 115200, Parity::None, 6, StopBits::One},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto s = parseLineSettings(c.text);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->baudRate, c.baud);
        EXPECT_EQ(s->parity, c.parity);
        EXPECT_EQ(s->dataBits, c.dataBits);
        EXPECT_EQ(s->stopBits, c.stopBits);
        // The settings keep the text exactly as given, spaces and case included, not a rebuilt
        // form.
        EXPECT_EQ(s->text, c.text);
    }
}

// Where a reason is shortened, such as "the baud rate" for a value beyond int range, only its
// start is checked, so the message may go on past it.
TEST(LineSettings, RefusesAnythingElseNamingTheText) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "such as \"1200,N,8,2\""},
        {"1200,N,8", "such as \"1200,N,8,2\""},
        {"1200,N,8,1,5", "such as \"1200,N,8,2\""},
        {"0,N,8,2", "the baud rate \"0\" is not a positive whole number"},
        {"-1200,N,8,2", "the baud rate \"-1200\""},
        {"12a0,N,8,2", "the baud rate \"12a0\""},
        {"1200.5,N,8,2", "the baud rate \"1200.5\""},
        {"99999999999,N,8,2", "the baud rate"},
        {"1200,X,8,2", "the parity \"X\" is none of N, E and O"},
        {"1200,,8,2", "the parity \"\""},
        {"1200,N,4,2", "the data bits \"4\" are not 5, 6, 7 or 8"},
        {"1200,N,9,2", "the data bits \"9\""},
        {"1200,N,8,3", "the stop bits \"3\" are not 1, 1.5 or 2"},
        {"1200,N,8,1.0", "the stop bits \"1.0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<LineSettings> settings = parseLineSettings(c.text);
        EXPECT_FALSE(settings.ok());
        const QString& error = settings.error();
        // Every refusal starts with the same sentence quoting the whole text; only the reason
        // after it differs.
        EXPECT_TRUE(error.startsWith(
            QStringLiteral("The line settings \"%1\" are not valid: ").arg(c.text)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

// A number maps to the ttyS device one below it ("3" gives /dev/ttyS2), "3.0" and "+2" are taken
// as whole numbers, a bare name gets /dev/ in front, and "virtuel" in any case is trimmed and
// lower-cased and has no device.
TEST(Port, IsANumberADeviceNameOrTheVirtualRobot) {
    const struct {
        const char* text;
        const char* port;
        const char* device;
    } cases[] = {
        {"1", "1", "/dev/ttyS0"},
        {" 3 ", "3", "/dev/ttyS2"},
        {"3.0", "3", "/dev/ttyS2"},
        {"+2", "2", "/dev/ttyS1"},
        {"ttyUSB0", "ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyACM0", "/dev/ttyACM0", "/dev/ttyACM0"},
        {"COM7", "COM7", "/dev/COM7"},
        // The virtual robot's port is no device.
        {"virtuel", "virtuel", "virtuel"},
        {" Virtuel ", "virtuel", "virtuel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto port = parsePort(c.text);
        ASSERT_TRUE(port);
        EXPECT_EQ(*port, c.port);
#ifdef Q_OS_LINUX
        EXPECT_EQ(portDeviceName(*port), c.device);
#endif
    }
}

// A decimal comma, an exponent, 0 and 257 all fall outside "whole number from 1 to 256"; blank
// text has its own message.
TEST(Port, NumbersMustBeWholeAndPositive) {
    for (const char* text : {"2.5", "2,5", "0", "-1", "257", "1e3"}) {
        SCOPED_TRACE(text);
        const Result<QString> port = parsePort(text);
        EXPECT_FALSE(port.ok());
        EXPECT_EQ(port.error(),
                  QStringLiteral("The port number \"%1\" is not a whole number from 1 to 256.")
                      .arg(text));
    }
    const Result<QString> none = parsePort("  ");
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.error(), "No serial port is given.");
}

TEST(TimerWaiter, NeverEndsEarlyAndCanBeCancelled) {
    using namespace std::chrono;
    TimerWaiter waiter;
    for (const int ms : {1, 7, 150}) {
        SCOPED_TRACE(ms);
        bool done = false;
        const auto start = steady_clock::now();
        waiter.wait(ms, [&] { done = true; });
        EXPECT_FALSE(done);
        // WaitForMoreEvents blocks until an event arrives, so this loop sleeps rather than spins
        // until the timer fires.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto elapsed = steady_clock::now() - start;
        EXPECT_GE(elapsed, milliseconds(ms));
        // The 250 ms upper bound is only slack for a loaded machine; the lower bound is the real
        // check.
        EXPECT_LT(elapsed, milliseconds(ms + 250));
    }
    int ended = 0;
    waiter.wait(0, [&] { ++ended; });
    waiter.wait(-1, [&] { ++ended; });
    // Both callbacks ran before wait returned, since no event loop has run since those calls.
    EXPECT_EQ(ended, 2);

    bool cancelled = true;
    waiter.wait(20, [&] { cancelled = false; });
    waiter.cancel();
    // Runs the event loop for three times the 20 ms wait, so a timer that cancel left alive would
    // have fired by now.
    QTest::qWait(60);
    EXPECT_TRUE(cancelled);
}

} // namespace
