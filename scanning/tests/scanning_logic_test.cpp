#include "scanning_fakes.h"

#include "card_list.h"
#include "paths.h"
#include "scanning_logic.h"
#include "settings_store.h"
#include "test_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScanningLogicTest : public ::testing::Test {
protected:
    // Loads the scanning with these settings; every other card takes no part.
    void load(std::initializer_list<TestSettings::Entry> entries) {
        for (const TestSettings::Entry& e : entries)
            settings.set(e.section, e.key, e.value);
        cards = std::make_unique<cardListClass>(settings.path(), settings.folder());
        ASSERT_TRUE(cards->isValid()) << cards->error().toStdString();
        logic = std::make_unique<ScanningLogic>(*cards, store, sender, player, settings.folder());
        logic->load_scrollConfiguration();
    }

    QString media(const QString& kind, const QString& file) const {
        return mediaFile(settings.folder(), kind, file);
    }
    // Puts a file in the media folder.
    QString addMedia(const QString& kind, const QString& file) {
        const QString path = media(kind, file);
        QDir().mkpath(QFileInfo(path).path());
        writeFileBytes(path, "RIFF");
        return path;
    }
    QString beep() const { return media("son", "bip.wav"); }

    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            logic->tickScroll();
    }
    // Lets the confirmation timer run for ms milliseconds.
    void confirmFor(int ms) {
        for (int i = 0; i < ms / 10; ++i)
            logic->tickConfirm();
    }
    QString caption() const { return logic->caption(); }
    void setOption(QString ScanningOptions::*field, const QString& value) {
        ScanningOptions o = logic->options();
        o.*field = value;
        logic->setOptions(o);
    }

    TestSettings settings;
    SettingsStore store{settings.path()};
    RecordingCardSender sender;
    RecordingSoundPlayer player;
    std::unique_ptr<cardListClass> cards;
    std::unique_ptr<ScanningLogic> logic;
};

const TestSettings::Entry useCategories{"scroll", "useCategory", "1"};

TEST_F(ScanningLogicTest, WithoutCategoriesTheCardAfterTheStartComesFirst) {
    const QString picture = addMedia("image", "av_20.bmp");
    load({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}, {"scrolling", "AV_20", "1"}});
    EXPECT_EQ(caption(), "Texte AV_10");
    EXPECT_EQ(logic->picture(), ""); // av_10.bmp is missing: empty picture area
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_20");
    EXPECT_EQ(logic->picture(), picture);
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_1");
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_10");
    EXPECT_TRUE(player.played.isEmpty()); // stepping is silent
}

TEST_F(ScanningLogicTest, CategoryCycleStartsAtTheThirdPositionAndWrapsToTheSecond) {
    const QString own = addMedia("image", "categorie Tourner.bmp");
    const QString generic = addMedia("image", "categorie.bmp");
    load({useCategories,
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Avancer"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    EXPECT_TRUE(logic->categoryScroll());
    EXPECT_EQ(caption(), "Tourner");
    EXPECT_EQ(logic->picture(), own);
    ticks(1);
    EXPECT_EQ(caption(), "Avancer");
    EXPECT_EQ(logic->picture(), generic); // no picture of its own
    ticks(1);
    EXPECT_EQ(caption(), "Tourner");

    QFile::remove(generic);
    ticks(1);
    EXPECT_EQ(logic->picture(), ""); // no generic picture either
}

TEST_F(ScanningLogicTest, ASingleCategoryIsShownAtEveryStep) {
    load({useCategories, {"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    EXPECT_EQ(caption(), "Autres");
    ticks(3);
    EXPECT_EQ(caption(), "Autres");
    EXPECT_EQ(logic->currentCategory(), 2);
}

// The scanning of one category, from entering it to sending a card and the return card.
TEST_F(ScanningLogicTest, CategoryClickEntersAndCardClickSends) {
    const QString returnSound = addMedia("son", "sort de categorie.wav");
    load({useCategories,
          {"scroll", "soundMod", "Bip"},
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Avancer"},
          {"scrolling", "RE_1", "1"},
          {"category", "RE_1", "Avancer"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    ticks(1);
    ASSERT_EQ(caption(), "Avancer");
    logic->click();
    EXPECT_EQ(player.played, QStringList{beep()}); // beep, no speech in "Bip"
    EXPECT_FALSE(logic->categoryScroll());
    // currentCardIndex kept its value 1: the first real card comes next
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_1");
    logic->click();
    EXPECT_EQ(sender.sent, QStringList{"AV_1"});
    EXPECT_FALSE(logic->categoryScroll()); // no automatic return
    ticks(2);
    EXPECT_EQ(caption(), "Retour aux catégories");
    EXPECT_EQ(logic->picture(), ""); // categorie.bmp is missing

    player.played.clear();
    setOption(&ScanningOptions::soundMod, "Non");
    logic->click();
    EXPECT_EQ(player.played, QStringList{returnSound}); // no beep, the return sound all the same
    EXPECT_TRUE(logic->categoryScroll());
    EXPECT_EQ(logic->currentCategory(), 2);
    ticks(1);
    EXPECT_EQ(caption(), "Tourner");
    // Entering right after the return: the index is 1, so the first real card comes next
    logic->click();
    ticks(1);
    EXPECT_EQ(caption(), "Texte TG_90");
    EXPECT_EQ(sender.sent, QStringList{"AV_1"});
}

TEST_F(ScanningLogicTest, AutomaticReturnAfterACardSentAtOnce) {
    load({useCategories,
          {"scroll", "autoReturn", "1"},
          {"scrolling", "AV_1", "1"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    ASSERT_EQ(caption(), "Tourner");
    logic->click();
    ticks(1);
    ASSERT_EQ(caption(), "Texte TG_90");
    logic->click();
    EXPECT_EQ(sender.sent, QStringList{"TG_90"});
    EXPECT_TRUE(logic->categoryScroll());
    EXPECT_EQ(logic->currentCategory(), 2);
    ticks(1);
    EXPECT_EQ(caption(), "Tourner");
}

TEST_F(ScanningLogicTest, SpeechOfCardsAndCategories) {
    const QString av1 = addMedia("son", "av_1.wav");
    const QString tourner = addMedia("son", "categorie Tourner.wav");
    load({useCategories,
          {"scroll", "soundMod", "Parole"},
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Avancer"},
          {"scrolling", "AV_10", "1"},
          {"category", "AV_10", "Avancer"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    ASSERT_EQ(caption(), "Tourner");
    logic->click();
    EXPECT_EQ(player.played, QStringList({beep(), tourner}));

    logic->load_scrollConfiguration();
    ticks(1);
    ASSERT_EQ(caption(), "Avancer");
    player.played.clear();
    logic->click(); // no speech of its own: the generic entering sound
    EXPECT_EQ(player.played, QStringList({beep(), media("son", "entre dans categorie.wav")}));

    ticks(1);
    ASSERT_EQ(caption(), "Texte AV_1");
    player.played.clear();
    logic->click();
    EXPECT_EQ(player.played, QStringList({beep(), av1}));
    ticks(1);
    player.played.clear();
    logic->click(); // av_10.wav is missing: skipped
    EXPECT_EQ(player.played, QStringList{beep()});
    EXPECT_EQ(sender.sent, QStringList({"AV_1", "AV_10"}));
}

TEST_F(ScanningLogicTest, AcceptConfirmation) {
    load({{"scroll", "confirmMod", "Accepter"},
          {"scroll", "confirmTime", "1000"},
          {"scrolling", "AV_1", "1"},
          {"scrolling", "AV_10", "1"}});
    QSignalSpy repaints(logic.get(), &ScanningLogic::displayChanged);
    ASSERT_EQ(caption(), "Texte AV_10");
    logic->click();
    EXPECT_EQ(caption(), "Accepter ?");
    EXPECT_TRUE(logic->confirm());
    EXPECT_EQ(logic->confirmCard()->name, "AV_10");
    ticks(3); // the question holds the display
    confirmFor(990);
    EXPECT_EQ(caption(), "Accepter ?");
    logic->click();
    EXPECT_EQ(caption(), "OK !");
    EXPECT_EQ(repaints.last().at(0).toBool(), true); // painted before the send
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    EXPECT_FALSE(logic->confirm());

    // Without the second click: the card's text comes back after the time, nothing is sent.
    logic->click();
    confirmFor(990);
    EXPECT_TRUE(logic->confirm());
    confirmFor(10);
    EXPECT_FALSE(logic->confirm());
    EXPECT_EQ(caption(), "Texte AV_10");
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_1");
}

TEST_F(ScanningLogicTest, CancelConfirmationWithoutAutomaticReturn) {
    load({useCategories,
          {"scroll", "autoReturn", "1"},
          {"scroll", "confirmMod", "Annuler"},
          {"scroll", "confirmTime", "500"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    logic->click();
    ticks(1);
    ASSERT_EQ(caption(), "Texte TG_90");
    logic->click();
    EXPECT_EQ(caption(), "Annuler ?");
    logic->click(); // a second click cancels
    EXPECT_EQ(caption(), "OK !");
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_FALSE(logic->confirm());

    logic->click();
    confirmFor(490);
    EXPECT_TRUE(sender.sent.isEmpty());
    confirmFor(10); // time is up: sent
    EXPECT_EQ(sender.sent, QStringList{"TG_90"});
    EXPECT_EQ(caption(), "Texte TG_90");
    EXPECT_FALSE(logic->categoryScroll()); // never an automatic return after a confirmation
}

TEST_F(ScanningLogicTest, AConfirmationTimeOfZeroOrLessWaitsForTheSecondClick) {
    for (const char* time : {"0", "-100"}) {
        load({{"scroll", "confirmMod", "Annuler"},
              {"scroll", "confirmTime", time},
              {"scrolling", "AV_1", "1"}});
        logic->click();
        confirmFor(5000);
        ticks(5);
        EXPECT_TRUE(logic->confirm()) << time;
        EXPECT_EQ(caption(), "Annuler ?") << time;
        EXPECT_TRUE(sender.sent.isEmpty()) << time;
        logic->click();
        EXPECT_FALSE(logic->confirm()) << time;
        EXPECT_TRUE(sender.sent.isEmpty()) << time;
    }
}

TEST_F(ScanningLogicTest, AConfirmationWhoseModeChangedEndsWithoutSending) {
    load({{"scroll", "confirmMod", "Accepter"}, {"scrolling", "AV_1", "1"}});
    logic->click();
    setOption(&ScanningOptions::confirmMod, "Non");
    logic->click();
    EXPECT_FALSE(logic->confirm());
    EXPECT_EQ(caption(), "Texte AV_1");

    setOption(&ScanningOptions::confirmMod, "Bof");
    logic->click();
    EXPECT_EQ(caption(), "Bof ?");
    confirmFor(1000);
    EXPECT_FALSE(logic->confirm());
    EXPECT_EQ(caption(), "Texte AV_1");
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(ScanningLogicTest, AReloadKeepsAPendingConfirmationOnDisplay) {
    load({{"scroll", "confirmMod", "Accepter"},
          {"scrolling", "AV_1", "1"},
          {"scrolling", "AV_10", "1"},
          {"scrolling", "AV_20", "1"}});
    logic->click();
    logic->load_scrollConfiguration();
    EXPECT_TRUE(logic->confirm());
    EXPECT_EQ(caption(), "Accepter ?");
    logic->click();
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_10"); // the scanning starts again after the start
}

TEST_F(ScanningLogicTest, PauseHoldsTheDisplayButNotTheSwitch) {
    load({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    logic->setPaused(true);
    ticks(5);
    EXPECT_EQ(caption(), "Texte AV_10");
    logic->click();
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    logic->setPaused(false);
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_1");

    // A reload shows its first element even while paused: the one a click then selects.
    logic->setPaused(true);
    logic->load_scrollConfiguration();
    EXPECT_EQ(caption(), "Texte AV_10");
    logic->click();
    EXPECT_EQ(sender.sent, QStringList({"AV_10", "AV_10"}));
}

TEST_F(ScanningLogicTest, NothingToScan) {
    load({});
    EXPECT_EQ(caption(), "Aucune carte");
    EXPECT_EQ(logic->picture(), "");
    ticks(2);
    logic->click();
    EXPECT_TRUE(sender.sent.isEmpty());

    load({useCategories, {"scroll", "confirmMod", "Accepter"}});
    EXPECT_EQ(logic->categories().size(), 1);
    ticks(2);
    EXPECT_EQ(caption(), "Aucune carte");
    logic->click();
    EXPECT_FALSE(logic->confirm());
    EXPECT_TRUE(sender.sent.isEmpty());
}

// A click acts on what is shown: right after entering a category no card of it is on display,
// and the index kept from the category before may lie beyond its end.
TEST_F(ScanningLogicTest, AClickBeforeTheFirstCardOfACategoryIsShownSelectsNothing) {
    load({useCategories,
          {"scroll", "autoReturn", "1"},
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "A"},
          {"scrolling", "TG_1", "1"},
          {"scrolling", "TG_15", "1"},
          {"scrolling", "TG_30", "1"},
          {"category", "TG_1", "T"},
          {"category", "TG_15", "T"},
          {"category", "TG_30", "T"}});
    ASSERT_EQ(caption(), "T");
    logic->click();
    ticks(3);
    ASSERT_EQ(caption(), "Texte TG_30");
    logic->click(); // sent, and back to the categories with the index at 4
    ticks(2);
    ASSERT_EQ(caption(), "A");
    logic->click(); // enters A, whose list holds 2
    logic->click(); // A is still on display: nothing to send
    EXPECT_EQ(sender.sent, QStringList{"TG_30"});
    ticks(1);
    EXPECT_EQ(caption(), "Retour aux catégories");
}

TEST_F(ScanningLogicTest, TheDisplayHoldsWhileACardIsSent) {
    load({{"scroll", "confirmMod", "Annuler"},
          {"scroll", "confirmTime", "100"},
          {"scrolling", "AV_1", "1"},
          {"scrolling", "AV_10", "1"},
          {"scrolling", "AV_20", "1"}});
    logic->click();
    int pendingBefore = 0;
    sender.duringSend = [&] {
        // Timers fire while the link waits for the robot; the user clicks.
        ticks(3);
        confirmFor(200);
        EXPECT_EQ(caption(), "Texte AV_10");
        pendingBefore = logic->confirm();
        logic->click();
        logic->click();
    };
    confirmFor(100); // time is up: AV_10 goes out
    EXPECT_EQ(pendingBefore, 1);
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    EXPECT_TRUE(sender.nestedSends.isEmpty());
    // The click made meanwhile was handled afterwards, once: a new confirmation of AV_10.
    EXPECT_TRUE(logic->confirm());
    EXPECT_EQ(caption(), "Annuler ?");
    EXPECT_EQ(logic->countdown(), 100);
}

TEST_F(ScanningLogicTest, AClickDuringAnotherTransmissionWaitsForItsEnd) {
    load({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    sender.beginOther();
    logic->click();
    ticks(2);
    EXPECT_EQ(caption(), "Texte AV_10");
    EXPECT_TRUE(sender.sent.isEmpty());
    sender.endOther();
    QCoreApplication::processEvents();
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
}

TEST_F(ScanningLogicTest, WithoutASoundDeviceTheScanningIsSilentWithOneNotice) {
    player.output = false;
    load({{"scroll", "soundMod", "Bip"}, {"scrolling", "AV_1", "1"}});
    QSignalSpy notices(logic.get(), &ScanningLogic::soundDeviceMissing);
    logic->click();
    logic->click();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_EQ(sender.sent, QStringList({"AV_1", "AV_1"}));
}

TEST_F(ScanningLogicTest, ScanningTimer) {
    load({{"scroll", "scrollingTime", "750"}});
    EXPECT_EQ(logic->scrollInterval(), 750);
    EXPECT_FALSE(logic->isScrollTimerActive());
    logic->start();
    EXPECT_TRUE(logic->isScrollTimerActive());
    EXPECT_TRUE(logic->isConfirmTimerActive());
    logic->setScrollTime("");
    logic->setScrollTime("abc");
    EXPECT_EQ(logic->scrollInterval(), 750);
    logic->setScrollTime("0");
    EXPECT_FALSE(logic->isScrollTimerActive());
    logic->setScrollTime("5");
    EXPECT_TRUE(logic->isScrollTimerActive());
    EXPECT_EQ(logic->scrollInterval(), 5);
    logic->stop();
    EXPECT_FALSE(logic->isScrollTimerActive());
    EXPECT_FALSE(logic->isConfirmTimerActive());
}

} // namespace
