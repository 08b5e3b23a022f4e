// The scanning mode through the windows as the console composes them: the main window, the
// scanning window and its configuration window on one link, with a fake serial line, a waiter
// that lets the test act while the link waits for the robot, and a recording sound player.

#include "console_windows.h"

#include "calibration_window.h"

#include "console_state.h"
#include "contrast.h"
#include "fake_port_list.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "link_fakes.h"
#include "picture_caption.h"
#include "preview_window.h"
#include "recording_prompts.h"
#include "scanning_fakes.h"
#include "scanning_logic.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "test_printers.h"
#include "test_settings.h"
#include "transmission_watch.h"
#include "window_stacking.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

class NoDialogs : public FileDialogs {
public:
    void chooseFile(QWidget*, const FileQuestion&, const QObject*, Chosen chosen) override {
        if (chosen)
            chosen({});
    }
};

class NoLauncher : public Launcher {
public:
    QString startProgram(const QString&, const QStringList&) override { return {}; }
    QString openDocument(const QString&) override { return {}; }
};

// Logs each wait and runs the test's action during the next one, as the link's event loop
// lets clicks through while it waits for the robot.
class ActingWaiter : public Waiter {
public:
    explicit ActingWaiter(EventLog& log) : log_(log) {}
    void wait(int ms, std::function<void()> done) override {
        log_.add(QStringLiteral("wait %1").arg(ms));
        if (during) {
            auto action = std::exchange(during, {});
            action();
        }
        done();
    }
    std::function<void()> during;

private:
    EventLog& log_;
};

// The prompts over a window, recorded apart by the test.
class ForwardingPrompts : public UserPrompts {
public:
    explicit ForwardingPrompts(UserPrompts& to) : to_(to) {}
    void message(const QString& text, const QObject* context, Acknowledged acknowledged) override {
        to_.message(text, context, std::move(acknowledged));
    }
    void error(const QString& text) override { to_.error(text); }
    void confirm(const QString& text, const QObject* context, Answered answered) override {
        to_.confirm(text, context, std::move(answered));
    }

private:
    UserPrompts& to_;
};

class ComposedScanning : public ::testing::Test {
protected:
    // The console on these settings with its scanning window opened from the main window. The
    // scanning timer is stopped unless the settings set it; the cards' texts are "Texte NAME".
    void open(std::initializer_list<TestSettings::Entry> entries) {
        settings.set("scroll", "scrollingTime", "0");
        for (const TestSettings::Entry& e : entries)
            settings.set(e.section, e.key, e.value);
        state = std::make_unique<ConsoleState>(settings.path(), settings.folder());
        console = std::make_unique<ConsoleWindows>(
            *state, ConsoleServices{boxes, dialogs, launcher, waiter, lines.factory(), sounds,
                                    &ports, promptsOver});
        console->mainWindow().show();
        openScanning();
    }
    void openScanning() {
        console->mainWindow().findChild<QPushButton*>("Scrolling_Mod_Button")->click();
        QApplication::processEvents();
    }

    Scrolling_Mod& scanning() { return console->scanning(); }
    ScanningLogic& logic() { return scanning().logic(); }
    template <typename T> T* find(QWidget* in, const QString& name) {
        T* w = in->findChild<T*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QLabel* captionLabel() { return find<QLabel>(&scanning(), "CardText"); }
    QString caption() { return captionLabel()->text(); }

    // Lets the transmission that runs come to its end and what waited for it happen.
    void settle() {
        waitWhileBusy(console->com());
        QApplication::processEvents();
    }

    // The switch as a keyboard sends it: to the widget that has the keyboard focus.
    void pressSwitch() {
        QWidget* target = QApplication::focusWidget();
        ASSERT_TRUE(target) << "no widget has the keyboard focus";
        QTest::keyClick(target, Qt::Key_Space);
    }
    // The key of a press that sent a card, released while the card goes out: this test's waits
    // run inside the send, where the link's run from the event loop, which takes the release.
    void releaseSwitch() { QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space); }
    QStringList sent() const { return lines.log.only({"send "}); }
    void confirmFor(int ms) {
        for (int i = 0; i < ms / ScanningLogic::confirmTickMs; ++i)
            logic().tickConfirm();
    }

    TestSettings settings;
    std::unique_ptr<ConsoleState> state;
    RecordingPrompts boxes; // the console's message boxes
    NoDialogs dialogs;
    NoLauncher launcher;
    EventLog log;
    FakeLines lines{log};
    ActingWaiter waiter{log};
    RecordingSoundPlayer sounds;
    FakePortList ports;
    // The prompts over the other windows, by the window's name; none: all go to boxes.
    PromptsFactory promptsOver;
    std::map<QString, RecordingPrompts> recorded;
    std::unique_ptr<ConsoleWindows> console;
};

const TestSettings::Entry noDebounce{"scroll", "debounceTime", "0"};

// Closing the window while "Annuler ?" counts down: nothing goes out later, when the window is
// open again and nobody pressed anything.
TEST_F(ComposedScanning, ClosingDropsAPendingConfirmation) {
    open({{"scrolling", "RE_20", "1"},
          {"scroll", "confirmMod", "Annuler"},
          {"scroll", "confirmTime", "5000"}});
    ASSERT_EQ(caption(), "Texte RE_20");
    pressSwitch();
    ASSERT_EQ(caption(), "Annuler ?");
    scanning().close();
    openScanning();
    EXPECT_EQ(caption(), "Texte RE_20");
    confirmFor(6000);
    EXPECT_TRUE(sent().isEmpty()) << sent().join(", ").toStdString();

    // A press kept while the teacher's card goes out is dropped with the window.
    settings.set("runningTime", "RE_20", "500");
    ASSERT_TRUE(worked(state->cardList.init()));
    waiter.during = [&] {
        pressSwitch();
        scanning().close();
    };
    console->mainWindow().findChild<QPushButton*>("RE_20_button")->click();
    QApplication::processEvents();
    EXPECT_EQ(sent(), QStringList{"send RE_20"});
    EXPECT_FALSE(logic().confirm());
}

// A press while the robot runs the card: the scanning window is still enabled and takes it, and
// handles it once the card has gone out.
TEST_F(ComposedScanning, APressDuringASendIsHandledAfterItOnce) {
    open({noDebounce,
          {"scrolling", "RE_20", "1"},
          {"runningTime", "RE_20", "500"},
          {"runningTime", "AV_1", "500"}});
    // A window of its own, not the main window's child nor, for Qt, its dialog: a dialog of the
    // main window does not block it.
    EXPECT_EQ(scanning().parentWidget(), nullptr);
    EXPECT_EQ(scanning().windowHandle()->transientParent(), nullptr);
    bool enabledDuringSend = false;
    bool teacherCanStop = false;
    waiter.during = [&] {
        enabledDuringSend = scanning().isEnabled() && captionLabel()->isEnabled();
        teacherCanStop = console->mainWindow().findChild<QPushButton*>("Stop_Sending")->isEnabled();
        releaseSwitch();
        pressSwitch();
    };
    pressSwitch();
    settle();
    EXPECT_TRUE(enabledDuringSend);
    EXPECT_TRUE(teacherCanStop);
    EXPECT_EQ(sent(), QStringList({"send RE_20", "send RE_20"}));
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join("\n").toStdString();

    // The same during a card the teacher sends from the main window, which is disabled.
    enabledDuringSend = false;
    bool mainWindowDisabled = false;
    waiter.during = [&] {
        enabledDuringSend = scanning().isEnabled() && captionLabel()->isEnabled();
        mainWindowDisabled =
            !console->mainWindow().findChild<QPushButton*>("AV_1_button")->isEnabled();
        pressSwitch();
    };
    console->mainWindow().findChild<QPushButton*>("AV_1_button")->click();
    settle();
    EXPECT_TRUE(enabledDuringSend);
    EXPECT_TRUE(mainWindowDisabled);
    EXPECT_EQ(sent(), QStringList({"send RE_20", "send RE_20", "send AV_1", "send RE_20"}));
}

// The caption stays readable while the robot runs the card.
TEST_F(ComposedScanning, TheCaptionKeepsItsContrastDuringASend) {
    open({{"scrolling", "RE_20", "1"}, {"runningTime", "RE_20", "500"}});
    double ratio = 0;
    waiter.during = [&] {
        QLabel* label = captionLabel();
        const QPalette::ColorGroup group =
            label->isEnabled() ? QPalette::Active : QPalette::Disabled;
        ratio = contrast(label->palette().color(group, label->foregroundRole()),
                         label->palette().color(group, QPalette::Window));
    };
    pressSwitch();
    ASSERT_EQ(sent(), QStringList{"send RE_20"});
    EXPECT_GE(ratio, 4.5);
}

// A switch that bounces gives two presses a few milliseconds apart: one press, a question.
TEST_F(ComposedScanning, ABouncingSwitchDoesNotAnswerItsOwnQuestion) {
    open({{"scrolling", "RE_20", "1"},
          {"scroll", "confirmMod", "Accepter"},
          {"scroll", "confirmTime", "5000"}});
    pressSwitch();
    pressSwitch();
    EXPECT_EQ(caption(), "Accepter ?");
    EXPECT_TRUE(sent().isEmpty());
}

// No sound device, a port that cannot be opened: the notices never take the switch away.
TEST_F(ComposedScanning, NoticesLeaveTheSwitchOnTheScanningWindow) {
    sounds.output = false;
    open({noDebounce, {"scrolling", "RE_20", "1"}, {"scroll", "soundMod", "Bip"}});
    for (int i = 0; i < 3; ++i) {
        pressSwitch();
        settle();
    }
    EXPECT_EQ(sent().size(), 3);
    EXPECT_TRUE(scanning().notice().contains("No sound device"));
    lines.failOpen = "Cannot open the port 1: no such device";
    pressSwitch();
    QApplication::processEvents();
    EXPECT_EQ(scanning().notice(), "Cannot open the port 1: no such device");
    EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.messages.join("\n").toStdString();
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join("\n").toStdString();
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), &scanning());
}

// After a category is entered and after a card is sent, what is on display stays a full
// scanning time before the next step, wherever in the step the press came. The presses are
// placed on the logic's own clock, and the steps taken by hand when they are due; the scanning
// time is long enough that its timer never comes first.
TEST_F(ComposedScanning, AFullIntervalAfterEachPress) {
    open({noDebounce,
          {"scroll", "useCategory", "1"},
          {"scroll", "scrollingTime", "30000"},
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Avancer"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    qint64 now = 0;
    logic().setClock([&] { return now; });
    const auto stepWhenDue = [&] {
        ASSERT_TRUE(logic().nextStepDue());
        now = *logic().nextStepDue();
        logic().tickScroll();
    };
    for (int i = 0; i < 4 && caption() != "Avancer"; ++i)
        stepWhenDue();
    ASSERT_EQ(caption(), "Avancer");
    for (const char* next : {"Texte AV_1", "Retour aux catégories"}) {
        SCOPED_TRACE(next);
        now += 15000; // half-way through the step
        const QString pressed = caption();
        const qint64 pressedAt = now;
        pressSwitch();
        settle();
        EXPECT_EQ(caption(), pressed);
        ASSERT_TRUE(logic().nextStepDue());
        EXPECT_GE(*logic().nextStepDue() - pressedAt, 30000);
        stepWhenDue();
        EXPECT_EQ(caption(), next);
    }
    EXPECT_EQ(sent(), QStringList{"send AV_1"});
}

// A press that comes just as the display changes acts on what the pupil saw.
TEST_F(ComposedScanning, APressJustAfterAStepActsOnTheElementBefore) {
    open({noDebounce,
          {"scroll", "scrollingTime", "30000"},
          {"scroll", "graceTime", "150"},
          {"scrolling", "AV_1", "1"},
          {"scrolling", "AV_10", "1"}});
    qint64 now = 0;
    logic().setClock([&] { return now; });
    ASSERT_EQ(caption(), "Texte AV_10");
    ASSERT_TRUE(logic().nextStepDue());
    now = *logic().nextStepDue();
    logic().tickScroll();
    ASSERT_EQ(caption(), "Texte AV_1");
    now += 100;
    pressSwitch();
    EXPECT_EQ(sent(), QStringList{"send AV_10"});
}

// The category boxes show whole names; a time the scanning cannot use is not stored.
TEST_F(ComposedScanning, TheConfigurationShowsWholeNamesAndRefusesUnusableTimes) {
    open({{"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Programmation"},
          {"category", "PROCEDURE_N36", "Programmation"},
          {"category", "TOUCHE_STOP", "Lumières"}});
    Scrolling_Mod_Configuration& configuration = scanning().configuration();
    find<QPushButton>(&scanning(), "Scrolling_Configuraton_Button")->click();
    QApplication::processEvents();
    for (const char* name : {"AV_1_Text", "PROCEDURE_N36_Text", "TOUCHE_STOP_Text"}) {
        QLineEdit* box = find<QLineEdit>(&configuration, name);
        const int room = box->contentsRect().width() - box->textMargins().left() -
                         box->textMargins().right() - 4; // the line edit's own margins
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room) << name;
    }
    // Typed or pasted, a time the scanning cannot use is marked and leaves the file as it was.
    const std::tuple<const char*, const char*, const char*> times[] = {
        {"scroll_time", "scrollingTime", "abc"},
        {"scroll_time", "scrollingTime", "40000"},
        {"confirm_time", "confirmTime", "abc"},
        {"confirm_time", "confirmTime", "40000"},
    };
    for (const auto& [name, key, text] : times) {
        QLineEdit* box = find<QLineEdit>(&configuration, name);
        const QString before = settings.get("scroll", key);
        box->selectAll();
        box->insert(text);
        EXPECT_EQ(settings.get("scroll", key), before) << name << " " << text;
        EXPECT_EQ(box->text(), text);
    }
}

// A category without a picture of its own shows its name, not the generic "Catégories".
TEST_F(ComposedScanning, ACategoryWithoutItsOwnPictureShowsItsName) {
    QDir().mkpath(settings.folder() + "/media/image");
    QImage generic(pictureWidth, pictureHeight, QImage::Format_RGB32);
    generic.fill(Qt::yellow);
    generic.save(settings.folder() + "/media/image/categorie.bmp");
    open({{"scroll", "useCategory", "1"},
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Sports"}});
    ASSERT_EQ(caption(), "Sports");
    const QImage shown = find<QLabel>(&scanning(), "cardPicture")->pixmap().toImage();
    EXPECT_FALSE(shown.isNull());
    EXPECT_NE(shown.convertToFormat(QImage::Format_RGB32), generic);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), paintCategoryName(QImage(), "Sports"));
}

// Notices go to whoever caused them: the teacher's program waits for its "OK" at the main
// window, the teacher's failed "Tester" is told there, the pupil's failed card in the scanning
// window, a refused calibration test at the calibration window.
TEST_F(ComposedScanning, NoticesGoToWhoeverCausedThem) {
    promptsOver = [this](QWidget* owner) -> std::unique_ptr<UserPrompts> {
        return std::make_unique<ForwardingPrompts>(recorded[owner->objectName()]);
    };
    open({{"scrolling", "AV_1", "1"}});
    console->mainWindow().findChild<QCheckBox*>("programming")->click();
    for (const char* card : {"AV_1", "EXECUTE", "AV_10"})
        console->mainWindow().findChild<QPushButton*>(QString(card) + "_button")->click();
    console->mainWindow().findChild<QPushButton*>("Send_Program_To_Ruvo")->click();
    settle();
    EXPECT_EQ(sent(), QStringList({"send AV_1", "send EXECUTE", "send AV_10"}));
    EXPECT_EQ(boxes.messages, QStringList{Com::executeMessage});
    EXPECT_EQ(scanning().notice(), "");

    lines.failOpen = "Cannot open the port 1: no such device";
    console->mainWindow().findChild<QPushButton*>("Test_Com_Port")->click();
    settle();
    EXPECT_EQ(boxes.errors, QStringList{"Cannot open the port 1: no such device"});
    EXPECT_EQ(scanning().notice(), "");
    pressSwitch();
    settle();
    EXPECT_EQ(scanning().notice(), "Cannot open the port 1: no such device");
    EXPECT_EQ(boxes.errors.size(), 1);
    // Back to the teacher: a refusal of the main window is said there again.
    console->mainWindow().findChild<QPushButton*>("Test_Com_Port")->click();
    settle();
    EXPECT_EQ(boxes.errors.size(), 2);

    lines.failOpen.clear();
    console->mainWindow().findChild<QPushButton*>("Calibrate_Ruvo")->click();
    Calibration& calibration = console->calibration();
    calibration.findChild<QLineEdit*>("AV_10_Target")->setText("abc");
    calibration.findChild<QPushButton*>("AV_10_button")->click();
    lines.failOpen = "Cannot open the port 1: no such device";
    calibration.findChild<QLineEdit*>("AV_10_Target")->setText("100");
    calibration.findChild<QPushButton*>("AV_10_button")->click();
    settle();
    ASSERT_EQ(recorded["Calibration"].errors.size(), 2);
    EXPECT_TRUE(recorded["Calibration"].errors[0].contains("is not a number"));
    EXPECT_EQ(recorded["Calibration"].errors[1], "Cannot open the port 1: no such device");
    EXPECT_EQ(boxes.errors.size(), 2);
}

// The preview's boxes are its own: what goes wrong with a click in the preview (a size it cannot
// draw, a conversion its "Traits cachés" asked for) is said at the preview; what goes wrong with
// "Generer commandes" at the main window.
TEST_F(ComposedScanning, ThePreviewSaysItsOwnErrors) {
    promptsOver = [this](QWidget* owner) -> std::unique_ptr<UserPrompts> {
        return std::make_unique<ForwardingPrompts>(recorded[owner->objectName()]);
    };
    open({});
    Ruvo_Manager& main = console->mainWindow();
    const auto generate = [&] {
        main.findChild<QPushButton*>("Generate_Command_List")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.isConverting(); }, 60000));
    };
    const QTemporaryDir dir;
    const QString drawing = dir.filePath("line.svg");
    writeFileBytes(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0,0 L 100,0\"/>"
                            "</svg>");
    main.findChild<QCheckBox*>("UseCorrections")->click();
    main.findChild<QLineEdit*>("Size")->setText("10");
    main.findChild<QLineEdit*>("imagePath")->setText(drawing);
    generate();
    Preview& preview = *main.preview();
    ASSERT_TRUE(preview.isVisible());

    main.findChild<QLineEdit*>("Size")->setText("quarante");
    QTest::mouseClick(preview.zone(), Qt::LeftButton);
    writeFileBytes(drawing, "not a drawing");
    main.findChild<QLineEdit*>("Size")->setText("10");
    preview.findChild<QCheckBox*>("CheckHiddenLines")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.isConverting(); }, 60000));
    ASSERT_EQ(recorded["Preview"].errors.size(), 2);
    EXPECT_TRUE(recorded["Preview"].errors[0].contains("quarante"))
        << recorded["Preview"].errors[0].toStdString();
    EXPECT_TRUE(recorded["Preview"].errors[1].contains("line.svg"))
        << recorded["Preview"].errors[1].toStdString();
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join("\n").toStdString();

    generate();
    EXPECT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(recorded["Preview"].errors.size(), 2);
}

// A message box of the main window waits for the teacher: the pupil's switch, pressed while the
// box has the keyboard, acts on the scanning window and leaves the box alone.
TEST_F(ComposedScanning, ABoxOfTheMainWindowLeavesTheSwitchToThePupil) {
    open({noDebounce, {"scrolling", "RE_20", "1"}});
    auto* box = new QMessageBox(QMessageBox::Information, "Ruvo Manager", "Une question",
                                QMessageBox::Ok, &console->mainWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    QApplication::processEvents();
    QTest::keyClick(box->button(QMessageBox::Ok), Qt::Key_Space);
    QTest::keyClick(box->button(QMessageBox::Ok), Qt::Key_Return);
    settle();
    EXPECT_EQ(sent(), QStringList({"send RE_20", "send RE_20"}));
    EXPECT_TRUE(box->isVisible());
    box->close();
}

// While cards go out, Escape stops them from the calibration window and the preview as from the
// main window; from the scanning window only when the teacher set it so.
TEST_F(ComposedScanning, EscapeStopsFromEveryWindowAndFromTheScanningWindowWhenSet) {
    open({{"scrolling", "AV_1", "1"}, {"runningTime", "AV_10", "300"}});
    TransmissionWatch watch(console->com());
    console->mainWindow().findChild<QCheckBox*>("programming")->click();
    for (int i = 0; i < 4; ++i)
        console->mainWindow().findChild<QPushButton*>("AV_10_button")->click();
    console->mainWindow().findChild<QPushButton*>("Calibrate_Ruvo")->click();
    console->mainWindow().findChild<QCheckBox*>("programming")->click();
    const auto escapeIn = [&](QWidget* where) {
        waiter.during = [where] {
            QTest::keyClick(where, Qt::Key_Escape);
        };
        console->mainWindow().findChild<QPushButton*>("Send_Program_To_Ruvo")->click();
        watch.waitForEnd();
        return watch.last().status;
    };
    using Status = TransmissionOutcome::Status;
    QWidget* calibrationBox = console->calibration().findChild<QWidget*>("AV_1_Target");
    EXPECT_EQ(escapeIn(calibrationBox), Status::Stopped);
    console->mainWindow().preview()->show();
    EXPECT_EQ(escapeIn(console->mainWindow().preview()), Status::Stopped);
    QWidget* picture = find<QWidget>(&scanning(), "cardPicture");
    EXPECT_EQ(escapeIn(picture), Status::Sent);
    scanning().configuration().findChild<QCheckBox*>("escape_stops")->click();
    EXPECT_EQ(escapeIn(picture), Status::Stopped);
}

// After a card or a step sent from the keyboard, the keyboard is where it was.
TEST_F(ComposedScanning, TheFocusComesBackToTheButtonThatSent) {
    open({});
    scanning().close();
    Ruvo_Manager& window = console->mainWindow();
    window.activateWindow();
    for (const char* name : {"AV_10_button", "Send_Program_Step_Forward_To_Ruvo"}) {
        SCOPED_TRACE(name);
        auto* button = window.findChild<QPushButton*>(name);
        button->setFocus();
        if (QString(name).startsWith("Send_Program")) {
            window.findChild<QCheckBox*>("programming")->click();
            window.findChild<QPushButton*>("AV_1_button")->click();
            window.findChild<QCheckBox*>("programming")->click();
            window.findChild<QListWidget*>("ProgramCommandList")->setCurrentRow(0);
            button->setFocus();
        }
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        EXPECT_EQ(window.focusWidget(), button);
    }
    EXPECT_EQ(sent(), QStringList({"send AV_10", "send AV_1"}));
}

// The teacher types a category name with a blank in it: the blank is typed. A blank pressed
// when the teacher is not typing is the pupil's switch.
TEST_F(ComposedScanning, ATeacherTypingKeepsTheBlanks) {
    open({{"scrolling", "AV_1", "1"}});
    qint64 now = 0;
    logic().setClock([&] { return now; });
    QLineEdit* category = scanning().configuration().findChild<QLineEdit*>("AV_1_Text");
    scanning().configuration().show();
    category->setFocus();
    QTest::keyClicks(category, "Mes");
    now += 200;
    QTest::keyClick(category, Qt::Key_Space);
    QTest::keyClicks(category, "cartes");
    EXPECT_EQ(category->text(), "Mes cartes");
    EXPECT_TRUE(sent().isEmpty());
    now += Scrolling_Mod::typingMs;
    QTest::keyClick(category, Qt::Key_Space);
    settle();
    EXPECT_EQ(category->text(), "Mes cartes");
    EXPECT_EQ(sent(), QStringList{"send AV_1"});
}

// Where "Ruvo virtuel" opens: beside the main window when the screen has room, else in the
// corner that leaves the scanning window in sight.
TEST(RobotWindowPlace, BesideTheMainWindowOrInAFreeCorner) {
    const QMargins frame(2, 24, 2, 2);
    const QSize wanted(980, 600);
    struct Row {
        const char* what;
        QRect screen, main;
        QList<QRect> keep;
        QRect expected;
    };
    const Row rows[] = {
        {"a wide screen: right of the main window",
         {0, 0, 1920, 1080},
         {0, 0, 900, 700},
         {},
         {902, 24, 980, 600}},
        {"room on the left only",
         {0, 0, 1920, 1080},
         {1000, 0, 920, 700},
         {},
         {2 + 1000 - 984, 24, 980, 600}},
        {"a narrow room: as wide as it allows",
         {0, 0, 1920, 1080},
         {0, 0, 1400, 700},
         {},
         {1402, 24, 516, 600}},
        {"1366 x 768 filled by the main window: the lower right corner",
         {0, 0, 1366, 768},
         {0, 0, 1366, 740},
         {},
         {1366 - 614 + 2, 768 - 384 + 24, 610, 358}},
        {"the scanning window in the lower right: the lower left corner",
         {0, 0, 1366, 768},
         {0, 0, 1366, 740},
         {{700, 300, 666, 468}},
         {2, 768 - 384 + 24, 610, 358}},
        {"the scanning window in the upper left, wide: narrower, beside it",
         {0, 0, 1366, 768},
         {0, 0, 1366, 740},
         {{0, 0, 768, 640}},
         {768 + 2, 768 - 384 + 24, 1366 - 768 - 4, 358}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(placeBeside(row.screen, row.main, row.keep, wanted, frame), row.expected)
            << row.what;
}

} // namespace
