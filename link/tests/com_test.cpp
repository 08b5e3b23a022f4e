// The link's transmissions on a fake line: what is sent, waited, shown and asked, in order.

#include "com.h"
#include "line.h"
#include "link_fakes.h"
#include "test_settings.h"
#include "transmission_watch.h"

#include <gtest/gtest.h>

namespace {

// Expands a compact script: NAME is a card sent in a batch (its byte, then the 100 ms pause),
// +N a wait of N ms, !TEXT a notice.
QStringList batch(const QString& script) {
    // Each token of the script adds one or two events. For example, "AV_10 +1500 !EXECUTE" gives
    // send AV_10, wait 100, wait 1500, notice EXECUTE.
    QStringList events;
    // Skipping empty parts means extra spaces in a script add no events.
    for (const QString& token : script.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'+')) {
            events << QStringLiteral("wait ") + token.mid(1);
        } else if (token.startsWith(u'!')) {
            events << QStringLiteral("notice ") + token.mid(1);
        } else {
            // A card token adds two events because every card of a batch is followed by the fixed
            // 100 ms pause. Its own running time, if waited, comes from a separate +N token.
            events << QStringLiteral("send ") + token << QStringLiteral("wait 100");
        }
    }
    return events;
}

class ComTest : public ::testing::Test {
protected:
    void SetUp() override {
        // AV_1 and AV_20 get negative running times so the tests can check that such times are
        // neither waited for nor counted in estimates.
        setRunningTimes({{"AV_10", 1500},
                         {"TD_90", 900},
                         {"C_EST", 300},
                         {"OUBLIE", 250},
                         {"APPRENDS", 200},
                         {"SUPPRIME", 400},
                         {"PROCEDURE_N1", 700},
                         {"PROCEDURE_N2", 800},
                         {"EXECUTE", 600},
                         {"AV_1", -1},
                         {"AV_20", -5}});
    }

    // The settings are written first and the catalogue is read again only after that, so new times
    // take effect. ASSERT_TRUE only leaves this helper, so a failed init fails the test but the
    // calling test body still runs on.
    void setRunningTimes(std::initializer_list<std::pair<const char*, int>> times) {
        for (const auto& [name, ms] : times)
            settings.set("runningTime", name, QString::number(ms));
        ASSERT_TRUE(cards.init()) << cards.error().toStdString();
    }

    // Looks the card up by name in the catalogue as it was last initialised.
    CardRef card(const char* name) const { return cards.listByName().find(name); }

    // Drops progress, port and window events so a case can be compared with a batch() script of
    // the traffic alone.
    QStringList sendsWaitsAndNotices() const { return log.only({"send", "wait", "notice"}); }

    // The cards that a drawing of hand-made segments, each with the cards named, sends.
    QList<CardRef> drawing(std::initializer_list<std::pair<bool, QStringList>> segments) const {
        // Each pair becomes one LineClass. cardsToSend then decides which of the listed cards go
        // out; ignored segments contribute none in the tests below.
        LineList lines;
        for (const auto& [ignored, names] : segments) {
            auto line = std::make_shared<LineClass>();
            line->ignored = ignored;
            for (const QString& name : names)
                line->command_card_list.append(cards.listByName().find(name));
            lines.push_back(line);
        }
        return cardsToSend(lines);
    }

    // Members are built in declaration order. The settings, catalogue, log and every fake
    // therefore exist before com takes references to them, and the watch is built after com.
    TestSettings settings;
    cardListClass cards{settings.path(), QStringLiteral("/opt/ruvo")};
    EventLog log;
    FakeLines lines{log};
    LoggingWaiter waiter{log};
    // The fake is given Com's own two waiting texts so those notices are logged as "notice
    // EXECUTE" and "notice PROCEDURE_Nx" rather than their full wording.
    LoggingPrompts prompts{log, Com::executeMessage, Com::procedureMessage};
    LoggingDisplay display{log};
    // The factory builds a new FakeLine each time com opens a port. All of them share the write
    // counter and failure settings of lines.
    Com com{cards, prompts, waiter, lines.factory()};
    // Each send call is passed through sent; its result is the transmission's success, and
    // sent.last() gives the outcome details.
    TransmissionWatch sent{com};
    // The default choice, port 1 at 1200,N,8,2, is used by the cases that are not about the port.
    PortChoice choice{QStringLiteral("1"), QStringLiteral("1200,N,8,2")};
};

TEST_F(ComTest, ProgramWaitsFollowTheProgrammingKeys) {
    // After APPRENDS the cards are recorded, not run, so only C_EST and the procedure naming that
    // follows it wait. EXECUTE and a procedure call outside naming give a notice instead of a
    // wait.
    const struct {
        QStringList program;
        QString expected;
    } cases[] = {
        {{"AV_10", "TD_90"}, "AV_10 +1500 TD_90 +900"},
        {{"APPRENDS", "AV_10", "TD_90", "C_EST", "PROCEDURE_N1"},
         "APPRENDS AV_10 TD_90 C_EST +300 PROCEDURE_N1 +700"},
        {{"PROCEDURE_N1"}, "PROCEDURE_N1 !PROCEDURE_Nx"},
        {{"SUPPRIME", "PROCEDURE_N2"}, "SUPPRIME +400 PROCEDURE_N2 +800"},
        {{"APPRENDS", "EXECUTE", "EXECUTE_P", "EXECUTE_M"},
         "APPRENDS EXECUTE !EXECUTE EXECUTE_P !EXECUTE EXECUTE_M !EXECUTE"},
        // Running time -1 (and anything below it) is not waited for.
        {{"AV_1", "AV_20"}, "AV_1 AV_20"},
        // Names in another case are cards all the same, but none of the programming keys.
        {{"apprends", "av_10", "procedure_n1", "execute"},
         "APPRENDS +200 AV_10 +1500 PROCEDURE_N1 +700 EXECUTE +600"},
        {{"APPRENDS", "PROCEDURE_N1", "OUBLIE", "PROCEDURE_N1"},
         "APPRENDS PROCEDURE_N1 OUBLIE +250 PROCEDURE_N1 !PROCEDURE_Nx"},
        // With both pending, a procedure card clears the deletion first, the next the naming.
        {{"SUPPRIME", "C_EST", "PROCEDURE_N1", "PROCEDURE_N2", "PROCEDURE_N1"},
         "SUPPRIME +400 C_EST +300 PROCEDURE_N1 +700 PROCEDURE_N2 +800 PROCEDURE_N1 "
         "!PROCEDURE_Nx"},
        // A pending deletion outlives learning; only a procedure card outside learning clears it.
        {{"SUPPRIME", "APPRENDS", "PROCEDURE_N1", "OUBLIE", "PROCEDURE_N2"},
         "SUPPRIME +400 APPRENDS PROCEDURE_N1 OUBLIE +250 PROCEDURE_N2 +800"},
        // The robot stops recording to run the program: what follows EXECUTE is carried out.
        {{"APPRENDS", "AV_10", "EXECUTE", "TD_90"}, "APPRENDS AV_10 EXECUTE !EXECUTE TD_90 +900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.join(u' ').toStdString());
        // com and the log live across the loop, so the log is cleared to compare only this case's
        // events.
        log.events.clear();
        EXPECT_TRUE(sent(com.sendProgram(c.program, choice, display)));
        EXPECT_EQ(sendsWaitsAndNotices(), batch(c.expected));
    }
}

TEST_F(ComTest, ProgramShowsItsProgressAndPutsTheDisplayBack) {
    // With AV_10's code changed, the fake logs the byte as the number 200. This shows the byte
    // sent comes from the settings, not from the card's name.
    settings.set("code", "AV_10", "200");
    ASSERT_TRUE(cards.init());
    EXPECT_TRUE(sent(com.sendProgram({"AV_10", "TD_90"}, {"3", "1200,N,8,1"}, display)));
    // Set-up order: the window is disabled and the progress (maximum 2, value 0) is shown before
    // the port opens. For each entry the list row is selected, the text is set and the value is
    // raised before the byte goes out. The line is drained before closing, and the window is
    // enabled again only at the very end.
    const QStringList expected = {"disable",
                                  "max 2",
                                  "value 0",
                                  "show",
                                  "open 3 1200,N,8,1",
                                  "select 0",
                                  "text Sending command 1/2 : Texte AV_10",
                                  "value 1",
                                  "send 200",
                                  "wait 100",
                                  "wait 1500",
                                  "select 1",
                                  "text Sending command 2/2 : Texte TD_90",
                                  "value 2",
                                  "send TD_90",
                                  "wait 100",
                                  "wait 900",
                                  "drain",
                                  "close",
                                  "hide",
                                  "enable"};
    EXPECT_EQ(log.events, expected);
    // A successful batch leaves its port and line settings as com's current choice, which later
    // single cards use.
    EXPECT_EQ(com.port(), "3");
    EXPECT_EQ(com.lineSettings().text, "1200,N,8,1");
}

TEST_F(ComTest, SingleCardsUseThePortOfTheLastBatch) {
    // With no display set, a single card logs no window or progress events.
    EXPECT_TRUE(sent(com.sendCard(card("AV_10"))));
    EXPECT_EQ(log.events,
              QStringList({"open 1 1200,N,8,2", "send AV_10", "wait 1500", "drain", "close"}));

    // The main window is disabled while a card goes out; a running time of 0 is not waited.
    com.setDisplay(&display);
    log.events.clear();
    // B_C has running time 0, so after its send the line is drained directly with no wait event,
    // not even the 100 ms batch pause.
    EXPECT_TRUE(sent(com.sendCard(card("B_C"))));
    EXPECT_EQ(log.events, QStringList({"disable", "open 1 1200,N,8,2", "send B_C", "drain", "close",
                                       "enable"}));

    // The padded port " 3 " is opened as "3", so spaces around the number are not part of the
    // port.
    EXPECT_TRUE(sent(com.sendProgram({"B_C"}, {" 3 ", "1200,E,7,1"}, display)));
    log.events.clear();
    EXPECT_TRUE(sent(com.sendCard(card("B_C"))));
    // The batch changed both the port and the line settings used by later single cards.
    EXPECT_EQ(log.only({"open"}), QStringList({"open 3 1200,E,7,1"}));
}

TEST_F(ComTest, SoundCheckRingsOnTheChosenPortWhichSingleCardsKeep) {
    setRunningTimes({{"SONNE", 700}});
    com.setDisplay(&display);
    // The sound check sends SONNE and waits its 700 ms running time, like a single card, on the
    // port given here.
    EXPECT_TRUE(sent(com.sendSoundCheck({"ttyUSB0", "1200,N,8,1"})));
    EXPECT_EQ(log.events, QStringList({"disable", "open ttyUSB0 1200,N,8,1", "send SONNE",
                                       "wait 700", "drain", "close", "enable"}));
    log.events.clear();
    EXPECT_TRUE(sent(com.sendCard(card("B_C"))));
    EXPECT_EQ(log.only({"open"}), QStringList({"open ttyUSB0 1200,N,8,1"}));

    // A wrong choice or a catalogue without SONNE: reported, nothing opened, the port kept.
    log.events.clear();
    // Nine data bits are refused; the error quotes the rejected settings text.
    EXPECT_FALSE(sent(com.sendSoundCheck({"ttyUSB1", "1200,N,9,1"})));
    // An empty code for SONNE makes the catalogue fail to initialise.
    settings.set("code", "SONNE", "");
    ASSERT_FALSE(cards.init());
    EXPECT_FALSE(sent(com.sendSoundCheck(choice)));
    // Neither failure reached the port, so neither left an open or send event.
    EXPECT_EQ(log.only({"open", "send"}), QStringList());
    // There are exactly two errors, one for each refused sound check.
    ASSERT_EQ(log.only({"error"}).size(), 2);
    EXPECT_TRUE(log.only({"error"})[0].contains("1200,N,9,1"));
    EXPECT_EQ(log.only({"error"})[1], "error " + cards.error());
    EXPECT_EQ(com.port(), "ttyUSB0");
}

TEST_F(ComTest, NothingIsSentWhenAProgramEntryOrThePortChoiceIsWrong) {
    const struct {
        QStringList program;
        PortChoice choice;
        QString message;
    } cases[] = {
        {{"AV_10", "AV_11"},
         choice,
         "Entry 2 of the program: \"AV_11\" is not a card of the catalogue."},
        {{"AV_10"},
         {"2.5", "1200,N,8,2"},
         "The port number \"2.5\" is not a whole number from 1 to 256."},
        {{"AV_10"}, {"", "1200,N,8,2"}, "No serial port is given."},
        {{"AV_10"},
         {"2", "1200,X,8,2"},
         "The line settings \"1200,X,8,2\" are not valid: the parity \"X\" is none of N, E and O."},
    };
    // A port is set first so each case can show that a refused program leaves it unchanged.
    ASSERT_TRUE(com.usePort({"4", "1200,N,8,1"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        log.events.clear();
        EXPECT_FALSE(sent(com.sendProgram(c.program, c.choice, display)));
        // The error is the only event: the window is not disabled and nothing is shown before the
        // check.
        EXPECT_EQ(log.events, QStringList({"error " + c.message}));
        EXPECT_FALSE(com.isBusy());
        EXPECT_EQ(com.port(), "4");
        EXPECT_EQ(com.lineSettings().text, "1200,N,8,1");
    }
}

// An open failure still undoes the display set-up (hide, then enable). The error comes last, after
// everything is back. No close is logged because the fake logs close only for a line that opened.
TEST_F(ComTest, PortFailuresAreReportedOnceEverythingIsPutBack) {
    lines.failOpen = "cannot open";
    EXPECT_FALSE(sent(com.sendProgram({"AV_10"}, choice, display)));
    EXPECT_EQ(log.events, QStringList({"disable", "max 1", "value 0", "show", "open 1 1200,N,8,2",
                                       "hide", "enable", "error cannot open"}));

    // A write that fails stops the transmission: nothing more goes out.
    lines.failOpen.clear();
    lines.writes = 0;
    // The count runs over all writes of all lines. Here write 1 is OUBLIE and write 2, APPRENDS,
    // fails, so no L_C or drawing card follows.
    lines.failWriteNumber = 2;
    log.events.clear();
    EXPECT_FALSE(sent(com.sendDrawing(drawing({{false, {"TG_90", "AV_10"}}}), 2, choice, display)));
    EXPECT_EQ(log.only({"send", "close", "hide", "enable", "error"}),
              QStringList({"send OUBLIE", "send APPRENDS", "close", "hide", "enable",
                           "error write failed"}));
    EXPECT_FALSE(com.isBusy());

    lines.writes = 0;
    // The very first write fails. The open line is closed without draining, and the error again
    // comes last.
    lines.failWriteNumber = 1;
    log.events.clear();
    com.setDisplay(&display);
    EXPECT_FALSE(sent(com.sendCard(card("AV_10"))));
    EXPECT_EQ(log.events, QStringList({"disable", "open 1 1200,N,8,2", "send AV_10", "close",
                                       "enable", "error write failed"}));
}

TEST_F(ComTest, ASecondTransmissionIsRefusedWhileOneRuns) {
    QList<bool> busy;
    // busyChanged is recorded to show that one transmission gives exactly one true and one false,
    // whatever happens inside it.
    QObject::connect(&com, &CardSender::busyChanged, [&](bool b) { busy.append(b); });
    QList<bool> refused;
    // The hook runs during the wait after AV_10, while the first program is still running. Each of
    // the four kinds of send is tried there, and every one must return false without adding sends.
    log.onEvent = [&](const QString& event) {
        if (event == "wait 1500") {
            refused << com.sendCard(card("B_C")) << com.sendProgram({"B_C"}, choice, display)
                    << com.sendDrawing({}, 0, choice, display)
                    << com.sendCalibrationTest(card("AV_10"), 10, choice, display);
        }
    };
    EXPECT_TRUE(sent(com.sendProgram({"AV_10", "TD_90"}, choice, display)));
    EXPECT_EQ(refused, QList<bool>({false, false, false, false}));
    EXPECT_EQ(log.only({"send"}), QStringList({"send AV_10", "send TD_90"}));
    EXPECT_EQ(busy, QList<bool>({true, false}));
}

TEST_F(ComTest, ProgramTakesItsEntriesAtTheStart) {
    QStringList program = {"AV_10", "TD_90"};
    // The caller's list is replaced once the first card has gone out. The expected sends show the
    // program was taken when the transmission started.
    log.onEvent = [&](const QString& event) {
        if (event == "send AV_10")
            program = {"B_C"};
    };
    EXPECT_TRUE(sent(com.sendProgram(program, choice, display)));
    EXPECT_EQ(log.only({"send"}), QStringList({"send AV_10", "send TD_90"}));
}

// A line and a waiter that answer at once: a long transmission runs in a loop, not on a stack
// that grows with every card.
TEST_F(ComTest, ALongProgramOnALineThatAnswersAtOnce) {
    const QStringList program(100000, QStringLiteral("B_C"));
    EXPECT_TRUE(sent(com.sendProgram(program, choice, display)));
    EXPECT_EQ(log.only({"send"}).size(), program.size());
    // The last event being enable shows the loop reached its clean-up after the final card.
    EXPECT_EQ(log.events.last(), "enable");
}

// Figures worked out by hand from the fixture's running times (AV_10 1500, TD_90 900, C_EST 300,
// OUBLIE 250, APPRENDS 200, PROCEDURE_N1 700, AV_1 -1, AV_20 -5, the others 0); the time to send
// is also what the transmission then waits.
TEST_F(ComTest, EstimatesAddUpThePlansWaitsAndTheRobotsRunningTimes) {
    // The plan functions return a wrapped result; value() takes the plan out so it can sit in the
    // case table.
    const auto plan = [](const auto& planned) {
        return planned.value();
    };
    const struct {
        const char* what;
        TransmissionPlan plan;
        std::function<bool()> send;
        TransmissionEstimate expected;
    } cases[] = {
        // Learned AV_10 and TD_90 (2400) named PROCEDURE_N1, run by EXECUTE and by a call;
        // C_EST and the naming wait their running times; AV_1's -1 counts for nothing.
        {"program",
         plan(programPlan({"APPRENDS", "AV_10", "TD_90", "C_EST", "PROCEDURE_N1", "EXECUTE",
                           "PROCEDURE_N1", "AV_1", "AV_10"},
                          cards)),
         [&] {
             return sent(com.sendProgram({"APPRENDS", "AV_10", "TD_90", "C_EST", "PROCEDURE_N1",
                                          "EXECUTE", "PROCEDURE_N1", "AV_1", "AV_10"},
                                         choice, display));
         },
         {9, 900 + 300 + 700 + 1500, 300 + 700 + 2400 + 2400 + 1500}},
        // Eight bytes; the robot, running the learned drawing, spends AV_10's 1500 (AV_20: -5).
        {"drawing",
         plan(drawingPlan(drawing({{false, {"TG_90", "AV_10", "B_C", "AV_20"}}}), 4, cards)),
         [&] {
             return sent(com.sendDrawing(drawing({{false, {"TG_90", "AV_10", "B_C", "AV_20"}}}), 4,
                                         choice, display));
         },
         {8, 800 + 250 + 200, 1500}},
        // Twelve bytes with two half-second pauses; EXECUTE runs three AV_10.
        {"calibration",
         plan(calibrationPlan(card("AV_10"), 30, cards)),
         [&] { return sent(com.sendCalibrationTest(card("AV_10"), 30, choice, display)); },
         {12, 1200 + 1000, 4500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The estimate comes from the plan alone, before anything is sent. The sent run afterwards
        // checks that the plan matches what really happens.
        const TransmissionEstimate e = estimateOf(c.plan);
        EXPECT_EQ(e.bytes, c.expected.bytes);
        EXPECT_EQ(e.sendMs, c.expected.sendMs);
        EXPECT_EQ(e.robotMs, c.expected.robotMs);
        log.events.clear();
        ASSERT_TRUE(c.send());
        qint64 waited = 0;
        // The trailing space in "wait " keeps other events out, and mid(5) leaves just the
        // milliseconds. The sum counts the 100 ms pauses together with the running times.
        for (const QString& w : log.only({"wait "}))
            waited += w.mid(5).toLongLong();
        EXPECT_EQ(waited, e.sendMs);
        EXPECT_EQ(log.only({"send "}).size(), e.bytes);
    }
}

// A stop while a notice waits for the user takes the notice away and ends the transmission:
// nothing more goes out, and OUBLIE only when the robot still records.
TEST_F(ComTest, AStopAtANoticeSendsNothingMore) {
    const struct {
        QStringList program;
        QString expected;
    } cases[] = {
        // EXECUTE ended the recording: the program the robot has learned and run stays.
        {{"APPRENDS", "AV_10", "EXECUTE", "TD_90"}, "send APPRENDS|send AV_10|send EXECUTE"},
        {{"AV_10", "PROCEDURE_N1", "TD_90"}, "send AV_10|send PROCEDURE_N1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        log.events.clear();
        // stop() runs inside the fake's message(), before it acknowledges. So this also checks
        // that an acknowledgement arriving after a stop sends nothing further.
        log.onEvent = [&](const QString& event) {
            if (event.startsWith("notice"))
                com.stop();
        };
        EXPECT_FALSE(sent(com.sendProgram(c.program, choice, display)));
        EXPECT_EQ(sent.last().status, TransmissionOutcome::Status::Stopped);
        // Neither case is still recording when stopped, so the robot is not told to forget and no
        // OUBLIE is sent.
        EXPECT_FALSE(sent.last().robotForgot);
        EXPECT_EQ(log.only({"send"}).join(u'|'), c.expected);
        // Even a stopped transmission enables the window again as its last step.
        EXPECT_EQ(log.events.last(), "enable");
    }
}

TEST(DurationText, SecondsMinutesHours) {
    EXPECT_EQ(durationText(0), "0 s");
    // 1 ms shows as "1 s", so a non-zero time under a second is never shown as "0 s".
    EXPECT_EQ(durationText(1), "1 s");
    EXPECT_EQ(durationText(59000), "59 s");
    // From one minute on, seconds have two digits. From one hour on, seconds are dropped: 3725000
    // ms is 1 h 2 min 5 s and shows as "1 h 02 min".
    EXPECT_EQ(durationText(60000), "1 min 00 s");
    EXPECT_EQ(durationText(3599000), "59 min 59 s");
    EXPECT_EQ(durationText(3725000), "1 h 02 min");
}

TEST_F(ComTest, EmptyProgramLeavesThePortAlone) {
    // The port "x" and the settings "bad" are both invalid, yet nothing is reported. An empty
    // program ends before the choice is checked or the port is touched.
    EXPECT_TRUE(sent(com.sendProgram({}, {"x", "bad"}, display)));
    EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(ComTest, DrawingSendsOpeningCardsEveryKeptCardAndAClosingPenUp) {
    // The middle segment is ignored, so TD_15 and RE_1 must not appear among the sends.
    const QList<CardRef> lines = drawing(
        {{false, {"TG_90", "AV_10"}}, {true, {"TD_15", "RE_1"}}, {false, {"B_C", "AV_20"}}});
    EXPECT_TRUE(sent(com.sendDrawing(lines, 4, choice, display)));
    EXPECT_EQ(sendsWaitsAndNotices(),
              batch("OUBLIE +250 APPRENDS +200 L_C TG_90 AV_10 B_C AV_20 L_C"));
    EXPECT_EQ(
        log.only({"text", "max"}),
        QStringList({"max 4", "text Envoi commande 1/4 : Texte TG_90",
                     "text Envoi commande 2/4 : Texte AV_10", "text Envoi commande 3/4 : Texte B_C",
                     "text Envoi commande 4/4 : Texte AV_20"}));
    // Progress counts the four kept cards only, not the opening and closing cards, going from 0 to
    // the given total of 4.
    EXPECT_EQ(display.values, std::vector<double>({0, 1, 2, 3, 4}));
}

TEST_F(ComTest, ADrawingWithoutCardsIsRefusedBeforeThePortOpens) {
    // Only ignored segments: the opening and closing cards would wipe the robot's memory for
    // nothing.
    EXPECT_FALSE(sent(com.sendDrawing(drawing({{true, {"TD_15", "RE_1"}}}), 0, choice, display)));
    EXPECT_EQ(log.events, QStringList({"error The drawing gives no card at this size, its lines "
                                       "being too short for the Ruvo's steps: nothing was sent."}));
    // The refusal happens before the transmission starts, so com is not left busy.
    EXPECT_FALSE(com.isBusy());
}

TEST_F(ComTest, CalibrationTestPrograms) {
    const struct {
        const char* card;
        std::int16_t target;
        QString expected;
    } cases[] = {
        {"AV_10", 100,
         "OUBLIE +500 APPRENDS +500 B_C AV_1 L_C AV_10 AV_10 AV_10 AV_10 AV_10 AV_10 AV_10 AV_10 "
         "AV_10 AV_10 B_C AV_1 L_C EXECUTE"},
        {"TG_90", 360,
         "OUBLIE +500 APPRENDS +500 B_C RE_10 TG_90 TG_90 TG_90 TG_90 AV_20 L_C EXECUTE"},
        // Repetitions are nearest(target / step), halves to even; none when the sign differs.
        {"AV_10", 25, "OUBLIE +500 APPRENDS +500 B_C AV_1 L_C AV_10 AV_10 B_C AV_1 L_C EXECUTE"},
        {"AV_10", 35,
         "OUBLIE +500 APPRENDS +500 B_C AV_1 L_C AV_10 AV_10 AV_10 AV_10 B_C AV_1 L_C EXECUTE"},
        {"AV_10", 4, "OUBLIE +500 APPRENDS +500 B_C AV_1 L_C B_C AV_1 L_C EXECUTE"},
        {"TD_90", 180, "OUBLIE +500 APPRENDS +500 B_C RE_10 AV_20 L_C EXECUTE"},
        {"TD_90", -180, "OUBLIE +500 APPRENDS +500 B_C RE_10 TD_90 TD_90 AV_20 L_C EXECUTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + std::to_string(c.target));
        log.events.clear();
        EXPECT_TRUE(sent(com.sendCalibrationTest(card(c.card), c.target, choice, display)));
        EXPECT_EQ(sendsWaitsAndNotices(), batch(c.expected));
    }
}

TEST_F(ComTest, CalibrationTestProgress) {
    EXPECT_TRUE(sent(com.sendCalibrationTest(card("AV_10"), 30, {"2", "1200,N,8,1"}, display)));
    // Progress runs in percent (maximum 100), and texts are given only for the three repetitions
    // of AV_10, not for the fixed cards around them.
    EXPECT_EQ(log.only({"disable", "enable", "show", "hide", "max", "text", "open", "close"}),
              QStringList({"disable", "max 100", "show", "open 2 1200,N,8,1",
                           "text Sending command 1/3 : Texte AV_10",
                           "text Sending command 2/3 : Texte AV_10",
                           "text Sending command 3/3 : Texte AV_10", "close", "hide", "enable"}));
    EXPECT_EQ(display.values, std::vector<double>({0, 1.0 / 3 * 100, 2.0 / 3 * 100, 100}));
    // The value is kept as a double, 33.33…, not rounded to a whole percent.
    EXPECT_NE(display.values[1], 33);
}

TEST_F(ComTest, CalibrationOfACardWithoutStepIsRefusedBeforeThePortOpens) {
    // A nominal step of 0 would divide the target by zero, so the test is refused before the port
    // opens and com is not left busy.
    settings.set("value", "AV_10", "0");
    ASSERT_TRUE(cards.init());
    EXPECT_FALSE(sent(com.sendCalibrationTest(card("AV_10"), 100, choice, display)));
    EXPECT_EQ(log.events,
              QStringList({"error The card \"AV_10\" cannot be tested: its nominal step (section "
                           "[value] of the settings file) is 0."}));
    EXPECT_FALSE(com.isBusy());
}

TEST_F(ComTest, ABrokenCatalogueIsReportedBeforeThePortOpens) {
    // The card is taken while the catalogue is still valid, so the calibration call below has a
    // card to be refused for.
    const CardRef av10 = card("AV_10");
    // Giving AV_20 the same code as AV_1 makes the catalogue fail to initialise.
    settings.set("code", "AV_20", QString::number(TestSettings::codeOf("AV_1")));
    ASSERT_FALSE(cards.init());
    EXPECT_FALSE(sent(com.sendProgram({"AV_10"}, choice, display)));
    EXPECT_FALSE(sent(com.sendDrawing({}, 0, choice, display)));
    EXPECT_FALSE(sent(com.sendCalibrationTest(av10, 100, choice, display)));
    // All three send forms report the catalogue's error and open nothing; the program's error also
    // names the entry it stopped at.
    EXPECT_EQ(log.events, QStringList({"error Entry 1 of the program: " + cards.error(),
                                       "error " + cards.error(), "error " + cards.error()}));
}

} // namespace
