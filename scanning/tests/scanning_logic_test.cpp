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

#include <algorithm>
#include <memory>
#include <vector>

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
        logic->setClock([this] { return now; });
        logic->load_scrollConfiguration();
    }

    // A deliberate press, a second after the last thing that happened.
    void press() {
        now += 1000;
        logic->click();
    }

    // What the switch does at a time: goes down, goes up, or repeats while held (a key's own
    // repeat, as the window tells it).
    struct SwitchEvent {
        qint64 at;
        enum Kind { Down, Up, Repeat } kind;
    };

    // Runs the scanning on the test clock until the given time: the scanning timer when its
    // step is due, the confirmation timer every tick and the presses at their times (a step
    // due at the time of a press comes first).
    void runUntil(qint64 until, const std::vector<qint64>& presses = {}) {
        std::vector<SwitchEvent> events;
        for (const qint64 at : presses) {
            events.push_back({at, SwitchEvent::Down});
            events.push_back({at, SwitchEvent::Up});
        }
        play(until, events);
    }
    void play(qint64 until, std::vector<SwitchEvent> events) {
        std::stable_sort(events.begin(), events.end(),
                         [](const SwitchEvent& a, const SwitchEvent& b) { return a.at < b.at; });
        auto next = events.begin();
        qint64 nextConfirmTick = now + ScanningLogic::confirmTickMs;
        for (;;) {
            const std::optional<qint64> step = logic->nextStepDue();
            const qint64 eventAt = next != events.end() ? next->at : until + 1;
            const qint64 t = std::min({step.value_or(until + 1), eventAt, nextConfirmTick});
            if (t > until)
                break;
            now = t;
            if (step && *step == t) {
                logic->tickScroll();
            } else if (eventAt == t) {
                if (next->kind == SwitchEvent::Up)
                    logic->switchUp();
                else
                    logic->switchDown(next->kind == SwitchEvent::Repeat);
                ++next;
            } else {
                logic->tickConfirm();
                nextConfirmTick += ScanningLogic::confirmTickMs;
            }
        }
        now = until;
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
        for (int i = 0; i < ms / ScanningLogic::confirmTickMs; ++i) {
            now += ScanningLogic::confirmTickMs;
            logic->tickConfirm();
        }
    }
    QString caption() const { return logic->caption(); }
    void setOption(QString ScanningOptions::*field, const QString& value) {
        ScanningOptions o = logic->options();
        o.*field = value;
        logic->setOptions(o);
    }

    qint64 now = 0;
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
    load({useCategories,
          {"scrolling", "AV_1", "1"},
          {"category", "AV_1", "Avancer"},
          {"scrolling", "TG_90", "1"},
          {"category", "TG_90", "Tourner"}});
    EXPECT_TRUE(logic->categoryScroll());
    EXPECT_EQ(caption(), "Tourner");
    EXPECT_EQ(logic->picture(), own);
    EXPECT_EQ(logic->pictureName(), "");
    ticks(1);
    EXPECT_EQ(caption(), "Avancer");
    // No picture of its own: its name is painted, on nothing while there is no background.
    EXPECT_EQ(logic->picture(), "");
    EXPECT_EQ(logic->pictureName(), "Avancer");
    ticks(1);
    EXPECT_EQ(caption(), "Tourner");

    // The generic picture reads "Catégories": it stays the return card's. The background of
    // category pictures takes the name.
    addMedia("image", "categorie.bmp");
    const QString background = addMedia("image", "categorie-fond.bmp");
    ticks(1);
    EXPECT_EQ(logic->picture(), background);
    EXPECT_EQ(logic->pictureName(), "Avancer");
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
    press();
    EXPECT_EQ(player.played, QStringList{beep()}); // beep, no speech in "Bip"
    EXPECT_FALSE(logic->categoryScroll());
    // currentCardIndex kept its value 1: the first real card comes next
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_1");
    press();
    EXPECT_EQ(sender.sent, QStringList{"AV_1"});
    EXPECT_FALSE(logic->categoryScroll()); // no automatic return
    ticks(2);
    EXPECT_EQ(caption(), "Retour aux catégories");
    EXPECT_EQ(logic->picture(), ""); // categorie.bmp is missing

    player.played.clear();
    setOption(&ScanningOptions::soundMod, "Non");
    press();
    EXPECT_EQ(player.played, QStringList{returnSound}); // no beep, the return sound all the same
    EXPECT_TRUE(logic->categoryScroll());
    EXPECT_EQ(logic->currentCategory(), 2);
    ticks(1);
    EXPECT_EQ(caption(), "Tourner");
    // Entering right after the return: the index is 1, so the first real card comes next
    press();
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
    press();
    ticks(1);
    ASSERT_EQ(caption(), "Texte TG_90");
    press();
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
    press();
    EXPECT_EQ(player.played, QStringList({beep(), tourner}));

    logic->load_scrollConfiguration();
    ticks(1);
    ASSERT_EQ(caption(), "Avancer");
    player.played.clear();
    press(); // no speech of its own: the generic entering sound
    EXPECT_EQ(player.played, QStringList({beep(), media("son", "entre dans categorie.wav")}));

    ticks(1);
    ASSERT_EQ(caption(), "Texte AV_1");
    player.played.clear();
    press();
    EXPECT_EQ(player.played, QStringList({beep(), av1}));
    ticks(1);
    player.played.clear();
    press(); // av_10.wav is missing: skipped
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
    press();
    EXPECT_EQ(caption(), "Accepter ?");
    EXPECT_TRUE(logic->confirm());
    EXPECT_EQ(logic->confirmCard()->name, "AV_10");
    ticks(3); // the question holds the display
    confirmFor(990);
    EXPECT_EQ(caption(), "Accepter ?");
    press();
    EXPECT_EQ(caption(), "OK !");
    EXPECT_EQ(repaints.last().at(0).toBool(), true); // painted before the send
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    EXPECT_FALSE(logic->confirm());

    // Without the second click: the card's text comes back after the time, nothing is sent.
    press();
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
    press();
    ticks(1);
    ASSERT_EQ(caption(), "Texte TG_90");
    press();
    EXPECT_EQ(caption(), "Annuler ?");
    press(); // a second click cancels
    EXPECT_EQ(caption(), "OK !");
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_FALSE(logic->confirm());

    press();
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
        press();
        confirmFor(5000);
        ticks(5);
        EXPECT_TRUE(logic->confirm()) << time;
        EXPECT_EQ(caption(), "Annuler ?") << time;
        EXPECT_TRUE(sender.sent.isEmpty()) << time;
        press();
        EXPECT_FALSE(logic->confirm()) << time;
        EXPECT_TRUE(sender.sent.isEmpty()) << time;
    }
}

TEST_F(ScanningLogicTest, AConfirmationWhoseModeChangedEndsWithoutSending) {
    load({{"scroll", "confirmMod", "Accepter"}, {"scrolling", "AV_1", "1"}});
    press();
    setOption(&ScanningOptions::confirmMod, "Non");
    press();
    EXPECT_FALSE(logic->confirm());
    EXPECT_EQ(caption(), "Texte AV_1");

    setOption(&ScanningOptions::confirmMod, "Bof");
    press();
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
    press();
    logic->load_scrollConfiguration();
    EXPECT_TRUE(logic->confirm());
    EXPECT_EQ(caption(), "Accepter ?");
    press();
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_10"); // the scanning starts again after the start
}

TEST_F(ScanningLogicTest, PauseHoldsTheDisplayButNotTheSwitch) {
    load({{"scrolling", "AV_1", "1"}, {"scrolling", "AV_10", "1"}});
    logic->setPaused(true);
    ticks(5);
    EXPECT_EQ(caption(), "Texte AV_10");
    press();
    EXPECT_EQ(sender.sent, QStringList{"AV_10"});
    logic->setPaused(false);
    ticks(1);
    EXPECT_EQ(caption(), "Texte AV_1");

    // A reload shows its first element even while paused: the one a click then selects.
    logic->setPaused(true);
    logic->load_scrollConfiguration();
    EXPECT_EQ(caption(), "Texte AV_10");
    press();
    EXPECT_EQ(sender.sent, QStringList({"AV_10", "AV_10"}));
}

TEST_F(ScanningLogicTest, NothingToScan) {
    load({});
    EXPECT_EQ(caption(), "Aucune carte");
    EXPECT_EQ(logic->picture(), "");
    ticks(2);
    press();
    EXPECT_TRUE(sender.sent.isEmpty());

    load({useCategories, {"scroll", "confirmMod", "Accepter"}});
    EXPECT_EQ(logic->categories().size(), 1);
    ticks(2);
    EXPECT_EQ(caption(), "Aucune carte");
    press();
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
    press();
    ticks(3);
    ASSERT_EQ(caption(), "Texte TG_30");
    press(); // sent, and back to the categories with the index at 4
    ticks(2);
    ASSERT_EQ(caption(), "A");
    press(); // enters A, whose list holds 2
    press(); // A is still on display: nothing to send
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
    press();
    int pendingBefore = 0;
    sender.duringSend = [&] {
        // Timers fire while the link waits for the robot; the user clicks.
        ticks(3);
        confirmFor(200);
        EXPECT_EQ(caption(), "Texte AV_10");
        pendingBefore = logic->confirm();
        press();
        press();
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
    press();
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
    press();
    press();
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

// The switch against the clock: presses at given times (in ms from the first display, at 0),
// scanning time 1000 ms, no confirmation unless the row sets one. Without categories AV_10 is
// shown from 0, AV_20 from the first step, AV_1 from the second; with categories B (TG_90) is
// shown from 0, A (AV_1, AV_10) from 1000.
TEST_F(ScanningLogicTest, PressTimesAgainstWhatIsSelected) {
    struct Row {
        const char* what;
        std::vector<TestSettings::Entry> settings;
        std::vector<qint64> presses;
        QStringList sent;
    };
    const TestSettings::Entry noDebounce{"scroll", "debounceTime", "0"};
    const TestSettings::Entry grace200{"scroll", "graceTime", "200"};
    const std::vector<TestSettings::Entry> categories = {useCategories,
                                                         {"scrolling", "AV_20", "0"},
                                                         {"category", "AV_1", "A"},
                                                         {"category", "AV_10", "A"},
                                                         {"scrolling", "TG_90", "1"},
                                                         {"category", "TG_90", "B"}};
    const auto with = [&](std::vector<TestSettings::Entry> a,
                          std::initializer_list<TestSettings::Entry> more) {
        a.insert(a.end(), more);
        return a;
    };
    const Row rows[] = {
        {"one press", {}, {500}, {"AV_10"}},
        {"a bounce within the default 300 ms is the same press", {}, {500, 525}, {"AV_10"}},
        {"the debounce time counts from the last press seen, taken or not",
         {},
         {500, 700, 900, 1100},
         {"AV_10"}},
        {"without debounce every press counts", {noDebounce}, {500, 525}, {"AV_10", "AV_10"}},
        {"a bounce does not answer the question",
         {{"scroll", "confirmMod", "Accepter"}, {"scroll", "confirmTime", "5000"}},
         {500, 525},
         {}},
        {"a second press past the debounce time does",
         {{"scroll", "confirmMod", "Accepter"}, {"scroll", "confirmTime", "5000"}},
         {500, 900},
         {"AV_10"}},
        {"without grace a press as the step comes acts on the new element", {}, {1000}, {"AV_20"}},
        {"without grace, just after the step", {}, {1050}, {"AV_20"}},
        {"within the grace time the element before the step", {grace200}, {1050}, {"AV_10"}},
        {"at the end of the grace time", {grace200}, {1199}, {"AV_10"}},
        {"past the grace time", {grace200}, {1200}, {"AV_20"}},
        {"a press gives a whole scanning time: no step at 1000",
         {noDebounce},
         {500, 1400},
         {"AV_10", "AV_10"}},
        {"the next step comes 1000 after the press", {noDebounce}, {500, 1600}, {"AV_10", "AV_20"}},
        {"the grace time after a step timed from a press",
         {noDebounce, grace200},
         {500, 1550},
         {"AV_10", "AV_10"}},
        {"entering a category: its first card comes a whole time later and stays one",
         with(categories, {{"scroll", "firstElementDelay", "1"}}),
         {1500, 3600},
         {"AV_10"}},
        {"with a first-element delay of 2 the first card stays two scanning times",
         with(categories, {{"scroll", "firstElementDelay", "2"}}),
         {1500, 3600},
         {"AV_1"}},
        {"and the next card comes after them",
         with(categories, {{"scroll", "firstElementDelay", "2"}}),
         {1500, 4600},
         {"AV_10"}},
    };
    for (const Row& row : rows) {
        sender.sent.clear();
        now = 0;
        // What every row starts from: the defaults of what the rows change.
        std::vector<TestSettings::Entry> entries = {{"scroll", "scrollingTime", "1000"},
                                                    {"scroll", "debounceTime", "300"},
                                                    {"scroll", "graceTime", "0"},
                                                    {"scroll", "firstElementDelay", "1"},
                                                    {"scroll", "confirmMod", "Non"},
                                                    {"scroll", "useCategory", "0"},
                                                    {"scrolling", "AV_1", "1"},
                                                    {"scrolling", "AV_10", "1"},
                                                    {"scrolling", "AV_20", "1"},
                                                    {"scrolling", "TG_90", "0"},
                                                    {"category", "AV_1", ""},
                                                    {"category", "AV_10", ""},
                                                    {"category", "TG_90", ""}};
        entries.insert(entries.end(), row.settings.begin(), row.settings.end());
        for (const TestSettings::Entry& e : entries)
            settings.set(e.section, e.key, e.value);
        load({});
        runUntil(row.presses.back() + 100, row.presses);
        EXPECT_EQ(sender.sent, row.sent) << row.what;
    }
}

// A switch held, shaken or bouncing, with its presses and releases: what is selected and sent.
// The scanning time is 1000 ms and AV_10 is on display until 1000; the debounce time is the
// default 300 ms. A key held on X11 repeats every 40 ms after 660 ms, as releases and presses
// that the window tells as repeats.
TEST_F(ScanningLogicTest, PressHoldAndReleaseTimesAgainstWhatIsSentAndSelected) {
    using E = SwitchEvent;
    const auto held = [](qint64 from, qint64 to) {
        std::vector<E> events = {{from, E::Down}};
        for (qint64 t = from + 660; t < to; t += 40) {
            events.push_back({t, E::Up});
            events.push_back({t, E::Repeat});
        }
        events.push_back({to, E::Up});
        return events;
    };
    const auto pressesEvery = [](qint64 from, qint64 period, qint64 hold, int count) {
        std::vector<E> events;
        for (int i = 0; i < count; ++i) {
            events.push_back({from + i * period, E::Down});
            events.push_back({from + i * period + hold, E::Up});
        }
        return events;
    };
    const TestSettings::Entry annuler{"scroll", "confirmMod", "Annuler"};
    const TestSettings::Entry accepter{"scroll", "confirmMod", "Accepter"};
    struct Row {
        const char* what;
        std::vector<TestSettings::Entry> settings;
        std::vector<E> events;
        QStringList sent;
        QString question; // the confirmation still pending at the end, if any
    };
    const Row rows[] = {
        {"held 3 s: one press", {}, held(500, 3500), {"AV_10"}, {}},
        {"held 3 s without debounce: still one press",
         {{"scroll", "debounceTime", "0"}},
         held(500, 3500),
         {"AV_10"},
         {}},
        {"held 2 s with Accepter: the hold does not confirm itself",
         {accepter, {"scroll", "confirmTime", "5000"}},
         held(500, 2500),
         {},
         "Accepter ?"},
        {"a tremor every 200 ms with Annuler: one press, the card goes at the end",
         {annuler, {"scroll", "confirmTime", "1000"}},
         pressesEvery(500, 200, 100, 4),
         {"AV_10"},
         {}},
        {"a contact bouncing every 25 ms: one press",
         {},
         pressesEvery(500, 25, 12, 5),
         {"AV_10"},
         {}},
        {"two deliberate presses 900 ms apart: two presses",
         {},
         pressesEvery(500, 900, 150, 2),
         {"AV_10", "AV_10"},
         {}},
        {"a press while the switch is still down does not count",
         {{"scroll", "debounceTime", "0"}},
         {{500, E::Down}, {900, E::Down}, {950, E::Up}},
         {"AV_10"},
         {}},
        {"after a long hold the switch presses again once released",
         {},
         [&] {
             std::vector<E> events = held(500, 3500);
             events.push_back({3900, E::Down});
             events.push_back({4000, E::Up});
             return events;
         }(),
         {"AV_10", "AV_10"},
         {}},
    };
    for (const Row& row : rows) {
        sender.sent.clear();
        now = 0;
        for (const TestSettings::Entry& e : {TestSettings::Entry{"scroll", "scrollingTime", "1000"},
                                             {"scroll", "debounceTime", "300"},
                                             {"scroll", "confirmMod", "Non"},
                                             {"scrolling", "AV_1", "1"},
                                             {"scrolling", "AV_10", "1"},
                                             {"scrolling", "AV_20", "1"}})
            settings.set(e.section, e.key, e.value);
        for (const TestSettings::Entry& e : row.settings)
            settings.set(e.section, e.key, e.value);
        load({});
        play(row.events.back().at + 2000, row.events);
        EXPECT_EQ(sender.sent, row.sent) << row.what;
        EXPECT_EQ(logic->confirm() ? caption() : QString(), row.question) << row.what;
    }
}

} // namespace
