#include "translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

TEST(Translations, FrenchIsChosenByTheFirstLanguageTheProgramKnows) {
    struct Case {
        QStringList languages;
        QString messages;
        bool french;
    };
    const Case cases[] = {
        {{"fr-FR", "fr"}, "fr_FR.UTF-8", true},
        {{"fr-BE", "fr"}, "fr_BE.UTF-8", true},
        {{"fr"}, "en_GB.UTF-8", true},          // LANGUAGE=fr over an English locale
        {{"de-DE", "fr"}, "de_DE.UTF-8", true}, // no German: the next choice
        {{"en-GB", "fr"}, "en_GB.UTF-8", false},
        {{"fr"}, "fr_FR@euro", true},
        // The C locale keeps the source texts whatever LANGUAGE says, as gettext does.
        {{"fr"}, "C", false},
        {{"fr"}, "C.UTF-8", false},
        {{"fr"}, "POSIX", false},
        {{"fr"}, "", false},
        {{"C"}, "C", false},
        {{"de-DE"}, "de_DE.UTF-8", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readsFrench(c.languages, c.messages), c.french)
            << c.languages.join(':').toStdString() << " / " << c.messages.toStdString();
}

TEST(Translations, ProgramAndQtFrenchAreInstalledForTheObjectsLife) {
    const char* source = "the options %1 cannot be used together";
    {
        const FrenchTranslation french;
        ASSERT_TRUE(french.programLoaded());
        ASSERT_TRUE(french.qtLoaded());
        EXPECT_EQ(QCoreApplication::translate("CommandArguments", source).arg("--a et --b"),
                  "les options --a et --b ne peuvent pas être utilisées ensemble");
        // Qt's own: the buttons of the standard dialogs.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    }
    EXPECT_EQ(QCoreApplication::translate("CommandArguments", source), source);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

namespace {

struct Entry {
    QString context;
    QString source;
    QStringList translations; // one, or the plural forms
    bool numerus = false;
    bool unfinished = false;
};

std::vector<Entry> readTranslations(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<Entry> entries;
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            entry = Entry{context, {}, {}, xml.attributes().value("numerus") == u"yes"};
        } else if (name == u"source") {
            entry.source = xml.readElementText();
        } else if (name == u"translation") {
            entry.unfinished = xml.attributes().value("type") == u"unfinished";
            if (!entry.numerus) {
                entry.translations = {xml.readElementText()};
                entries.push_back(entry);
            }
        } else if (name == u"numerusform") {
            entry.translations.append(xml.readElementText());
            if (entry.translations.size() == 2)
                entries.push_back(entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The placeholders of a text, each as often as it appears: %1 and %L1 are the same argument.
std::map<QString, int> placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%L?([1-9][0-9]?|n)"));
    std::map<QString, int> found;
    for (const auto& m : marker.globalMatch(text))
        ++found[m.captured(1)];
    return found;
}

} // namespace

// Every French text keeps the arguments of its English one (a lost %2 would drop a file name
// from a message), its plural forms, and the line break that ends it.
TEST(Translations, EveryTranslationKeepsItsPlaceholdersAndItsLineEnd) {
    const auto entries = readTranslations(RUVO_TRANSLATIONS_TS);
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
        const std::string where = (e.context + " / " + e.source).toStdString();
        EXPECT_FALSE(e.unfinished) << where;
        EXPECT_EQ(e.translations.size(), e.numerus ? 2 : 1) << where;
        for (const QString& t : e.translations) {
            EXPECT_FALSE(t.isEmpty()) << where;
            EXPECT_EQ(placeholders(t), placeholders(e.source))
                << where << " -> " << t.toStdString();
            EXPECT_EQ(t.endsWith(u'\n'), e.source.endsWith(u'\n')) << where;
            EXPECT_EQ(t.startsWith(u'\n'), e.source.startsWith(u'\n')) << where;
        }
    }
}
