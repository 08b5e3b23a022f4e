// The settings file and the media folder shipped beside the program.

#include "card_list.h"
#include "card_names.h"
#include "card_table.h"
#include "ini_file.h"
#include "numbers.h"
#include "paths.h"
#include "picture_caption.h"
#include "scroll_configuration.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include <map>

#include <gtest/gtest.h>

namespace {

const QString dataFolder = QStringLiteral(RUVO_DATA_FOLDER);
const QString shippedSettings = dataFolder + QStringLiteral("/Ruvo Manager.ini");

std::string str(const QString& s) {
    return s.toStdString();
}

// What is wrong with a wave file for the scanning mode's player (uncompressed PCM, mono, 8 or
// 16 bits, some sound in it), or nothing.
QString waveProblem(const QString& path) {
    const QByteArray b = readFileBytes(path);
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return QStringLiteral("not a RIFF/WAVE file");
    const auto u16 = [&](qsizetype at) {
        return qFromLittleEndian<quint16>(b.constData() + at);
    };
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<quint32>(b.constData() + at);
    };
    bool format = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = u32(at + 4);
        if (at + 8 + size > b.size())
            return QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
        if (id == "fmt ") {
            if (size < 16 || u16(at + 8) != 1 || u16(at + 10) != 1 ||
                (u16(at + 22) != 8 && u16(at + 22) != 16))
                return QStringLiteral("not 8- or 16-bit mono PCM");
            format = true;
        } else if (id == "data") {
            if (!format)
                return QStringLiteral("data before the format");
            return size > 0 ? QString() : QStringLiteral("no sound in it");
        }
        at += 8 + size + (size % 2);
    }
    return QStringLiteral("no data");
}

void expectPicture(const QString& path) {
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << str(path) << " is missing or does not load";
    EXPECT_LE(picture.width(), pictureWidth) << str(path);
    EXPECT_LE(picture.height(), pictureHeight) << str(path);
}

void expectSound(const QString& path) {
    ASSERT_TRUE(QFileInfo::exists(path)) << str(path) << " is missing";
    EXPECT_EQ(str(waveProblem(path)), "") << str(path);
}

class ShippedSettings : public ::testing::Test {
protected:
    cardListClass cards{shippedSettings, dataFolder, [] {
                            return true;
                        }};

    CardRef card(const QString& name) const { return cards.listByName().find(name); }
};

} // namespace

TEST_F(ShippedSettings, BuildsTheCatalogueWithDistinctCodes) {
    ASSERT_TRUE(cards.isValid()) << str(cards.error());
    EXPECT_EQ(cards.listByName().size(), 91);
    EXPECT_EQ(cards.listByCode().size(), 91);

    // Written in UTF-8, so the accents of the texts come through as they are.
    EXPECT_EQ(IniFile::load(shippedSettings).encoding(), IniEncoding::Utf8);
    EXPECT_EQ(str(card("TG_90")->text), "Tourner à gauche de 90°");
    for (const CardRef& c : cards.listByName()) {
        EXPECT_FALSE(c->text.trimmed().isEmpty()) << str(c->name);
        EXPECT_LE(c->text.size(), 32) << str(c->name) << ": too long for a caption";
        EXPECT_GE(c->runningTime, -1) << str(c->name);
    }
}

// The card table and the shipped file agree on every card's nominal step.
TEST_F(ShippedSettings, StepsAreSignedAndReverseCardsUndoThem) {
    ASSERT_TRUE(cards.isValid()) << str(cards.error());
    for (const CardRef& c : cards.listByName()) {
        EXPECT_EQ(c->value, cardInfo(c->name)->signedStep()) << str(c->name);

        if (c->revert.isEmpty())
            continue;
        const CardRef back = card(c->revert);
        ASSERT_TRUE(back) << str(c->name) << " has the reverse card " << str(c->revert)
                          << ", which is no card";
        EXPECT_EQ(back->value, -c->value) << str(c->name) << " -> " << str(back->name);
        if (!back->revert.isEmpty()) {
            EXPECT_EQ(str(back->revert), str(c->name)) << str(c->name) << " -> " << str(back->name);
        }
    }
    for (const QString& name : movementCardNames())
        EXPECT_FALSE(card(name)->revert.isEmpty()) << str(name);
    EXPECT_EQ(str(card("B_C")->revert), "L_C");
    EXPECT_EQ(str(card("L_C")->revert), "B_C");
}

// The shipped scanning categories gather the cards as the card table sorts them: one category
// for each role, the moves split into forward and backward ones.
TEST_F(ShippedSettings, CategoriesFollowTheCardRoles) {
    ASSERT_TRUE(cards.isValid()) << str(cards.error());
    using Kind = std::pair<CardRole, CardSide>;
    std::map<QString, Kind> kindOfCategory;
    std::map<Kind, QString> categoryOfKind;
    for (const CardRef& c : cards.listByName()) {
        if (c->scrollingCategory.isEmpty())
            continue;
        const CardInfo* info = cardInfo(c->name);
        const Kind kind{info->role, info->role == CardRole::Move ? info->side : CardSide::None};
        // The first card of a category or of a kind sets it; every other one must agree.
        const auto category = kindOfCategory.try_emplace(c->scrollingCategory, kind).first;
        EXPECT_TRUE(category->second == kind) << str(c->name);
        const auto named = categoryOfKind.try_emplace(kind, c->scrollingCategory).first;
        EXPECT_EQ(str(named->second), str(c->scrollingCategory)) << str(c->name);
    }
    EXPECT_EQ(kindOfCategory.size(), 9u);
}

TEST_F(ShippedSettings, MovementCardsKeepTheirNominalStepUntilCalibrated) {
    ASSERT_TRUE(cards.isValid()) << str(cards.error());
    for (const CardRef& c : cards.listByName())
        EXPECT_EQ(c->trueValue, c->value) << str(c->name);
    // The calibration window offers the stored target: it must repeat the card at least once.
    for (const QString& name : movementCardNames()) {
        const CardRef c = card(name);
        EXPECT_GE(nearest(c->target / c->value), 1) << str(name);
    }
}

TEST_F(ShippedSettings, EveryCardHasItsPictureAndSound) {
    ASSERT_TRUE(cards.isValid()) << str(cards.error());
    for (const CardRef& c : cards.listByName()) {
        SCOPED_TRACE(str(c->name));
        expectPicture(c->picture);
        expectSound(c->sound);
    }
}

TEST_F(ShippedSettings, ScanningModeHasItsOptionsCategoriesAndSounds) {
    ASSERT_TRUE(cards.isValid()) << str(cards.error());
    const auto option = [](const char* key) {
        return OpenFile::readIniValue("scroll", key, shippedSettings, "missing");
    };
    EXPECT_TRUE(QStringList({"0", "1"}).contains(option("useCategory")));
    EXPECT_TRUE(QStringList({"0", "1"}).contains(option("autoReturn")));
    EXPECT_GT(parseInt32(option("scrollingTime")).value_or(0), 0);
    EXPECT_GT(parseInt16(option("confirmTime")).value_or(0), 0);
    EXPECT_TRUE(QStringList({"Non", "Bip", "Parole"}).contains(option("soundMod")));
    EXPECT_TRUE(QStringList({"Non", "Accepter", "Annuler"}).contains(option("confirmMod")));
    // The comforts of switch access, each as the configuration window would take it.
    EXPECT_TRUE(worked(checkDebounceTime(option("debounceTime"))));
    EXPECT_TRUE(worked(checkGraceTime(option("graceTime"), option("scrollingTime"))));
    EXPECT_TRUE(worked(checkFirstElementDelay(option("firstElementDelay"))));
    EXPECT_EQ(option("switchKey"), "");
    EXPECT_TRUE(QStringList({"0", "1"}).contains(option("showCountdown")));
    EXPECT_TRUE(QStringList({"0", "1"}).contains(option("fullScreen")));
    EXPECT_EQ(option("escapeStops"), "0");

    // Every category a card names, and the one that gathers the cards without a category.
    QStringList categories = {QStringLiteral("Autres")};
    int scanning = 0;
    for (const CardRef& c : cards.listByName()) {
        scanning += c->scrolling ? 1 : 0;
        if (!c->scrollingCategory.isEmpty() && !categories.contains(c->scrollingCategory))
            categories.append(c->scrollingCategory);
    }
    EXPECT_GT(scanning, 0);
    for (const QString& category : categories) {
        SCOPED_TRACE(str(category));
        expectPicture(mediaFile(dataFolder, "image", "categorie " + category + ".bmp"));
        expectSound(mediaFile(dataFolder, "son", "categorie " + category + ".wav"));
    }
    expectPicture(mediaFile(dataFolder, "image", "categorie.bmp"));
    // The background a category without a picture of its own gets its name painted on.
    expectPicture(mediaFile(dataFolder, "image", "categorie-fond.bmp"));
    for (const char* sound : {"bip.wav", "entre dans categorie.wav", "sort de categorie.wav"})
        expectSound(mediaFile(dataFolder, "son", sound));
}
