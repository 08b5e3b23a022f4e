// The scanning mode through the windows as the console composes them: the main window, the
// scanning window and its configuration window on one link, with a fake serial line, a waiter
// that lets the test act while the link waits for the robot, and a recording sound player.

#include "console_windows.h"

#include "console_state.h"
#include "fake_port_list.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "link_fakes.h"
#include "picture_caption.h"
#include "recording_prompts.h"
#include "scanning_fakes.h"
#include "scanning_logic.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "test_printers.h"
#include "test_settings.h"
#include "transmission_watch.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

namespace {

class NoDialogs : public FileDialogs {
public:
    QString chooseFile(QWidget*, const QString&, const QString&, const QStringList&) override {
        return {};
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

// WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
            *state,
            ConsoleServices{boxes, dialogs, launcher, waiter, lines.factory(), sounds, &ports});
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
    // A window of its own, kept above the main window.
    EXPECT_EQ(scanning().parentWidget(), nullptr);
    EXPECT_EQ(scanning().windowHandle()->transientParent(), console->mainWindow().windowHandle());
    bool enabledDuringSend = false;
    bool teacherCanStop = false;
    waiter.during = [&] {
        enabledDuringSend = scanning().isEnabled() && captionLabel()->isEnabled();
        teacherCanStop = console->mainWindow().findChild<QPushButton*>("Stop_Sending")->isEnabled();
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

// A card program sent from the main window while the scanning is open: its notice that waits
// for the robot shows in the scanning window, and the transmission goes on once the teacher has
// clicked its "OK" there.
TEST_F(ComposedScanning, AWaitingNoticeWaitsInTheScanningWindow) {
    open({{"scrolling", "AV_1", "1"}});
    console->mainWindow().findChild<QCheckBox*>("programming")->click();
    console->mainWindow().findChild<QPushButton*>("AV_1_button")->click();
    console->mainWindow().findChild<QPushButton*>("EXECUTE_button")->click();
    console->mainWindow().findChild<QPushButton*>("AV_10_button")->click();
    QString shown;
    QTimer::singleShot(0, [&] {
        shown = scanning().notice();
        find<QPushButton>(&scanning(), "ScanningNoticeButton")->click();
    });
    console->mainWindow().findChild<QPushButton*>("Send_Program_To_Ruvo")->click();
    settle();
    EXPECT_EQ(shown, Com::executeMessage);
    EXPECT_EQ(sent(), QStringList({"send AV_1", "send EXECUTE", "send AV_10"}));
    EXPECT_TRUE(boxes.messages.isEmpty());

    // With the scanning window closed, the boxes again.
    scanning().close();
    console->mainWindow().findChild<QPushButton*>("Send_Program_To_Ruvo")->click();
    settle();
    EXPECT_EQ(boxes.messages, QStringList{Com::executeMessage});
}

} // namespace
