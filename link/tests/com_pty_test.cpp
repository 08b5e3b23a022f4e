// The transmissions on a real serial line: a pseudo-terminal whose other end records every byte
// with its arrival time.

#include "com.h"
#include "lateness_probe.h"
#include "line.h"
#include "link_fakes.h"
#include "pty.h"
#include "test_printers.h"
#include "test_settings.h"
#include "timed_line.h"
#include "transmission_watch.h"

#include <QSerialPort>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <numeric>

namespace {

using namespace std::chrono;
using Clock = PseudoTerminal::Clock;

double msSince(Clock::time_point from, Clock::time_point to) {
    return duration<double, std::milli>(to - from).count();
}

// The transmissions' pacing, read where it is made: each write is timed as the link hands it to
// the line and as the line takes it, and the waits between are exact lower bounds; their upper
// bounds allow what the event loop showed itself to be late by during the test. On the other end
// of the line a byte is stamped when the reader wakes, never before it came, so there only the
// sums of the pauses bound the arrivals from below.
class ComOnPty : public ::testing::Test {
protected:
    void setRunningTimes(std::initializer_list<std::pair<const char*, int>> times) {
        for (const auto& [name, ms] : times)
            settings.set("runningTime", name, QString::number(ms));
        ASSERT_TRUE(cards.init()) << cards.error().toStdString();
    }

    CardRef card(const char* name) const { return cards.listByName().find(name); }
    QByteArray codes(std::initializer_list<const char*> names) const {
        QByteArray bytes;
        for (const char* name : names)
            bytes.append(static_cast<char>(card(name)->code));
        return bytes;
    }

    // Checks the bytes of the transmission that started at start and the pauses before each of
    // them: the link waited each pause exactly, late only as the event loop was, and every byte
    // arrived no earlier than the pauses before it add up to.
    void expectPaced(Clock::time_point start, const QByteArray& expected,
                     const std::vector<int>& pausesMs) {
        const auto arrivals = pty.waitForBytes(expected.size());
        ASSERT_EQ(pty.bytes(), expected);
        ASSERT_EQ(pausesMs.size() + 1, arrivals.size());
        ASSERT_EQ(timed.writes.size(), arrivals.size());
        int total = 0;
        for (std::size_t k = 0; k < pausesMs.size(); ++k) {
            SCOPED_TRACE("pause " + std::to_string(k + 1));
            total += pausesMs[k];
            EXPECT_GE(msSince(start, arrivals[k + 1].time), total);
            const double waited = msBetween(timed.writes[k].taken, timed.writes[k + 1].handedOver);
            EXPECT_GE(waited, pausesMs[k]);
            EXPECT_LE(waited, pausesMs[k] + probe.allowanceMs());
        }
    }

    // How long a transmission of these pauses may take from its call to its end: each pause
    // late by what the event loop showed, and once more for the end.
    double mostTime(int pausesMs, std::size_t pauses) const {
        return pausesMs + static_cast<double>(pauses + 1) * probe.allowanceMs();
    }

    // The state after every transmission, successful or not.
    void expectPutBack() {
        EXPECT_EQ(pty.slaveOpenCount(), 0);
        EXPECT_FALSE(com.isBusy());
        const QStringList windows = log.only({"enable", "disable"});
        EXPECT_TRUE(windows.isEmpty() || windows.last() == "enable");
        EXPECT_EQ(log.only({"show", "hide"}).count("show"), log.only({"hide"}).count());
    }

    TestSettings settings;
    cardListClass cards{settings.path(), QStringLiteral("/opt/ruvo")};
    PseudoTerminal pty;
    EventLog log;
    LoggingPrompts prompts{log, Com::executeMessage, Com::procedureMessage};
    LoggingDisplay display{log};
    TimerWaiter waiter;
    TimedLines timed;
    LatenessProbe probe;
    Com com{cards, prompts, waiter, timed.factory()};
    TransmissionWatch sent{com};
    PortChoice choice{pty.slavePath(), QStringLiteral("1200,N,8,2")};
};

TEST_F(ComOnPty, SingleCardWaitsItsRunningTimeAndClosesThePort) {
    settings.set("code", "AV_10", "200");
    setRunningTimes({{"AV_10", 300}});
    com.setDisplay(&display);
    ASSERT_TRUE(com.usePort(choice));
    int openDuringWait = -1;
    log.onEvent = [&](const QString& e) {
        if (e == "disable")
            QTimer::singleShot(100, [&] { openDuringWait = pty.slaveOpenCount(); });
    };

    const auto start = Clock::now();
    EXPECT_TRUE(sent(com.sendCard(card("AV_10"))));
    const double took = msSince(start, Clock::now());
    EXPECT_EQ(pty.waitForBytes(1).size(), 1u);
    EXPECT_EQ(pty.bytes(), QByteArray(1, char(200)));
    EXPECT_GE(took, 300);
    EXPECT_LE(took, mostTime(300, 1));
    EXPECT_EQ(openDuringWait, 1);
    EXPECT_EQ(log.events, QStringList({"disable", "enable"}));
    expectPutBack();

    // A card with running time 0 goes out and the port closes at once.
    pty.clear();
    const auto again = Clock::now();
    EXPECT_TRUE(sent(com.sendCard(card("B_C"))));
    EXPECT_LE(msSince(again, Clock::now()), mostTime(0, 0));
    EXPECT_EQ(pty.waitForBytes(1).size(), 1u);
    EXPECT_EQ(pty.bytes(), codes({"B_C"}));
    expectPutBack();
}

TEST_F(ComOnPty, SingleCardsFollowTheChoiceAsItIsAtEachCard) {
    PseudoTerminal other;
    PortChoice fields{QStringLiteral("/dev/ruvo-no-such-port"), QStringLiteral("1200,N,8,2")};
    com.followPortChoice(&fields);
    EXPECT_FALSE(sent(com.sendCard(card("AV_10"))));
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_TRUE(log.events[0].startsWith("error The serial port /dev/ruvo-no-such-port"));

    fields.number = pty.slavePath();
    EXPECT_TRUE(sent(com.sendCard(card("AV_10"))));
    EXPECT_EQ(pty.waitForBytes(1).size(), 1u);
    fields = {other.slavePath(), QStringLiteral("1200,N,8,1")};
    EXPECT_TRUE(sent(com.sendCard(card("TD_90"))));
    EXPECT_EQ(other.waitForBytes(1).size(), 1u);
    EXPECT_EQ(com.port(), other.slavePath());
    EXPECT_EQ(com.lineSettings().text, "1200,N,8,1");

    // Settings that are not valid are reported, and nothing goes out.
    fields.settings = QStringLiteral("1200,N,8");
    log.events.clear();
    EXPECT_FALSE(sent(com.sendCard(card("B_C"))));
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_TRUE(log.events[0].startsWith("error The line settings \"1200,N,8\" are not valid"));
    EXPECT_EQ(pty.bytes(), codes({"AV_10"}));
    EXPECT_EQ(other.bytes(), codes({"TD_90"}));
    expectPutBack();
    EXPECT_EQ(other.slaveOpenCount(), 0);
}

TEST_F(ComOnPty, ProgramIsPacedByTheBatchPauseAndTheRunningTimes) {
    setRunningTimes({{"AV_10", 300}, {"TD_90", 200}, {"AV_1", -1}});
    const auto start = Clock::now();
    EXPECT_TRUE(sent(com.sendProgram({"AV_10", "TD_90", "AV_1", "B_C"}, choice, display)));
    const double took = msSince(start, Clock::now());
    expectPaced(start, codes({"AV_10", "TD_90", "AV_1", "B_C"}), {400, 300, 100});
    EXPECT_GE(took, 900);
    EXPECT_LE(took, mostTime(900, 3));
    EXPECT_EQ(log.only({"select"}).last(), "select 3");
    expectPutBack();
}

TEST_F(ComOnPty, DrawingSendsItsOpeningEveryKeptCardAndItsClosing) {
    setRunningTimes({{"OUBLIE", 200}, {"APPRENDS", 100}, {"AV_10", 1000}});
    // The drawing's own cards are not waited for, whatever their running time.
    LineList lines;
    for (const auto& [ignored, names] : {std::pair{false, QStringList{"TG_90", "B_C", "AV_10"}},
                                         {true, {"TD_15"}},
                                         {false, {"AV_10"}}}) {
        auto line = std::make_shared<LineClass>();
        line->ignored = ignored;
        for (const QString& name : names)
            line->command_card_list.append(cards.listByName().find(name));
        lines.push_back(line);
    }
    const QList<CardRef> drawingCards = cardsToSend(lines);
    const auto start = Clock::now();
    EXPECT_TRUE(sent(com.sendDrawing(drawingCards, 4, choice, display)));
    expectPaced(start,
                codes({"OUBLIE", "APPRENDS", "L_C", "TG_90", "B_C", "AV_10", "AV_10", "L_C"}),
                {300, 200, 100, 100, 100, 100, 100});
    EXPECT_EQ(log.only({"text"}).last(), "text Envoi commande 4/4 : Texte AV_10");
    expectPutBack();
}

TEST_F(ComOnPty, CalibrationTestPausesHalfASecondTwice) {
    const auto start = Clock::now();
    EXPECT_TRUE(
        sent(com.sendCalibrationTest(card("TG_90"), 90, {pty.slavePath(), "9600,N,8,1"}, display)));
    expectPaced(start,
                codes({"OUBLIE", "APPRENDS", "B_C", "RE_10", "TG_90", "AV_20", "L_C", "EXECUTE"}),
                {600, 600, 100, 100, 100, 100, 100});
    expectPutBack();
}

// The time left is shown at the start and at each card, and counts down every second in
// between, during the waits as well.
TEST_F(ComOnPty, TheTimeLeftCountsDownDuringTheWaits) {
    setRunningTimes({{"AV_10", 2500}});
    struct TimeLeft : TransmissionDisplay {
        std::vector<qint64> shown;
        void setTimeLeft(qint64 ms) override { shown.push_back(ms); }
    } timeLeft;
    EXPECT_TRUE(sent(com.sendProgram({"AV_10"}, choice, timeLeft)));
    ASSERT_GE(timeLeft.shown.size(), 3u);
    EXPECT_EQ(timeLeft.shown[0], 2600);
    EXPECT_EQ(timeLeft.shown[1], 2600);
    for (std::size_t i = 2; i < timeLeft.shown.size(); ++i) {
        EXPECT_LT(timeLeft.shown[i], timeLeft.shown[i - 1]);
        EXPECT_GE(timeLeft.shown[i], 0);
    }
}

// A stop asked while a card goes out (at the first, a middle and the last card): that card goes
// out, then OUBLIE since the robot is learning, and the port closes with the windows enabled.
TEST_F(ComOnPty, AStopEndsAfterTheCardInFlight) {
    QList<CardRef> drawingCards;
    for (const char* name : {"TG_90", "AV_10", "B_C"})
        drawingCards.append(card(name));
    const auto program = [&] {
        return com.sendProgram({"APPRENDS", "AV_10", "TD_90", "B_C"}, choice, display);
    };
    const auto drawing = [&] {
        return com.sendDrawing(drawingCards, 3, choice, display);
    };
    const struct {
        const char* what;
        std::function<bool()> send;
        QString stopAt; // the progress text shown before the card in flight
        std::initializer_list<const char*> bytes;
        int cardsSent;
        int cardCount;
    } cases[] = {
        {"program, first card", program, "Sending command 1/4", {"APPRENDS", "OUBLIE"}, 1, 4},
        {"program, middle", program, "Sending command 2/4", {"APPRENDS", "AV_10", "OUBLIE"}, 2, 4},
        {"program, last card",
         program,
         "Sending command 4/4",
         {"APPRENDS", "AV_10", "TD_90", "B_C", "OUBLIE"},
         4,
         4},
        {"drawing, first card",
         drawing,
         "Envoi commande 1/3",
         {"OUBLIE", "APPRENDS", "L_C", "TG_90", "OUBLIE"},
         4,
         7},
        {"drawing, last card",
         drawing,
         "Envoi commande 3/3",
         {"OUBLIE", "APPRENDS", "L_C", "TG_90", "AV_10", "B_C", "OUBLIE"},
         6,
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pty.clear();
        log.events.clear();
        log.onEvent = [&](const QString& e) {
            if (e.startsWith("text " + c.stopAt))
                com.stop();
        };
        EXPECT_FALSE(sent(c.send()));
        const TransmissionOutcome& outcome = sent.last();
        EXPECT_EQ(outcome.status, TransmissionOutcome::Status::Stopped);
        EXPECT_EQ(outcome.cardsSent, c.cardsSent);
        EXPECT_EQ(outcome.cardCount, c.cardCount);
        EXPECT_TRUE(outcome.robotForgot);
        QByteArray expected;
        for (const char* name : c.bytes)
            expected.append(static_cast<char>(card(name)->code));
        pty.waitForBytes(expected.size());
        EXPECT_EQ(pty.bytes(), expected);
        EXPECT_EQ(stoppedMessage(outcome),
                  QStringLiteral("The transmission was stopped: %1 of %2 cards went out. The "
                                 "Ruvo was learning: OUBLIE was sent after the last card, so that "
                                 "it keeps nothing of the half program.")
                      .arg(c.cardsSent)
                      .arg(c.cardCount));
        expectPutBack();
    }

    // Outside learning nothing is added, and the message says only the count.
    pty.clear();
    log.onEvent = [&](const QString& e) {
        if (e.startsWith("text Sending command 1/2"))
            com.stop();
    };
    EXPECT_FALSE(sent(com.sendProgram({"AV_10", "TD_90"}, choice, display)));
    pty.waitForBytes(1);
    EXPECT_EQ(pty.bytes(), codes({"AV_10"}));
    EXPECT_FALSE(sent.last().robotForgot);
    EXPECT_EQ(stoppedMessage(sent.last()), "The transmission was stopped: 1 of 2 cards went out.");
    expectPutBack();
}

TEST_F(ComOnPty, FailuresAreReportedWithThePortAndNothingIsSent) {
    const QString missing = QStringLiteral("/dev/ruvo-no-such-port");
    const struct {
        QStringList program;
        PortChoice choice;
        QString message;
    } cases[] = {
        {{"AV_10"},
         {missing, "1200,N,8,2"},
         "The serial port /dev/ruvo-no-such-port cannot be opened: No such file or directory."},
        {{"AV_10"},
         {"256", "1200,N,8,2"},
         "The serial port /dev/ttyS255 cannot be opened: No such file or directory."},
        {{"AV_10"},
         {"/dev/null", "1200,N,8,2"},
         "The serial port /dev/null cannot be opened: it is not a serial device."},
        // A pseudo-terminal takes neither parity nor 7 data bits.
        {{"AV_10"},
         {pty.slavePath(), "1200,E,7,2"},
         QStringLiteral("The serial port %1 cannot be set to \"1200,E,7,2\": ")
             .arg(pty.slavePath())},
        {{"AV_10"}, {pty.slavePath(), "1200,N,8"}, "The line settings \"1200,N,8\" are not valid"},
        // Qt would quietly give one stop bit for one and a half.
        {{"AV_10"},
         {pty.slavePath(), "1200,N,8,1.5"},
         QStringLiteral("The serial port %1 cannot be set to \"1200,N,8,1.5\": the stop bits "
                        "\"1.5\" (the last field of the line settings) are not available")
             .arg(pty.slavePath())},
        {{"AV_10", "AV_99"}, choice, "Entry 2 of the program: \"AV_99\" is not a card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        log.events.clear();
        EXPECT_FALSE(sent(com.sendProgram(c.program, c.choice, display)));
        ASSERT_FALSE(log.events.isEmpty());
        EXPECT_TRUE(log.events.last().startsWith("error " + c.message))
            << log.events.last().toStdString();
        expectPutBack();
    }
    EXPECT_TRUE(pty.bytes().isEmpty());
}

TEST_F(ComOnPty, APortInUseIsReported) {
    QSerialPort other;
    other.setPortName(pty.slavePath());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_TRUE(com.usePort(choice));
    EXPECT_FALSE(sent(com.sendCard(card("AV_10"))));
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_TRUE(log.events[0].startsWith(
        QStringLiteral("error The serial port %1 cannot be opened: ").arg(pty.slavePath())));
    other.close();
    expectPutBack();
}

TEST_F(ComOnPty, ALineThatDiesStopsTheTransmission) {
    log.onEvent = [&](const QString& e) {
        if (e.startsWith("text Sending command 2/3"))
            pty.hangUp();
    };
    EXPECT_FALSE(sent(com.sendProgram({"AV_10", "TD_90", "B_C"}, choice, display)));
    EXPECT_EQ(pty.bytes(), codes({"AV_10"}));
    // At once and with the system's reason: the port reports a line that has gone (EIO) as it
    // reports one that only takes no more for now (EAGAIN), which would wait for the watchdog.
    EXPECT_EQ(log.events.last(),
              QStringLiteral("error The serial port %1 cannot be written to: %2.")
                  .arg(pty.slavePath(), QString::fromLocal8Bit(std::strerror(EIO))));
    EXPECT_EQ(log.only({"select", "hide", "enable"}),
              QStringList({"select 0", "select 1", "hide", "enable"}));
    expectPutBack();
}

// A line that stops taking bytes (its output held, as by XOFF) is given 5 seconds: resumed
// within them, the transmission goes on; held for good, it ends with the watchdog's message, the
// port closed and the display put back, and the card that did not go out never goes later.
TEST_F(ComOnPty, ALineThatStallsIsGivenFiveSeconds) {
    const QStringList program = {"AV_10", "TD_90", "B_C"};
    QTimer resume;
    resume.setSingleShot(true);
    Clock::time_point resumed;
    QObject::connect(&resume, &QTimer::timeout, [&] {
        resumed = Clock::now();
        pty.resumeOutput();
    });
    log.onEvent = [&](const QString& e) {
        if (e.startsWith("text Sending command 2/3")) {
            pty.stopOutput();
            resume.start(1000);
        }
    };
    EXPECT_TRUE(sent(com.sendProgram(program, choice, display)));
    const auto arrivals = pty.waitForBytes(3);
    ASSERT_EQ(pty.bytes(), codes({"AV_10", "TD_90", "B_C"}));
    // Held, the card went out only once the line was resumed.
    EXPECT_GE(msSince(resumed, arrivals[1].time), 0);
    expectPutBack();

    pty.clear();
    log.events.clear();
    log.onEvent = [&](const QString& e) {
        if (e.startsWith("text Sending command 2/3"))
            pty.stopOutput();
    };
    const auto start = Clock::now();
    EXPECT_FALSE(sent(com.sendProgram(program, choice, display)));
    const double took = msSince(start, Clock::now());
    pty.resumeOutput();
    // The first card's pause, then the watchdog: a coarse timer, within 5 % of its 5 s.
    EXPECT_GE(took, 100 + 4750);
    EXPECT_LE(took, mostTime(100 + 5250, 2));
    EXPECT_EQ(log.events.last(), QStringLiteral("error The serial port %1 cannot be written to: it "
                                                "has taken no byte for 5 seconds.")
                                     .arg(pty.slavePath()));
    EXPECT_EQ(log.only({"select", "hide", "enable"}),
              QStringList({"select 0", "select 1", "hide", "enable"}));
    expectPutBack();

    log.onEvent = nullptr;
    EXPECT_TRUE(sent(com.sendProgram({"L_C"}, choice, display)));
    pty.waitForBytes(2);
    EXPECT_EQ(pty.bytes(), codes({"AV_10", "L_C"}));
}

} // namespace
