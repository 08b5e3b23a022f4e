/*
 * Tests how scanning cards are grouped into categories, and how the scanning configuration is
 * read, written and checked. The catalogue helper builds a CardCollection of just the named cards.
 * The describe helper flattens a CategoryList into one text, so each grouping case compares a
 * single string. The configuration tests load an IniFile from a TestSettings file. The save test
 * compares file bytes with those left by single set calls made in a fixed order.
 */
#include "scanning_fakes.h"

#include "card_list.h"
#include "card_names.h"
#include "category.h"
#include "ini_file.h"
#include "scroll_configuration.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A catalogue holding the given scanning cards (name -> category); "-" before a name leaves its
// flag off. Cards are added in catalogue order, like the real catalogue.
CardCollection catalogue(const std::map<QString, QString>& cards) {
    CardCollection collection;
    // The outer loop over allCardNames fixes the order of the cards. The std::map keys come out
    // sorted, which may differ from catalogue order.
    for (const QString& name : allCardNames()) {
        for (const auto& [key, category] : cards) {
            // A leading '-' is stripped before matching and turns scrolling off. So "-AV_1" still
            // adds AV_1 with its category, but with its flag cleared.
            const bool off = key.startsWith(u'-');
            // A key that is no card name matches nothing and adds no card.
            if ((off ? key.mid(1) : key) != name)
                continue;
            auto card = std::make_shared<CardClass>();
            card->name = name;
            card->scrolling = !off;
            card->scrollingCategory = category;
            collection.add(name, card);
        }
    }
    return collection;
}

// "name: card card | name: card ..." for a category list.
QString describe(const CategoryList& categories) {
    QStringList parts;
    for (const CategoryClass& c : categories) {
        QStringList names;
        for (const CardRef& card : c.list)
            names.append(card->name);
        // A space follows the colon only when the category has names, so a lone empty "all" list
        // gives "all:" as the empty case expects.
        parts.append(c.name + QStringLiteral(":") + (names.isEmpty() ? "" : " " + names.join(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

TEST(ScanningCategories, GroupsTheScanningCardsInCatalogueOrder) {
    struct Case {
        const char* what;
        std::map<QString, QString> cards;
        QString expected;
    };
    // In the first case, Avancer appears at AV_1, Autres at AV_10 and Tourner at AV_20, so they
    // come in that order. RE_1 joins Avancer. Every category after "all" starts with RETOUR_MENU.
    const Case cases[] = {
        {"categories in the order of their first card, Autres where its first card comes",
         {{"AV_1", "Avancer"}, {"AV_10", ""}, {"AV_20", "Tourner"}, {"RE_1", "Avancer"}},
         "all: AV_1 AV_10 AV_20 RE_1 | Avancer: RETOUR_MENU AV_1 RE_1 | "
         "Autres: RETOUR_MENU AV_10 | Tourner: RETOUR_MENU AV_20"},
        {"names are taken exactly: a trailing blank or another case makes another category",
         {{"AV_1", "Avancer"}, {"AV_10", "Avancer "}, {"AV_20", "avancer"}},
         "all: AV_1 AV_10 AV_20 | Avancer: RETOUR_MENU AV_1 | Avancer : RETOUR_MENU AV_10 | "
         "avancer: RETOUR_MENU AV_20"},
        {"a card of category all is in all twice and in no category",
         {{"AV_1", "all"}, {"AV_10", "Avancer"}},
         "all: AV_1 AV_1 AV_10 | Avancer: RETOUR_MENU AV_10"},
        {"a card of category Autres joins the cards without one",
         {{"AV_1", "Autres"}, {"AV_10", ""}},
         "all: AV_1 AV_10 | Autres: RETOUR_MENU AV_1 AV_10"},
        {"no scanning card", {}, "all:"},
        {"a card whose flag is off is in no list and makes no category",
         {{"-AV_1", "Lumieres"}, {"ALLUME", "Avancer"}, {"-AV_20", "Avancer"}},
         "all: ALLUME | Avancer: RETOUR_MENU ALLUME"},
    };
    for (const Case& c : cases) {
        // describe shows only card names, so the folder "/p" has no effect on the compared text.
        EXPECT_EQ(describe(groupScanningCards(catalogue(c.cards), "/p")), c.expected) << c.what;
    }
}

// The record from the catalogue must be the one found in "all" at index 0, and in Tourner at index
// 1, right after the return card.
TEST(ScanningCategories, CategoriesShareTheCatalogueRecords) {
    const CardCollection cards = catalogue({{"TG_90", "Tourner"}});
    const CategoryList categories = groupScanningCards(cards, "/p");
    // The expectation is that categories hold the catalogue's own records, not copies of them.
    EXPECT_EQ(categories[0].list[0], cards.find("TG_90"));
    EXPECT_EQ(categories[1].list[1], cards.find("TG_90"));
}

// Category numbers count from 1: "all" is 1, Avancer 2, Tourner 3. Zero means no category has that
// exact, case-sensitive name, which is also the answer on an empty list.
TEST(ScanningCategories, GetCategoryNumberIsExact) {
    const CategoryList categories =
        groupScanningCards(catalogue({{"AV_1", "Avancer"}, {"TG_1", "Tourner"}}), "/p");
    EXPECT_EQ(getCategoryNumber(categories, "all"), 1);
    EXPECT_EQ(getCategoryNumber(categories, "Tourner"), 3);
    EXPECT_EQ(getCategoryNumber(categories, "ALL"), 0);
    EXPECT_EQ(getCategoryNumber(categories, "tourner"), 0);
    EXPECT_EQ(getCategoryNumber(CategoryList(), "all"), 0);
}

TEST(ScanningCategories, ReturnCard) {
    // Both media paths are built under the given folder, in media/image and media/son, with native
    // separators.
    const CardRef card = makeReturnCard("/opt/ruvo");
    EXPECT_EQ(card->name, "RETOUR_MENU");
    EXPECT_EQ(card->text, "Retour aux catégories");
    EXPECT_EQ(card->picture, QDir::toNativeSeparators("/opt/ruvo/media/image/categorie.bmp"));
    EXPECT_EQ(card->sound, QDir::toNativeSeparators("/opt/ruvo/media/son/sort de categorie.wav"));
    EXPECT_EQ(card->code, 0);
    EXPECT_EQ(card->runningTime, 0);
    EXPECT_FALSE(card->scrolling);
    EXPECT_TRUE(card->scrollingCategory.isEmpty());
}

TEST(ScrollConfiguration, MissingKeysGiveTheDefaults) {
    // The settings file has no entries at all, so every value below is a fallback.
    TestSettings settings;
    const ScrollConfiguration config = readScrollConfiguration(IniFile::load(settings.path()));
    // The two lists are indexed like allCardNames, as the save test below relies on.
    ASSERT_EQ(config.scrolling.size(), 91);
    ASSERT_EQ(config.categories.size(), 91);
    EXPECT_FALSE(config.scrolling.contains(true));
    EXPECT_EQ(config.categories, QStringList(91, QString()));
    EXPECT_FALSE(config.options.useCategory);
    EXPECT_FALSE(config.options.autoReturn);
    EXPECT_EQ(config.options.scrollingTime, "1000");
    EXPECT_EQ(config.options.soundMod, "Non");
    EXPECT_EQ(config.options.confirmTime, "1000");
    EXPECT_EQ(config.options.confirmMod, "Non");
    // The comforts: as before they existed, but for the debounce time.
    EXPECT_EQ(config.options.debounceTime, "300");
    EXPECT_EQ(config.options.graceTime, "0");
    EXPECT_EQ(config.options.firstElementDelay, "1");
    EXPECT_EQ(config.options.switchKey, "");
    EXPECT_TRUE(config.options.showCountdown);
    EXPECT_FALSE(config.options.fullScreen);
}

// Flags are read as numbers: "1" and "2" are on, while "abc" and "0" are off. Option texts, even
// unusable ones like "abc" or "Bof", are kept unchanged for the checks to judge later.
TEST(ScrollConfiguration, ReadsFlagsAsNumbersAndTextsUnchanged) {
    TestSettings settings({{"scrolling", "AV_1", "1"},
                           {"scrolling", "AV_10", "2"},
                           {"scrolling", "AV_20", "abc"},
                           {"scrolling", "RE_1", "0"},
                           {"category", "AV_1", "Avancer"},
                           {"scroll", "useCategory", "1"},
                           {"scroll", "scrollingTime", "abc"},
                           {"scroll", "soundMod", "Parole"},
                           {"scroll", "confirmMod", "Bof"}});
    const ScrollConfiguration config = readScrollConfiguration(IniFile::load(settings.path()));
    // These are the flags of AV_1, AV_10, AV_20 and RE_1, the first four cards in catalogue order.
    EXPECT_EQ(config.scrolling.mid(0, 4), QList<bool>({true, true, false, false}));
    EXPECT_EQ(config.categories[0], "Avancer");
    EXPECT_TRUE(config.options.useCategory);
    EXPECT_EQ(config.options.scrollingTime, "abc");
    EXPECT_EQ(config.options.soundMod, "Parole");
    EXPECT_EQ(config.options.confirmMod, "Bof");
}

// One save of the whole configuration leaves the same bytes as the single writes in their
// fixed order, on a file that has none of the keys yet and on one that has them all.
TEST(ScrollConfiguration, OneSaveEqualsTheSingleWritesInOrder) {
    ScrollConfiguration config;
    // Only the TG_ cards are switched on, and each gets the category Tourner, so the two lists
    // differ from their defaults.
    for (const QString& name : allCardNames()) {
        config.scrolling.append(name.startsWith("TG_"));
        config.categories.append(name.startsWith("TG_") ? "Tourner" : "");
    }
    ScanningOptions& o = config.options;
    o.useCategory = true;
    o.scrollingTime = "750";
    o.soundMod = "Bip";
    o.confirmTime = "2000";
    o.confirmMod = "Accepter";
    o.debounceTime = "150";
    o.graceTime = "200";
    o.firstElementDelay = "1,5";
    o.switchKey = "F5";
    o.showCountdown = false;
    o.fullScreen = true;
    o.escapeStops = true;

    // The section "scroll" as the single writes leave it, in their order.
    const std::pair<const char*, const char*> scrollKeys[] = {
        {"useCategory", "1"},    {"autoReturn", "0"},     {"scrollingTime", "750"},
        {"soundMod", "Bip"},     {"confirmTime", "2000"}, {"confirmMod", "Accepter"},
        {"debounceTime", "150"}, {"graceTime", "200"},    {"firstElementDelay", "1,5"},
        {"switchKey", "F5"},     {"showCountdown", "0"},  {"fullScreen", "1"},
        {"escapeStops", "1"}};

    TestSettings once;
    TestSettings single;
    // The first round writes into a file without any of the keys. The second rewrites the same
    // keys, so both adding and replacing must leave the same bytes.
    for (int round = 0; round < 2; ++round) {
        IniFile ini = IniFile::load(once.path());
        ASSERT_TRUE(worked(writeScrollConfiguration(ini, config)));
        ASSERT_TRUE(worked(ini.save()));

        // The single writes go in this order: scrolling flags, then categories, then the scroll
        // keys. One save has to reproduce exactly that layout.
        const QStringList& names = allCardNames();
        for (int i = 0; i < names.size(); ++i)
            single.set("scrolling", names[i], config.scrolling[i] ? "1" : "0");
        for (int i = 0; i < names.size(); ++i)
            single.set("category", names[i], config.categories[i]);
        for (const auto& [key, value] : scrollKeys)
            single.set("scroll", key, value);

        EXPECT_EQ(readFileBytes(once.path()), readFileBytes(single.path())) << "round " << round;
    }
    // Reading the saved file back must give the same lists and options, including the booleans
    // written as "0" and "1".
    const ScrollConfiguration back = readScrollConfiguration(IniFile::load(once.path()));
    EXPECT_EQ(back.scrolling, config.scrolling);
    EXPECT_EQ(back.categories, config.categories);
    EXPECT_EQ(back.options.confirmMod, "Accepter");
    EXPECT_EQ(back.options.switchKey, "F5");
    EXPECT_FALSE(back.options.showCountdown);
    EXPECT_TRUE(back.options.fullScreen);
    EXPECT_TRUE(back.options.escapeStops);
}

TEST(ScrollConfiguration, AValueTheFileCannotHoldStopsTheWrite) {
    TestSettings settings;
    IniFile ini = IniFile::load(settings.path());
    ScrollConfiguration config = readScrollConfiguration(ini);
    // Index 3 is RE_1, so the error has to name that card. The line break in the value is what the
    // file cannot hold.
    config.categories[3] = "two\nlines";
    const Result<void> r = writeScrollConfiguration(ini, config);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains("RE_1"));
}

// What the configuration window lets through, and what it says of the rest.
TEST(ScrollConfiguration, CheckedTimes) {
    // Each check is wrapped in a lambda with one signature so the cases can share a std::function.
    // The grace check is bound to a scanning time of "1000".
    const auto scrolling = [](const QString& t) {
        return checkScrollingTime(t);
    };
    const auto confirmation = [](const QString& t) {
        return checkConfirmTime(t);
    };
    const auto debounce = [](const QString& t) {
        return checkDebounceTime(t);
    };
    // The grace time against a scanning time of 1000 ms.
    const auto grace = [](const QString& t) {
        return checkGraceTime(t, "1000");
    };
    struct Case {
        std::function<Result<int>(const QString&)> check;
        QString text;
        std::optional<int> value;
        QString problemPart;
    };
    // Blanks around the number are trimmed, and a fractional part is dropped after '.' or ',', so
    // "1500.5" gives 1500 and "2,5" gives 2. The scanning time must lie from 0 to 32767. Negative
    // confirmation times pass. The grace time must stay below the scanning time, so 999 passes and
    // 1000 fails.
    const Case cases[] = {
        {scrolling, "500", 500, ""},
        {scrolling, " 250 ", 250, ""},
        {scrolling, "0", 0, ""},
        {scrolling, "1500.5", 1500, ""},
        {scrolling, "32767", 32767, ""},
        {scrolling, "", {}, "The scanning time is empty"},
        {scrolling, "abc", {}, "The scanning time \"abc\" cannot be used"},
        {scrolling, "-5", {}, "from 0 (the scanning stops) to 32767"},
        {scrolling, "40000", {}, "\"40000\""},
        {confirmation, "1000", 1000, ""},
        {confirmation, "-20", -20, ""},
        {confirmation, "2,5", 2, ""},
        {confirmation, "40000", {}, "up to 32767"},
        {confirmation, "abc", {}, "The confirmation time \"abc\""},
        {debounce, "300", 300, ""},
        {debounce, "0", 0, ""},
        {debounce, "-1", {}, "debounce time"},
        {grace, "0", 0, ""},
        {grace, "999", 999, ""},
        {grace, "1000", {}, "shorter than the scanning time (1000 ms)"},
        {grace, "x", {}, "grace time \"x\""},
    };
    for (const Case& c : cases) {
        const Result<int> r = c.check(c.text);
        // A failing check gives nullopt here, so its value compares against an empty optional, and
        // its error must hold the expected part.
        EXPECT_EQ(r ? std::optional<int>(*r) : std::nullopt, c.value) << c.text.toStdString();
        if (c.problemPart.isEmpty())
            EXPECT_TRUE(r.error().isEmpty()) << r.error().toStdString();
        else
            EXPECT_TRUE(r.error().contains(c.problemPart)) << r.error().toStdString();
    }
    // No scanning time to compare with: any grace time in range.
    EXPECT_EQ(checkGraceTime("5000", "0").value_or(-1), 5000);
    EXPECT_EQ(checkGraceTime("5000", "abc").value_or(-1), 5000);

    // The first-element delay takes 1 to 10, with a decimal comma accepted. "0.5" fails, being
    // below 1.
    EXPECT_EQ(checkFirstElementDelay("1").value_or(0), 1.0);
    EXPECT_EQ(checkFirstElementDelay("2,5").value_or(0), 2.5);
    EXPECT_EQ(checkFirstElementDelay("10").value_or(0), 10.0);
    EXPECT_FALSE(checkFirstElementDelay("0.5"));
    EXPECT_TRUE(checkFirstElementDelay("11").error().contains("from 1 to 10"));

    // A stored confirmation time is used as well as it can be.
    const std::pair<QString, int> confirmations[] = {{"1000", 1000}, {"0", 0},         {"-20", -20},
                                                     {"2,5", 2},     {"40000", 32767}, {"", 1000},
                                                     {"abc", 1000}};
    for (const auto& [text, expected] : confirmations)
        EXPECT_EQ(confirmTimeFrom(text), expected) << text.toStdString();
}

TEST(ScrollConfiguration, SwitchKeyTexts) {
    // Key texts must round-trip through switchKeyFrom. The value 0 stands for no key and maps to
    // an empty text, and a name that is no key also gives 0.
    EXPECT_EQ(switchKeyText(Qt::Key_F5), "F5");
    EXPECT_EQ(switchKeyFrom("F5"), Qt::Key_F5);
    EXPECT_EQ(switchKeyFrom(switchKeyText(Qt::Key_1)), Qt::Key_1);
    EXPECT_EQ(switchKeyFrom(switchKeyText(Qt::Key_Tab)), Qt::Key_Tab);
    EXPECT_EQ(switchKeyText(0), "");
    EXPECT_EQ(switchKeyFrom(""), 0);
    EXPECT_EQ(switchKeyFrom("not a key name"), 0);
}
