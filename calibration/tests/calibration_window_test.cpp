#include "calibration_window.h"
#include "card_names.h"
#include "console_state.h"
#include "pty.h"
#include "recording_prompts.h"
#include "test_settings.h"
#include "transmission_watch.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct CalibrationFixture : ::testing::Test {
    CalibrationFixture() { state.port = {pty.slavePath(), "9600,N,8,1"}; }
    ~CalibrationFixture() override { QLocale::setDefault(QLocale::c()); }

    QLineEdit* box(const QString& name) { return window->findChild<QLineEdit*>(name); }
    void click(const QString& name) { window->findChild<QPushButton*>(name)->click(); }
    QByteArray codes(const QStringList& names) {
        QByteArray bytes;
        for (const QString& name : names)
            bytes.append(static_cast<char>(TestSettings::codeOf(name)));
        return bytes;
    }

    TestSettings settings;
    PseudoTerminal pty;
    ConsoleState state{settings.path(), "/opt/ruvo"};
    RecordingPrompts prompts;
    TimerWaiter waiter;
    Com com{state.cardList, prompts, waiter};
    TransmissionWatch sent{com};
    // As in the console: a child window of the main window, which disables the main window's
    // controls.
    QWidget mainWindow;
    QWidget* mainControls = new QWidget(&mainWindow);
    Calibration* window = new Calibration(state, com, prompts, mainControls, &mainWindow);
};

} // namespace

TEST_F(CalibrationFixture, OpeningShowsTheStoredValuesInTheUsersLocale) {
    settings.set("target", "AV_10", "100");
    settings.set("result", "AV_10", "98.5");
    settings.set("target", "TG_90", "360");
    settings.set("result", "TG_90", "355");
    ASSERT_TRUE(state.cardList.init());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const CardRef before = state.cardList.listByName().find("AV_10");
    window->show();
    EXPECT_EQ(window->windowTitle(), "Calibration");
    EXPECT_EQ(box("AV_10_Target")->text(), "100");
    EXPECT_EQ(box("AV_10_Result")->text(), "98,5");
    EXPECT_EQ(box("TG_90_Result")->text(), "355");
    EXPECT_EQ(box("AV_1_Target")->text(), "0");
    EXPECT_NE(state.cardList.listByName().find("AV_10"), before); // rebuilt
    EXPECT_EQ(window->findChild<QPushButton*>("TG_120_button")->text(), "TG_ 120");
    EXPECT_EQ(window->findChildren<QLineEdit*>().size(), 40);
}

TEST_F(CalibrationFixture, SaveWritesTheFortyBoxesInOrderThenRebuilds) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    window->show();
    box("AV_10_Target")->setText("100");
    box("AV_10_Result")->setText("97,5");
    box("TD_120_Target")->setText("-360");
    box("TD_120_Result")->setText("-350.5");
    box("RE_1_Result")->setText("");
    click("save_Calibrate");
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    // The save is confirmed under "Sauver", until the window shows the values again.
    auto* notice = window->findChild<QLabel*>("Notice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "The calibration was saved to the settings file.");

    // Every target key, in the table's order, then every result key.
    const QString text = QString::fromUtf8(readFileBytes(settings.path()));
    const qsizetype targets = text.indexOf("[target]");
    const qsizetype results = text.indexOf("[result]");
    ASSERT_GE(targets, 0);
    ASSERT_GT(results, targets);
    qsizetype at = targets;
    for (const QString& card : movementCardNames()) {
        const qsizetype next = text.indexOf("\r\n" + card + "=", at);
        EXPECT_GT(next, at) << card.toStdString();
        at = next;
    }
    EXPECT_LT(at, results);
    EXPECT_EQ(settings.get("result", "AV_10"), "97,5");
    EXPECT_EQ(settings.get("result", "TD_120"), "-350.5");
    EXPECT_EQ(settings.get("result", "RE_1", "absent"), "");

    // The catalogue follows at once, and reopening shows the saved values.
    EXPECT_DOUBLE_EQ(state.cardList.listByName().find("AV_10")->trueValue, 9.75);
    EXPECT_DOUBLE_EQ(state.cardList.listByName().find("TD_120")->trueValue, -120 * 350.5 / 360);
    box("AV_10_Result")->setText("1");
    window->close();
    window->show();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(box("AV_10_Result")->text(), "97,5");
    EXPECT_EQ(box("TD_120_Result")->text(), "-350,5");
}

// Another console saves its calibration: the catalogue takes it and the boxes show it, but a
// box the user typed into keeps what was typed, and showing writes nothing back.
TEST_F(CalibrationFixture, ShowsACalibrationSavedByAnotherConsoleKeepingWhatIsTyped) {
    window->show();
    box("TG_90_Result")->setText("355");     // typed here, not saved
    settings.set("result", "AV_10", "98.5"); // another console
    settings.set("target", "AV_10", "100");
    settings.set("result", "TG_90", "350");
    EXPECT_TRUE(QTest::qWaitFor([&] { return box("AV_10_Result")->text() == "98.5"; }, 3000));
    EXPECT_EQ(box("AV_10_Target")->text(), "100");
    EXPECT_EQ(box("TG_90_Result")->text(), "355");
    EXPECT_DOUBLE_EQ(state.cardList.listByName().find("AV_10")->trueValue, 9.85);
    const QByteArray file = readFileBytes(settings.path());
    QTest::qWait(300);
    EXPECT_EQ(readFileBytes(settings.path()), file);
    EXPECT_TRUE(prompts.errors.isEmpty());

    // Saved here, the typed box is the file's again, and follows the next change elsewhere.
    click("save_Calibrate");
    EXPECT_EQ(settings.get("result", "TG_90"), "355");
    settings.set("result", "TG_90", "352");
    EXPECT_TRUE(QTest::qWaitFor([&] { return box("TG_90_Result")->text() == "352"; }, 3000));
}

TEST_F(CalibrationFixture, SaveRefusesABoxThatIsNoNumber) {
    window->show();
    const QByteArray before = readFileBytes(settings.path());
    box("TG_45_Result")->setText("45 deg");
    click("save_Calibrate");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("TG_45") && prompts.errors[0].contains("45 deg"));
    EXPECT_EQ(readFileBytes(settings.path()), before);
    EXPECT_TRUE(state.cardList.isValid());
}

TEST_F(CalibrationFixture, TestButtonSendsTheProgramWithBothWindowsDisabled) {
    window->show();
    mainWindow.show();
    box("AV_10_Target")->setText("100");
    bool bothDisabled = false;
    QString timeLeft;
    QTimer::singleShot(300, [&] {
        // Nothing takes input but the stop.
        bothDisabled = !mainControls->isEnabled() && !box("AV_10_Target")->isEnabled() &&
                       !window->findChild<QWidget*>("AV_10_button")->isEnabled() &&
                       !window->findChild<QWidget*>("save_Calibrate")->isEnabled() &&
                       window->findChild<QWidget*>("Stop_Sending")->isEnabled() &&
                       window->findChild<QProgressBar*>("ProgressBarSend")->isVisible();
        timeLeft = window->findChild<QLabel*>("LabelTimeLeft")->text();
    });
    click("AV_10_button");
    EXPECT_TRUE(sent.waitForEnd());
    EXPECT_TRUE(bothDisabled);
    // OUBLIE and APPRENDS and their pauses (1.2 s), then 17 cards and their pauses (1.7 s); the
    // first card is in flight.
    EXPECT_EQ(timeLeft, "Temps restant : 3 s");
    QStringList program = {"OUBLIE", "APPRENDS", "B_C", "AV_1", "L_C"};
    for (int i = 0; i < 10; ++i)
        program.append("AV_10");
    program += QStringList{"B_C", "AV_1", "L_C", "EXECUTE"};
    EXPECT_EQ(pty.waitForBytes(19).size(), 19u);
    EXPECT_EQ(pty.bytes(), codes(program));
    EXPECT_TRUE(box("AV_10_Target")->isEnabled() && mainControls->isEnabled());
    EXPECT_FALSE(window->findChild<QWidget*>("Stop_Sending")->isEnabled());
    EXPECT_FALSE(window->findChild<QProgressBar*>("ProgressBarSend")->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>("LabelProgress")->text(),
              "Sending command 10/10 : Texte AV_10");
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The stop, or Escape, while the robot learns the test: the card in flight goes out, then OUBLIE,
// so that the robot keeps no half test; the windows take input again.
TEST_F(CalibrationFixture, TheStopEndsATestAndTheRobotForgetsIt) {
    mainWindow.show();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    box("AV_10_Target")->setText("100");
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the button");
        pty.clear();
        // APPRENDS goes out 0.6 s after OUBLIE, and waits 0.6 s.
        QTimer::singleShot(900, [&] {
            if (escape)
                QTest::keyClick(window->findChild<QWidget*>("ProgressBarSend"), Qt::Key_Escape);
            else
                window->findChild<QPushButton*>("Stop_Sending")->click();
        });
        click("AV_10_button");
        EXPECT_FALSE(sent.waitForEnd());
        EXPECT_EQ(sent.last().status, TransmissionOutcome::Status::Stopped);
        EXPECT_EQ(sent.last().cardsSent, 2);
        EXPECT_TRUE(sent.last().robotForgot);
        EXPECT_EQ(pty.waitForBytes(3).size(), 3u);
        EXPECT_EQ(pty.bytes(), codes({"OUBLIE", "APPRENDS", "OUBLIE"}));
        EXPECT_EQ(pty.slaveOpenCount(), 0);
        EXPECT_TRUE(box("AV_10_Target")->isEnabled() && mainControls->isEnabled());
        EXPECT_FALSE(window->findChild<QWidget*>("Stop_Sending")->isEnabled());
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(CalibrationFixture, ATargetThatIsNoSixteenBitNumberSendsNothing) {
    window->show();
    for (const char* target : {"cent", "", "40000", "-32769"}) {
        box("TG_90_Target")->setText(target);
        click("TG_90_button");
        ASSERT_FALSE(prompts.errors.isEmpty());
        EXPECT_TRUE(prompts.errors.last().contains("TG_90")) << target;
        EXPECT_TRUE(prompts.errors.last().contains(QString("\"%1\"").arg(target)));
        // Decimals are taken (and rounded): the message does not ask for a whole number.
        EXPECT_FALSE(prompts.errors.last().contains("whole")) << target;
    }
    EXPECT_EQ(prompts.errors.size(), 4);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(pty.bytes().isEmpty());
    EXPECT_EQ(pty.slaveOpenCount(), 0);
}

TEST_F(CalibrationFixture, NumbersOfTheOtherSignThanTheStepAreRefusedNamingTheRow) {
    window->show();
    const QByteArray before = readFileBytes(settings.path());
    // RE_10 steps back by 10 cm: a positive target would run a test without the card.
    box("RE_10_Target")->setText("100");
    click("RE_10_button");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0], "The target of RE_10 (\"100\") must be negative, like the step "
                                 "of RE_10 (-10 cm); nothing was sent.");
    EXPECT_TRUE(pty.bytes().isEmpty());
    EXPECT_EQ(pty.slaveOpenCount(), 0);

    // A distance measured and typed without its sign would give a step of the wrong sign.
    box("RE_10_Target")->setText("-100");
    box("RE_10_Result")->setText("98");
    click("save_Calibrate");
    box("RE_10_Result")->setText("-98");
    box("TD_90_Result")->setText("355");
    click("save_Calibrate");
    ASSERT_EQ(prompts.errors.size(), 3);
    EXPECT_EQ(prompts.errors[1], "The result of RE_10 (\"98\") must be negative, like the step of "
                                 "RE_10 (-10 cm); nothing was saved.");
    EXPECT_EQ(prompts.errors[2],
              QString::fromUtf8("The result of TD_90 (\"355\") must be negative, "
                                "like the step of TD_90 (-90 °); nothing was "
                                "saved."));
    EXPECT_EQ(readFileBytes(settings.path()), before);

    box("TD_90_Result")->setText("0");
    click("save_Calibrate");
    EXPECT_EQ(prompts.errors.size(), 3);
    EXPECT_DOUBLE_EQ(state.cardList.listByName().find("RE_10")->trueValue, -9.8);
}
