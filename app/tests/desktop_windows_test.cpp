// The console's windows on a desktop with a window manager, driven by real key presses through
// the X server: which window stays in front, which takes the keys, where the frame goes. The
// console runs as the program starts it, its notices as message boxes and its cards to the
// port "virtuel".

#include "console_program.h"

#include "calibration_window.h"
#include "desktop_session.h"
#include "main_window.h"
#include "preview_window.h"
#include "scanning_logic.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "test_settings.h"
#include "transmission_watch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class OnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_DESKTOP(); }

    // The console on these settings, its main window shown and active.
    void start(std::initializer_list<TestSettings::Entry> entries) {
        settings.set("scroll", "scrollingTime", "0");
        settings.set("com", "comNumber", "virtuel");
        for (const TestSettings::Entry& e : entries)
            settings.set(e.section, e.key, e.value);
        console = std::make_unique<ConsoleProgram>(
            locateSettings(settings.path(), ProgramFolders::running()), settings.folder());
        watch = std::make_unique<TransmissionWatch>(console->windows().com());
        console->start();
        ASSERT_TRUE(desktop::waitFor([&] { return isActive(&main()); })) << "no active window";
    }

    Ruvo_Manager& main() { return console->windows().mainWindow(); }
    Scrolling_Mod& scanning() { return console->windows().scanning(); }
    template <typename T = QWidget> T* find(QWidget* in, const char* name) {
        T* w = in->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            ADD_FAILURE() << "no control " << name;
        return w;
    }
    static bool isActive(const QWidget* w) {
        return QApplication::activeWindow() == w && desktop::activeWindow() == desktop::xWindow(w);
    }
    // Opens the scanning window from the main window and waits until it is the active window.
    void openScanning() {
        find<QPushButton>(&main(), "Scrolling_Mod_Button")->click();
        ASSERT_TRUE(desktop::waitFor([&] { return isActive(&scanning()); }));
    }
    bool key(const char* name) { return desktop::xdotool({"key", "--clearmodifiers", name}); }
    // Answers the message box that has come up with Return: then its owner is the active window
    // and above the main window.
    void answerBoxAndExpectInFront(const QWidget* owner) {
        ASSERT_TRUE(desktop::waitFor(
            [&] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; }));
        ASSERT_TRUE(key("Return"));
        ASSERT_TRUE(desktop::waitFor([&] { return isActive(owner); }, 5000));
        desktop::pass(300);
        EXPECT_TRUE(desktop::isAbove(owner, &main()));
    }
    std::size_t transmissions() const { return watch->outcomes.size(); }
    QWidget* robotWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Virtual_Ruvo")
                return w;
        return nullptr;
    }

    TestSettings settings;
    std::unique_ptr<ConsoleProgram> console;
    std::unique_ptr<TransmissionWatch> watch;
};

// The teacher goes back to the main window: the scanning window stays in front of it.
TEST_F(OnTheDesktop, TheScanningWindowStaysAboveTheMainWindow) {
    start({{"scrolling", "AV_10", "1"}});
    openScanning();
    ASSERT_TRUE(desktop::xdotool({"windowactivate", QString::number(desktop::xWindow(&main()))}));
    ASSERT_TRUE(desktop::waitFor([&] { return isActive(&main()); }));
    desktop::pass(300);
    EXPECT_TRUE(desktop::isAbove(&scanning(), &main()));
}

// The pupil presses Space while the teacher works in the configuration window, then while a
// message box of the main window waits: each press is the pupil's, and nothing of the teacher's
// moves.
TEST_F(OnTheDesktop, TheSwitchActsOnTheScanningWindowWhateverHasTheFocus) {
    start({{"scrolling", "AV_10", "1"}});
    openScanning();
    find<QPushButton>(&scanning(), "Scrolling_Configuraton_Button")->click();
    Scrolling_Mod_Configuration& configuration = scanning().configuration();
    ASSERT_TRUE(desktop::waitFor([&] { return isActive(&configuration); }));
    auto* fullScreen = find<QCheckBox>(&configuration, "full_screen");
    fullScreen->setFocus();
    ASSERT_TRUE(key("space"));
    EXPECT_TRUE(desktop::waitFor([&] { return transmissions() == 1; }, 5000));
    desktop::pass(200);
    EXPECT_FALSE(fullScreen->isChecked());
    EXPECT_EQ(settings.get("scroll", "fullScreen", "0"), "0");

    auto* box = new QMessageBox(QMessageBox::Information, "Ruvo Manager", "Une question",
                                QMessageBox::Ok, &main());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    ASSERT_TRUE(desktop::waitFor([&] { return isActive(box); }));
    desktop::pass(400); // past the debounce time
    ASSERT_TRUE(key("space"));
    EXPECT_TRUE(desktop::waitFor([&] { return transmissions() == 2; }, 5000));
    desktop::pass(200);
    EXPECT_TRUE(box->isVisible());
    box->close();
}

// Space held down three seconds, its key repeating as the X server repeats it: one card. Then a
// shaking hand, five presses 200 ms apart, with "Annuler" and a debounce time of 600 ms (room
// for a loaded machine to space the presses out): one press, and the card goes out when the
// time is up.
TEST_F(OnTheDesktop, AHeldOrShakenSwitchGivesOnePress) {
    start({{"scrolling", "TG_90", "1"},
           {"runningTime", "TG_90", "200"},
           {"scroll", "confirmTime", "1500"},
           {"scroll", "debounceTime", "600"}});
    openScanning();
    ASSERT_TRUE(desktop::xdotool({"keydown", "space"}));
    desktop::pass(3000);
    ASSERT_TRUE(desktop::xdotool({"keyup", "space"}));
    desktop::pass(1500);
    EXPECT_EQ(transmissions(), 1u);

    find<QComboBox>(&scanning().configuration(), "confirm_mod")->setCurrentText("Annuler");
    emit find<QComboBox>(&scanning().configuration(), "confirm_mod")->activated(2);
    ASSERT_EQ(scanning().logic().options().confirmMod, "Annuler");
    ASSERT_TRUE(
        desktop::xdotool({"key", "--delay", "200", "space", "space", "space", "space", "space"}));
    EXPECT_TRUE(desktop::waitFor([&] { return transmissions() == 2; }, 5000));
    desktop::pass(500);
    EXPECT_EQ(transmissions(), 2u);
}

// A program to "Ruvo virtuel": its window comes up beside the teacher's without taking the
// keyboard, and Escape pressed there stops the transmission.
TEST_F(OnTheDesktop, TheVirtualRobotShowsWithoutTheFocusAndEscapeThereStops) {
    start({{"runningTime", "AV_10", "400"}});
    find<QCheckBox>(&main(), "programming")->click();
    for (int i = 0; i < 10; ++i)
        find<QPushButton>(&main(), "AV_10_button")->click();
    find<QPushButton>(&main(), "Send_Program_To_Ruvo")->click();
    ASSERT_TRUE(desktop::waitFor([&] { return robotWindow() && robotWindow()->isVisible(); }));
    desktop::pass(500);
    EXPECT_TRUE(isActive(&main()));
    ASSERT_TRUE(
        desktop::xdotool({"windowactivate", QString::number(desktop::xWindow(robotWindow()))}));
    ASSERT_TRUE(desktop::waitFor([&] { return isActive(robotWindow()); }));
    ASSERT_TRUE(key("Escape"));
    ASSERT_TRUE(desktop::waitFor([&] { return transmissions() == 1; }));
    EXPECT_EQ(watch->last().status, TransmissionOutcome::Status::Stopped);
    EXPECT_LT(watch->last().cardsSent, 10);
}

// Leaving the pupil's full-screen view puts the window back where it was, each time.
TEST_F(OnTheDesktop, LeavingFullScreenPutsTheWindowBackWhereItWas) {
    start({{"scrolling", "AV_10", "1"}});
    openScanning();
    const auto framed = [&] {
        return scanning().frameGeometry() != scanning().geometry();
    };
    ASSERT_TRUE(desktop::waitFor(framed));
    desktop::pass(300);
    const QRect before = scanning().frameGeometry();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        find<QPushButton>(&scanning(), "Scrolling_FullScreen_Button")->click();
        ASSERT_TRUE(desktop::waitFor([&] {
            return scanning().isFullScreen() &&
                   scanning().geometry() == scanning().screen()->geometry();
        }));
        desktop::pass(200);
        ASSERT_TRUE(key("Escape"));
        ASSERT_TRUE(desktop::waitFor([&] { return !scanning().isFullScreen() && framed(); }));
        desktop::waitFor([&] { return scanning().frameGeometry() == before; }, 3000);
        EXPECT_EQ(scanning().frameGeometry(), before);
    }
}

// A box of the calibration window belongs to it: once closed, the calibration window is in
// front again, not the main window.
TEST_F(OnTheDesktop, ACalibrationBoxLeavesTheCalibrationWindowInFront) {
    start({});
    find<QPushButton>(&main(), "Calibrate_Ruvo")->click();
    Calibration& calibration = *main().findChild<Calibration*>("Calibration");
    ASSERT_TRUE(desktop::waitFor([&] { return isActive(&calibration); }));
    find<QLineEdit>(&calibration, "AV_10_Target")->setText("abc");
    find<QPushButton>(&calibration, "AV_10_button")->click();
    answerBoxAndExpectInFront(&calibration);
}

// A box of the preview belongs to it: once closed, the preview is in front again, not the main
// window.
TEST_F(OnTheDesktop, APreviewBoxLeavesThePreviewInFront) {
    start({});
    const QTemporaryDir dir;
    const QString drawing = dir.filePath("line.svg");
    writeFileBytes(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0,0 L 100,0\"/>"
                            "</svg>");
    find<QCheckBox>(&main(), "UseCorrections")->click();
    find<QLineEdit>(&main(), "Size")->setText("10");
    find<QLineEdit>(&main(), "imagePath")->setText(drawing);
    find<QPushButton>(&main(), "Generate_Command_List")->click();
    Preview& preview = *main().preview();
    ASSERT_TRUE(desktop::waitFor([&] { return !main().isConverting() && preview.isVisible(); }));
    preview.activateWindow();
    ASSERT_TRUE(desktop::waitFor([&] { return isActive(&preview); }));
    // A size the preview cannot draw, then a click on its picture.
    find<QLineEdit>(&main(), "Size")->setText("quarante");
    QTest::mouseClick(preview.zone(), Qt::LeftButton);
    answerBoxAndExpectInFront(&preview);
}

// A file dialog of the main window waits over that window alone: the pupil's clicks still work
// in the scanning window, and the main window takes none until the dialog is answered.
TEST_F(OnTheDesktop, AFileDialogOfTheMainWindowLeavesTheScanningWindowUsable) {
    start({{"scrolling", "AV_10", "1"}, {"scroll", "debounceTime", "0"}});
    openScanning();
    const auto clickAt = [](const QPoint& at) {
        return desktop::xdotool(
            {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    };
    find<QPushButton>(&main(), "selectProgram_Button")->click();
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(desktop::waitFor([&] {
        dialog = main().findChild<QFileDialog*>();
        return dialog && isActive(dialog);
    }));
    desktop::pass(300);
    // A point of the pupil's picture that the dialog does not cover.
    QWidget* picture = find(&scanning(), "cardPicture");
    std::optional<QPoint> free;
    for (int y = 10; y < picture->height() && !free; y += 20)
        for (int x = 10; x < picture->width() && !free; x += 20)
            if (!dialog->frameGeometry().contains(picture->mapToGlobal(QPoint(x, y))))
                free = picture->mapToGlobal(QPoint(x, y));
    ASSERT_TRUE(free);
    ASSERT_TRUE(clickAt(*free));
    EXPECT_TRUE(desktop::waitFor([&] { return transmissions() == 1; }, 5000));

    // A button of the main window that no other window covers: nothing happens, the dialog stays.
    QPushButton* uncovered = nullptr;
    for (QPushButton* b : main().findChildren<QPushButton*>()) {
        const QPoint at = b->mapToGlobal(b->rect().center());
        if (b->isVisible() && !dialog->frameGeometry().contains(at) &&
            !scanning().frameGeometry().contains(at)) {
            uncovered = b;
            break;
        }
    }
    ASSERT_TRUE(uncovered);
    QSignalSpy clicks(uncovered, &QPushButton::clicked);
    ASSERT_TRUE(clickAt(uncovered->mapToGlobal(uncovered->rect().center())));
    desktop::pass(300);
    EXPECT_EQ(clicks.count(), 0) << uncovered->objectName().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(transmissions(), 1u);
    dialog->reject();
}

} // namespace
