#include "scanning_window_harness.h"

#include "contrast.h"

#include "card_list.h"
#include "card_names.h"
#include "ini_file.h"
#include "scanning_logic.h"
#include "scanning_prompts.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "settings_store.h"
#include "test_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

class ScanningWindowsTest : public ::testing::Test, protected ScanningWindowHarness {
protected:
    // The scanning window with these settings, shown; the scanning timer stopped and every
    // press counted unless the settings say otherwise.
    void open(std::initializer_list<TestSettings::Entry> entries = {}) {
        settings.set("scroll", "scrollingTime", "0");
        settings.set("scroll", "debounceTime", "0");
        for (const TestSettings::Entry& e : entries)
            settings.set(e.section, e.key, e.value);
        showWindow();
    }

    template <typename T> T* control(QWidget* parent, const QString& name) {
        T* found = parent->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    template <typename T> T* config(const QString& name) {
        return control<T>(&window->configuration(), name);
    }
    QString caption() { return control<QLabel>(window.get(), "CardText")->text(); }
    QString stored(const QString& section, const QString& key) {
        return settings.get(section, key, "<missing>");
    }
    void clickPicture() {
        QTest::mouseClick(control<QLabel>(window.get(), "cardPicture"), Qt::LeftButton);
    }
};

TEST_F(ScanningWindowsTest, CardRowsFollowTheirNamingRule) {
    open();
    struct Row {
        QString check, caption, text;
    };
    const Row rows[] = {
        {"AV_1_Check", "AV 1", "AV_1_Text"},
        {"TG_1_Check", "TG_1", "TG_1_Text"},
        {"TG_120_Check", "TG 120", "TG_120_Text"},
        {"TD_1_Check", "TD_1", "TD_1_Text"},
        {"TD_45_Check", "TD 45", "TD_45_Text"},
        {"L_C_check", "L_C", "L_C_Text"},
        {"B_C_check", "B_C", "B_C_Text"},
        {"ARC_AVD_10_check", "ARC AVD 10", "ARC_AVD_10_Text"},
        {"C_EST_check", "C'EST", "C_EST_Text"},
        {"EXECUTE_P_check", "EXECUTE+", "EXECUTE_P_Text"},
        {"EXECUTE_M_check", "EXECUTE-", "EXECUTE_M_Text"},
        {"TOUCHE_AVG_check", "TOUCHE_AVG", "TOUCHE_AVG_Text"},
        {"TOUCHE_AVD_check", "TOUCHE AVD", "TOUCHE_AVD_Text"},
        {"TOUT_check", "TOUT", "Tout_Text"},
        {"SUPPRIME_check", "SUPPRIME", "SUPPRIME_Text"},
        {"PROCEDURE_N7_check", "PROCEDURE N°7", "PROCEDURE_N7_Text"},
        {"PROCEDURE_N36_check", "PROCEDURE N°36", "PROCEDURE_N36_Text"},
    };
    for (const Row& row : rows) {
        if (QCheckBox* box = config<QCheckBox>(row.check)) {
            EXPECT_EQ(box->text(), row.caption);
        }
        config<QLineEdit>(row.text);
    }
    const QWidget& w = window->configuration();
    EXPECT_EQ(w.windowTitle(), "Configuration mode défilement");
    EXPECT_EQ(w.findChildren<QCheckBox*>(QRegularExpression("_[Cc]heck$")).size(), 91);
    EXPECT_EQ(w.findChildren<QLineEdit*>(QRegularExpression("_Text$")).size(), 91);
    EXPECT_EQ(config<QCheckBox>("Use_Category")->text(), "Utiliser catégorie");
    EXPECT_EQ(config<QCheckBox>("Auto_Return")->text(),
              "Retour automatique aux catégories après carte");
}

TEST_F(ScanningWindowsTest, FillingTheControlsSavesNothing) {
    settings.set("scrolling", "AV_1", "1");
    settings.set("category", "AV_1", "Avancer");
    settings.set("scroll", "soundMod", "Parole");
    settings.set("scroll", "scrollingTime", "0");
    settings.set("scroll", "debounceTime", "0");
    const QByteArray before = readFileBytes(settings.path());
    open();
    window->configuration().show();
    window->load_scrollConfiguration();
    EXPECT_EQ(readFileBytes(settings.path()), before);
    EXPECT_TRUE(config<QCheckBox>("AV_1_Check")->isChecked());
    EXPECT_EQ(config<QLineEdit>("AV_1_Text")->text(), "Avancer");
    EXPECT_EQ(config<QComboBox>("sound_mod")->currentText(), "Parole");
    EXPECT_EQ(config<QLineEdit>("scroll_time")->text(), "0");
    EXPECT_EQ(config<QComboBox>("confirm_mod")->currentText(), "Non");
}

TEST_F(ScanningWindowsTest, TickingACardSavesEverythingAndRescans) {
    open({{"scrolling", "AV_1", "1"}});
    ASSERT_EQ(caption(), "Texte AV_1");
    config<QCheckBox>("AV_10_Check")->click();
    EXPECT_EQ(stored("scrolling", "AV_10"), "1");
    EXPECT_EQ(stored("scrolling", "AV_1"), "1");
    EXPECT_EQ(stored("scrolling", "PROCEDURE_N36"), "0");
    EXPECT_EQ(stored("category", "PROCEDURE_N36"), "");
    EXPECT_EQ(stored("scroll", "confirmMod"), "Non");
    EXPECT_TRUE(cards->listByName().find("AV_10")->scrolling); // the catalogue was rebuilt
    EXPECT_EQ(window->logic().categories()[0].list.size(), 2);
    EXPECT_EQ(caption(), "Texte AV_10"); // started again after the start

    config<QCheckBox>("SUPPRIME_check")->click(); // saved at once like every other flag
    EXPECT_EQ(stored("scrolling", "SUPPRIME"), "1");
}

// Another console saves the scanning: the configuration shows it and the scanning uses it,
// without writing it back; a change of other keys leaves the scanning where it is.
TEST_F(ScanningWindowsTest, ShowsAScanningSavedByAnotherConsole) {
    open({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    window->configuration().show();
    window->logic().refreshCardPicture();
    const QString shown = caption();

    settings.set("transformation", "size", "45"); // another console, not the scanning's keys
    QTest::qWait(600);
    EXPECT_EQ(caption(), shown);

    settings.set("scrolling", "TG_90", "1"); // another console
    settings.set("scroll", "soundMod", "Bip");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return config<QCheckBox>("TG_90_Check")->isChecked(); }, 3000));
    EXPECT_EQ(config<QComboBox>("sound_mod")->currentText(), "Bip");
    EXPECT_EQ(window->logic().options().soundMod, "Bip");
    EXPECT_TRUE(cards->listByName().find("TG_90")->scrolling);
    EXPECT_EQ(window->logic().categories()[0].list.size(), 3);
    const QByteArray file = readFileBytes(settings.path());
    QTest::qWait(300);
    EXPECT_EQ(readFileBytes(settings.path()), file);
}

TEST_F(ScanningWindowsTest, EveryLetterTypedIsSaved) {
    open({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}, {"scroll", "useCategory", "1"}});
    QLineEdit* box = config<QLineEdit>("AV_1_Text");
    box->setFocus();
    QTest::keyClicks(box, "M");
    EXPECT_EQ(stored("category", "AV_1"), "M");
    EXPECT_EQ(caption(), "Autres"); // M at 2, Autres at 3: the scanning starts again at 3
    QTest::keyClicks(box, "a ");
    EXPECT_EQ(stored("category", "AV_1"), "Ma");
    EXPECT_EQ(box->text(), "Ma "); // the blank typed stays, to be followed by more letters
    QTest::keyClicks(box, "B");
    EXPECT_EQ(stored("category", "AV_1"), "Ma B");
    EXPECT_EQ(cards->listByName().find("AV_1")->scrollingCategory, "Ma B");
}

TEST_F(ScanningWindowsTest, ScanningTimeFollowsEachKeystroke) {
    open({{"scroll", "scrollingTime", "1000"}});
    QLineEdit* box = config<QLineEdit>("scroll_time");
    ASSERT_EQ(window->logic().scrollInterval(), 1000);
    QLabel* problems = config<QLabel>("options_problem");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // An empty time cannot be used: marked with the reason, not stored, the interval kept.
    EXPECT_EQ(stored("scroll", "scrollingTime"), "1000");
    EXPECT_EQ(window->logic().scrollInterval(), 1000);
    EXPECT_FALSE(box->property("problem").toString().isEmpty());
    EXPECT_NE(box->palette().color(QPalette::Base),
              config<QLineEdit>("confirm_time")->palette().color(QPalette::Base));
    EXPECT_TRUE(box->toolTip().contains("The scanning time is empty"));
    EXPECT_TRUE(problems->isVisibleTo(&window->configuration()));
    EXPECT_TRUE(problems->text().contains("The scanning time is empty"));
    const std::pair<char, int> steps[] = {{'5', 5}, {'0', 50}, {'0', 500}};
    for (const auto& [key, interval] : steps) {
        QTest::keyClicks(box, QString(QChar(key)));
        EXPECT_EQ(stored("scroll", "scrollingTime"), QString::number(interval));
        EXPECT_EQ(window->logic().scrollInterval(), interval);
    }
    EXPECT_TRUE(box->property("problem").toString().isEmpty());
    EXPECT_FALSE(problems->isVisibleTo(&window->configuration()));
    EXPECT_EQ(box->palette().color(QPalette::Base),
              config<QLineEdit>("confirm_time")->palette().color(QPalette::Base));
}

// The comforts are set in the window like the other options, each with its tool tip; a value
// that cannot be used is not stored and is kept in its box through saves of other changes.
TEST_F(ScanningWindowsTest, ComfortsAreSavedWithTheirChecks) {
    open({{"scrolling", "AV_1", "1"}});
    const std::tuple<const char*, const char*, const char*, const char*> boxes[] = {
        {"debounce_time", "debounceTime", "150", "-3"},
        {"grace_time", "graceTime", "250", "40000"},
        {"first_element_delay", "firstElementDelay", "1,5", "0,5"},
        {"confirm_time", "confirmTime", "2500", "abc"},
    };
    for (const auto& [name, key, good, bad] : boxes) {
        QLineEdit* box = config<QLineEdit>(name);
        EXPECT_FALSE(box->toolTip().isEmpty()) << name;
        box->selectAll();
        box->insert(good);
        EXPECT_EQ(stored("scroll", key), good) << name;
        box->selectAll();
        box->insert(bad);
        EXPECT_EQ(stored("scroll", key), good) << name;
        EXPECT_FALSE(box->property("problem").toString().isEmpty()) << name;
    }
    EXPECT_EQ(window->logic().options().confirmTime, "2500"); // the scanning keeps the last good
    config<QCheckBox>("AV_10_Check")->click(); // another change saves, and keeps what is typed
    EXPECT_EQ(stored("scrolling", "AV_10"), "1");
    EXPECT_EQ(stored("scroll", "confirmTime"), "2500");
    EXPECT_EQ(config<QLineEdit>("confirm_time")->text(), "abc");

    // A grace time as long as the scanning time would always act on the element before.
    QLineEdit* grace = config<QLineEdit>("grace_time");
    config<QLineEdit>("scroll_time")->setText("800");
    grace->selectAll();
    grace->insert("800");
    EXPECT_TRUE(grace->property("problem").toString().contains("shorter than the scanning time"));
    EXPECT_EQ(stored("scroll", "graceTime"), "250");

    for (const char* name : {"show_countdown", "full_screen", "escape_stops"}) {
        QCheckBox* check = config<QCheckBox>(name);
        EXPECT_FALSE(check->toolTip().isEmpty()) << name;
        check->click();
    }
    EXPECT_EQ(stored("scroll", "showCountdown"), "0");
    EXPECT_EQ(stored("scroll", "fullScreen"), "1");
    EXPECT_EQ(stored("scroll", "escapeStops"), "1");

    // Closing and opening the window again shows what is stored.
    Scrolling_Mod_Configuration& configuration = window->configuration();
    configuration.show();
    configuration.close();
    configuration.show();
    EXPECT_EQ(config<QLineEdit>("confirm_time")->text(), "2500");
}

// "Apprendre une touche": the next key pressed in the configuration window becomes a switch of
// the scanning window, besides Space, Enter and the mouse buttons.
TEST_F(ScanningWindowsTest, ALearnedKeyActsAsTheSwitch) {
    open({{"scrolling", "AV_10", "1"}});
    Scrolling_Mod_Configuration& configuration = window->configuration();
    configuration.show();
    QPushButton* learn = config<QPushButton>("learn_switch_key");
    EXPECT_FALSE(learn->toolTip().isEmpty());
    learn->click();
    EXPECT_TRUE(configuration.learningSwitchKey());
    QTest::keyClick(learn, Qt::Key_Shift); // a modifier on its own is no key
    EXPECT_TRUE(configuration.learningSwitchKey());
    QTest::keyClick(learn, Qt::Key_F5);
    EXPECT_FALSE(configuration.learningSwitchKey());
    EXPECT_EQ(stored("scroll", "switchKey"), "F5");
    EXPECT_EQ(config<QLineEdit>("switch_key")->text(), "F5");

    QWidget* picture = control<QWidget>(window.get(), "cardPicture");
    QTest::keyClick(picture, Qt::Key_F5);
    QTest::keyClick(picture, Qt::Key_F6);
    QTest::keyClick(picture, Qt::Key_Space);
    QTest::mouseClick(picture, Qt::RightButton);
    EXPECT_EQ(sender.sent, QStringList(3, "AV_10"));

    // Escape gives up learning; "Oublier la touche" forgets the key.
    learn->click();
    QTest::keyClick(learn, Qt::Key_Escape);
    EXPECT_FALSE(configuration.learningSwitchKey());
    EXPECT_EQ(stored("scroll", "switchKey"), "F5");
    config<QPushButton>("forget_switch_key")->click();
    EXPECT_EQ(stored("scroll", "switchKey"), "");
    QTest::keyClick(picture, Qt::Key_F5);
    EXPECT_EQ(sender.sent.size(), 3);

    // Only a key pressed in the waiting button is learned: End typed into a time box is not,
    // and neither the focus going there nor a click elsewhere leaves the button waiting.
    configuration.activateWindow();
    QLineEdit* time = config<QLineEdit>("confirm_time");
    learn->click();
    ASSERT_TRUE(configuration.learningSwitchKey());
    QTest::keyClick(time, Qt::Key_End);
    EXPECT_EQ(stored("scroll", "switchKey"), "");
    learn->click();
    QTest::mouseClick(time, Qt::LeftButton);
    EXPECT_FALSE(configuration.learningSwitchKey());
    QTest::keyClick(learn, Qt::Key_F7);
    EXPECT_EQ(stored("scroll", "switchKey"), "");
}

// A key held on X11 repeats as releases and presses. Qt marks most of them as repeats; the ones
// it does not mark come with the time stamp of the release before them. Either way, one press.
TEST_F(ScanningWindowsTest, AHeldKeyIsOnePressMarkedOrNot) {
    open({{"scrolling", "AV_10", "1"}});
    QWidget* picture = control<QWidget>(window.get(), "cardPicture");
    const auto send = [&](QEvent::Type type, ulong at, bool marked) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), marked);
        event.setTimestamp(at);
        QApplication::sendEvent(picture, &event);
    };
    send(QEvent::KeyPress, 1000, false);
    for (ulong at = 1660; at < 4000; at += 40) {
        const bool marked = (at / 40) % 2 == 0;
        send(QEvent::KeyRelease, at, marked);
        send(QEvent::KeyPress, at, marked);
    }
    send(QEvent::KeyRelease, 4000, false);
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    send(QEvent::KeyPress, 4500, false);
    send(QEvent::KeyRelease, 4600, false);
    EXPECT_EQ(sender.sent, QStringList({"AV_10", "AV_10"}));
}

// Minimized, the window pauses the scanning and drops the question nobody can see; shown again,
// it scans on.
TEST_F(ScanningWindowsTest, MinimizedItPausesAndDropsAPendingConfirmation) {
    open({{"scrolling", "AV_10", "1"},
          {"scroll", "scrollingTime", "1000"},
          {"scroll", "confirmMod", "Annuler"},
          {"scroll", "confirmTime", "3000"}});
    clickPicture();
    ASSERT_TRUE(window->logic().confirm());
    window->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->logic().confirm());
    EXPECT_FALSE(window->logic().isScrollTimerActive());
    EXPECT_FALSE(window->logic().isConfirmTimerActive());
    EXPECT_EQ(caption(), "Texte AV_10");
    window->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->logic().isScrollTimerActive());
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(ScanningWindowsTest, OptionsAreSavedAndUsedAtOnce) {
    open({{"scrolling", "AV_1", "1"}});
    QComboBox* sound = config<QComboBox>("sound_mod");
    QTest::keyClick(sound, Qt::Key_Down);
    QTest::keyClick(sound, Qt::Key_Down);
    EXPECT_EQ(stored("scroll", "soundMod"), "Parole");
    EXPECT_EQ(window->logic().options().soundMod, "Parole");

    // Typing into a list's own text saves nothing, but the scanning uses it from then on.
    QComboBox* confirm = config<QComboBox>("confirm_mod");
    confirm->lineEdit()->selectAll();
    QTest::keyClicks(confirm->lineEdit(), "Annuler");
    EXPECT_EQ(stored("scroll", "confirmMod"), "Non");
    clickPicture();
    EXPECT_EQ(caption(), "Annuler ?");

    QLineEdit* time = config<QLineEdit>("confirm_time");
    time->selectAll();
    QTest::keyClicks(time, "250");
    EXPECT_EQ(stored("scroll", "confirmTime"), "250");
    EXPECT_EQ(stored("scroll", "confirmMod"), "Annuler"); // saved with the other change
    EXPECT_TRUE(window->logic().confirm()); // the reload leaves the confirmation pending

    config<QCheckBox>("Use_Category")->click();
    config<QCheckBox>("Auto_Return")->click();
    EXPECT_EQ(stored("scroll", "useCategory"), "1");
    EXPECT_EQ(stored("scroll", "autoReturn"), "1");
}

TEST_F(ScanningWindowsTest, ReopeningTheConfigurationShowsTheStoredValues) {
    open();
    Scrolling_Mod_Configuration& configuration = window->configuration();
    configuration.show();
    QComboBox* sound = config<QComboBox>("sound_mod");
    sound->lineEdit()->selectAll();
    QTest::keyClicks(sound->lineEdit(), "Bip");
    configuration.close();
    configuration.show();
    EXPECT_EQ(sound->currentText(), "Non");
    EXPECT_EQ(window->logic().options().soundMod, "Non");
}

TEST_F(ScanningWindowsTest, AFailedSaveIsShownInTheWindowAndKeepsWhatTheUserSet) {
    open();
    SettingsStore unwritable(settings.folder() + "/missing/Ruvo Manager.ini");
    Scrolling_Mod other(*cards, unwritable, sender, settings.folder(), player);
    other.show();
    Scrolling_Mod_Configuration& configuration = other.configuration();
    configuration.show();
    QCheckBox* box = configuration.findChild<QCheckBox*>("AV_1_Check");
    box->click();
    QLineEdit* category = configuration.findChild<QLineEdit*>("AV_1_Text");
    QTest::keyClicks(category, "Mouvements");
    // No box took a key: what was typed is there whole, and the window says why it is not kept.
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(category->text(), "Mouvements");
    auto* problem = configuration.findChild<QLabel*>("options_problem");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains(unwritable.path())) << problem->text().toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(ScanningWindowsTest, TheSwitchIsThePictureSpaceOrEnter) {
    open({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    EXPECT_EQ(window->windowTitle(), "Mode défilement");
    EXPECT_EQ(control<QLabel>(window.get(), "CardText")->font().pointSize(), 24);
    ASSERT_EQ(caption(), "Texte AV_10");
    clickPicture();
    QTest::keyClick(control<QLabel>(window.get(), "cardPicture"), Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(window.get(), Qt::Key_A);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(control<QLabel>(window.get(), "cardPicture"), &held);
    EXPECT_EQ(sender.sent, QStringList(4, "AV_10"));
}

TEST_F(ScanningWindowsTest, PauseAndConfigurationButtons) {
    open({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    control<QCheckBox>(window.get(), "Scrolling_Pause")->click();
    window->logic().tickScroll();
    EXPECT_EQ(caption(), "Texte AV_10");
    clickPicture();
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});

    EXPECT_FALSE(window->configuration().isVisible());
    control<QPushButton>(window.get(), "Scrolling_Configuraton_Button")->click();
    EXPECT_TRUE(window->configuration().isVisible());
}

TEST_F(ScanningWindowsTest, TimersRunWhileTheWindowIsShown) {
    open({{"scroll", "scrollingTime", "800"}});
    EXPECT_TRUE(window->logic().isScrollTimerActive());
    EXPECT_TRUE(window->logic().isConfirmTimerActive());
    window->close();
    EXPECT_FALSE(window->logic().isScrollTimerActive());
    EXPECT_FALSE(window->logic().isConfirmTimerActive());
}

// The notice shows in the scanning window, no box: the switch stays with the pupil.
TEST_F(ScanningWindowsTest, OneNoticeWhenThereIsNoSoundDevice) {
    player.output = false;
    open({{"scrolling", "AV_1", "1"}, {"scroll", "soundMod", "Bip"}});
    clickPicture();
    clickPicture();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(window->notice(),
              "No sound device was found: the scanning mode goes on without sound.");
    EXPECT_TRUE(control<QWidget>(window.get(), "ScanningNotice")->isVisible());
    EXPECT_EQ(sender.sent.size(), 2);
    control<QPushButton>(window.get(), "ScanningNoticeButton")->click();
    EXPECT_EQ(window->notice(), "");
    clickPicture();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->notice(), ""); // once
}

// The time left of a pending confirmation, under the question.
TEST_F(ScanningWindowsTest, APendingConfirmationShowsItsCountdown) {
    open({{"scrolling", "AV_1", "1"},
          {"scroll", "confirmMod", "Annuler"},
          {"scroll", "confirmTime", "2500"}});
    auto* bar = control<QProgressBar>(window.get(), "confirm_countdown");
    EXPECT_FALSE(bar->isVisible());
    // The countdown counts the time that went by, however often its timer came.
    static qint64 now = 0; // outlives the window
    window->logic().setClock([] { return now; });
    clickPicture();
    ASSERT_EQ(caption(), "Annuler ?");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 2500);
    EXPECT_EQ(bar->value(), 2500);
    EXPECT_EQ(bar->text(), "3 s");
    for (int i = 0; i < 4; ++i) {
        now += 250;
        window->logic().tickConfirm();
    }
    EXPECT_EQ(bar->value(), 1500);
    EXPECT_EQ(bar->text(), "2 s");
    clickPicture(); // cancelled
    EXPECT_FALSE(bar->isVisible());

    // Nothing to count down: a confirmation that waits for the second press, or none wanted.
    settings.set("scroll", "confirmTime", "0");
    window->load_scrollConfiguration();
    clickPicture();
    EXPECT_TRUE(window->logic().confirm());
    EXPECT_FALSE(bar->isVisible());
    clickPicture();
    settings.set("scroll", "confirmTime", "2500");
    settings.set("scroll", "showCountdown", "0");
    window->load_scrollConfiguration();
    clickPicture();
    EXPECT_TRUE(window->logic().confirm());
    EXPECT_FALSE(bar->isVisible());
}

// The pupil's view: the picture scaled to the screen, nothing but it and the caption; Escape or
// another window of the console leaves it; the option opens the window in it.
TEST_F(ScanningWindowsTest, FullScreenViewForThePupil) {
    open({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    QPushButton* fullScreen = control<QPushButton>(window.get(), "Scrolling_FullScreen_Button");
    EXPECT_FALSE(fullScreen->toolTip().isEmpty());
    fullScreen->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->pupilView());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_FALSE(control<QPushButton>(window.get(), "Scrolling_Configuraton_Button")->isVisible());
    EXPECT_FALSE(control<QCheckBox>(window.get(), "Scrolling_Pause")->isVisible());
    QWidget* picture = control<QWidget>(window.get(), "cardPicture");
    EXPECT_GT(picture->width(), 737 / 2);
    EXPECT_GT(control<QLabel>(window.get(), "CardText")->font().pixelSize(), 24);
    // The time left of a confirmation as large as the screen allows too, dark on light over the
    // bar and beside it.
    auto* countdown = control<QProgressBar>(window.get(), "confirm_countdown");
    EXPECT_GE(countdown->font().pixelSize(), std::max(24, window->height() / 24));
    const QPalette colours = countdown->palette();
    EXPECT_GE(contrast(colours.color(QPalette::Text), colours.color(QPalette::Base)), 4.5);
    EXPECT_GE(
        contrast(colours.color(QPalette::HighlightedText), colours.color(QPalette::Highlight)),
        4.5);
    QTest::keyClick(picture, Qt::Key_Space); // the switch still acts
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    QTest::keyClick(picture, Qt::Key_Escape);
    EXPECT_FALSE(window->pupilView());
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->size(), QSize(766, 616));
    EXPECT_EQ(picture->size(), QSize(737, 473));
    EXPECT_EQ(control<QLabel>(window.get(), "CardText")->font().pointSize(), 24);

    // The teacher going to the configuration window leaves the pupil's view.
    fullScreen->click();
    ASSERT_TRUE(window->pupilView());
    Scrolling_Mod_Configuration& configuration = window->configuration();
    configuration.show();
    configuration.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return !window->pupilView(); }));

    // Opened with the option set, the window shows the pupil's view at once.
    configuration.close();
    window->close();
    settings.set("scroll", "fullScreen", "1");
    window->show();
    EXPECT_TRUE(waitUntil([&] { return window->pupilView(); }));
    window->close();
    EXPECT_FALSE(window->pupilView());
}

// While the scanning window is open the console's notices go to it: an error at once, a notice
// that waits until the teacher's "OK"; closed, to the boxes.
TEST_F(ScanningWindowsTest, PromptsGoToTheOpenScanningWindow) {
    open();
    ScanningPrompts routed(prompts);
    routed.setScanningWindow(window.get());
    routed.error("The port is gone.");
    EXPECT_EQ(window->notice(), "The port is gone.");
    EXPECT_TRUE(prompts.errors.isEmpty());
    int acknowledged = 0;
    const auto acknowledge = [&] {
        ++acknowledged;
    };
    routed.message("Wait for the robot.", nullptr, acknowledge);
    EXPECT_EQ(window->notice(), "Wait for the robot.");
    EXPECT_EQ(acknowledged, 0);
    control<QPushButton>(window.get(), "ScanningNoticeButton")->click();
    EXPECT_EQ(acknowledged, 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(window->notice(), "");

    // Closed while the notice waits: it goes to the boxes, to be acknowledged there.
    routed.message("Wait again.", nullptr, acknowledge);
    window->close();
    EXPECT_EQ(prompts.messages, QStringList{"Wait again."});
    EXPECT_EQ(acknowledged, 2);

    // Taken away by its owner (a stopped transmission): gone, never answered.
    window->show();
    auto owner = std::make_unique<QObject>();
    routed.message("Wait for the end.", owner.get(), acknowledge);
    EXPECT_EQ(window->notice(), "Wait for the end.");
    owner.reset();
    EXPECT_EQ(window->notice(), "");
    window->close();
    EXPECT_EQ(acknowledged, 2);
    EXPECT_EQ(prompts.messages.size(), 1);
    routed.error("Closed.");
    EXPECT_EQ(prompts.errors, QStringList{"Closed."});
}

} // namespace
