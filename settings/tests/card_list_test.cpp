/*
 * Tests cardListClass, which builds the card records from a settings file and a base folder for
 * media. The tests cover the 91 cards in their fixed order and the lookup by name or by code. They
 * check the media paths built from the base folder, the true values with corrections switched on
 * and off through a callback, and the defaults of missing keys. They also check that init() makes
 * new records while old holders keep theirs, and that a broken or unreadable file fails the whole
 * load with one message.
 */
#include "card_list.h"
#include "card_names.h"
#include "test_settings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Names in the collection's own iteration order.
QStringList namesInOrder(const CardCollection& cards) {
    QStringList names;
    for (const CardRef& c : cards)
        names.append(c->name);
    return names;
}

} // namespace

TEST(CardList, LoadsTheNinetyOneCardsInOrder) {
    TestSettings settings;
    cardListClass cards(settings.path(), "/opt/ruvo");
    ASSERT_TRUE(cards.isValid()) << cards.error().toStdString();
    EXPECT_EQ(namesInOrder(cards.listByName()), allCardNames());
    EXPECT_EQ(cards.listByName().size(), 91);
    EXPECT_EQ(cards.listByCode().size(), 91);
    EXPECT_EQ(allCardNames().at(55), "PROCEDURE_N1");
    EXPECT_EQ(allCardNames().last(), "PROCEDURE_N36");

    // The lookup by name ignores letter case: "av_10" finds AV_10.
    const CardRef av10 = cards.listByName().find("av_10");
    ASSERT_TRUE(av10);
    EXPECT_EQ(av10->name, "AV_10");
    EXPECT_EQ(av10->code, TestSettings::codeOf("AV_10"));
    // The code, as a decimal string, finds the very same record.
    EXPECT_EQ(cards.listByCode().find(QString::number(av10->code)), av10);
    EXPECT_EQ(av10->revert, "RE_10");
    // The picture path is the base folder, media/image, the lower-case name and .bmp, with native
    // separators; sounds go under media/son as .wav.
    EXPECT_EQ(av10->picture, QDir::toNativeSeparators("/opt/ruvo/media/image/av_10.bmp"));
    EXPECT_EQ(av10->sound, QDir::toNativeSeparators("/opt/ruvo/media/son/av_10.wav"));
    EXPECT_FALSE(cards.listByName().find("AV_11"));
    EXPECT_TRUE(unknownCardMessage("AV_11").contains("AV_11"));
}

TEST(CardList, ClassificationIsFixedByName) {
    TestSettings settings;
    cardListClass cards(settings.path(), "/p");
    QStringList rotations, translations;
    for (const CardRef& c : cards.listByName()) {
        if (c->isRotation)
            rotations.append(c->name);
        if (c->isTranslation)
            translations.append(c->name);
    }
    EXPECT_EQ(translations, QStringList({"AV_1", "AV_10", "AV_20", "RE_1", "RE_10", "RE_20"}));
    // The movement names begin with the six translation cards, so every movement card after them
    // is a rotation.
    EXPECT_EQ(rotations, movementCardNames().mid(6));
    EXPECT_FALSE(cards.listByName().find("ARC_AVG_5")->isRotation);
}

// With corrections the true value is nominal + (result − target) / (target / nominal): for AV_10,
// 10 + (98 − 100) / (100 / 10) = 10 − 0.2 = 9.8. A turn to the right counts as negative.
TEST(CardList, TrueValueFollowsTheCorrections) {
    TestSettings settings({{"target", "AV_10", "100"},
                           {"result", "AV_10", "98"},
                           {"target", "TD_90", "360"},
                           {"result", "TD_90", "360"},
                           {"target", "TG_90", "10,5"},
                           {"result", "TG_90", "10.5"},
                           {"target", "AV_20", "100"},
                           {"result", "AV_20", "0"},
                           {"target", "B_C", "5"},
                           {"result", "B_C", "6"}});
    bool corrections = true;
    // The callback is read when the list is built, so after it changes, only init() brings the new
    // values.
    cardListClass cards(settings.path(), "/p", [&] { return corrections; });
    struct Case {
        const char* name;
        double corrected;
        double nominal;
    };
    const Case cases[] = {
        {"AV_10", 10 + (98.0 - 100) / (100.0 / 10), 10}, // 9.8
        {"TD_90", -90, -90},                             // result equals target
        {"TG_90", 90, 90},                               // both separators read alike
        {"AV_20", 0, 20},                                // result 0: corrected step 0
        {"AV_1", 0, 1},                                  // not calibrated: 0 with corrections
        {"B_C", 0, 0},                                   // value 0 in both modes
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(cards.listByName().find(c.name)->trueValue, c.corrected) << c.name;
    // "10,5" is read as 10.5: a comma and a dot both serve as the decimal separator.
    EXPECT_DOUBLE_EQ(cards.listByName().find("TG_90")->target, 10.5);

    corrections = false;
    ASSERT_TRUE(cards.init());
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(cards.listByName().find(c.name)->trueValue, c.nominal) << c.name;
}

TEST(CardList, MissingKeysTakeTheirDefaults) {
    TestSettings settings;
    // Remove REGLAGE's revert, picture and text by rewriting the file without those lines.
    QByteArray bytes = readFileBytes(settings.path());
    // For each section, the line REGLAGE= after its header is cut out through its CRLF; REGLAGE
    // must appear in every one of those sections.
    for (const char* section : {"revert", "picture", "text"}) {
        const QByteArray head = QByteArray("[") + section + "]\r\n";
        const qsizetype at = bytes.indexOf(head);
        const qsizetype key = bytes.indexOf("REGLAGE=", at);
        bytes.remove(key, bytes.indexOf("\r\n", key) + 2 - key);
    }
    writeFileBytes(settings.path(), bytes);
    cardListClass cards(settings.path(), "/p");
    const CardRef reglage = cards.listByName().find("REGLAGE");
    ASSERT_TRUE(reglage) << cards.error().toStdString();
    // A missing revert or text reads as "0", and a missing picture as an empty name, so the path
    // ends in "/.bmp".
    EXPECT_EQ(reglage->revert, "0");
    EXPECT_EQ(reglage->text, "0");
    EXPECT_EQ(reglage->picture, QDir::toNativeSeparators("/p/media/image/.bmp"));
}

// init() makes new records rather than changing them, so a CardRef taken before still holds the
// old text, and the order stays the same.
TEST(CardList, ARebuildMakesNewRecordsAndOldHoldersKeepTheirs) {
    TestSettings settings;
    cardListClass cards(settings.path(), "/p");
    const CardRef before = cards.listByName().find("AV_1");
    settings.set("text", "AV_1", "nouveau");
    ASSERT_TRUE(cards.init());
    const CardRef after = cards.listByName().find("AV_1");
    EXPECT_NE(before, after);
    EXPECT_EQ(before->text, "Texte AV_1");
    EXPECT_EQ(after->text, "nouveau");
    EXPECT_EQ(namesInOrder(cards.listByName()), allCardNames());
}

// Each case puts one bad value into a fresh file. The whole load fails: the list is empty, and the
// one message names the key, the value, the section and the file's path; a duplicate code also
// names the card that has it already.
TEST(CardList, ABrokenFileIsNamedInOneMessage) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        QStringList mentions;
    };
    const QList<Case> cases = {
        {"code", "AV_10", "10", {"AV_10", "AV_1", "10", "[code]"}}, // AV_1 has 10 already
        {"code", "TEST", "300", {"TEST", "300", "[code]"}},
        {"value", "AV_20", "vingt", {"AV_20", "vingt", "[value]"}},
        {"runningTime", "FIN", "1.2.3", {"FIN", "1.2.3", "[runningTime]"}},
        {"target", "TG_1", "n/a", {"TG_1", "n/a", "[target]"}},
    };
    for (const Case& c : cases) {
        TestSettings settings({{c.section, c.key, c.value}});
        cardListClass cards(settings.path(), "/p");
        EXPECT_FALSE(cards.isValid()) << c.key;
        EXPECT_TRUE(cards.listByName().isEmpty());
        for (const QString& m : c.mentions)
            EXPECT_TRUE(cards.error().contains(m)) << cards.error().toStdString();
        EXPECT_TRUE(cards.error().contains(QDir::toNativeSeparators(settings.path())));
    }
    cardListClass missing("/nonexistent/Ruvo Manager.ini", "/p");
    EXPECT_FALSE(missing.isValid());
    EXPECT_TRUE(missing.error().contains("does not exist"));
    // A file that cannot be read says why, not that a card has no code.
    cardListClass unreadable("/dev/zero", "/p");
    EXPECT_EQ(unreadable.error(),
              "The cards cannot be loaded from the settings file \"/dev/zero\": "
              "it is a device, not a file.");
    TestSettings wide;
    // The content starts as UTF-16 with a byte order mark but has three bytes in all, and the
    // message says why it cannot be read.
    writeFileBytes(wide.path(), "\xFF\xFE"
                                "[");
    EXPECT_TRUE(cardListClass(wide.path(), "/p")
                    .error()
                    .endsWith("odd number of bytes, so it is not UTF-16 text."));
}
