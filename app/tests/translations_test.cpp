/*
 * Tests the choice of the French translation and the French texts themselves. readsFrench is
 * checked against lists of languages and locales; a FrenchTranslation is checked to install the
 * program's and Qt's translators only for its lifetime; the .ts file is parsed and every
 * translation is compared with its source for placeholders, plural forms and line breaks. The
 * built program is then run under a French and a C locale, to check that its error messages and
 * help come out in the matching language with every argument kept.
 */
#include "translations.h"

#include "test_settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

TEST(Translations, FrenchIsChosenByTheFirstLanguageTheProgramKnows) {
    struct Case {
        QStringList languages;
        QString messages;
        bool french;
    };
    // The first tag whose language is French or English decides: "de-DE" is passed over, while
    // "en-GB" stops the search before "fr" is reached; "fr_FR@euro" loses its modifier before the
    // locale is checked.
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
    // The English source is also the lookup key, and the same text after the scope shows the
    // translator removed.
    const char* source = "the options %1 cannot be used together";
    {
        const FrenchTranslation french;
        ASSERT_TRUE(french.programLoaded());
        ASSERT_TRUE(french.qtLoaded());
        EXPECT_EQ(QCoreApplication::translate("CommandArguments", source).arg("--a et --b"),
                  "les options --a et --b ne peuvent pas être utilisées ensemble");
        // A count takes the French singular up to 1 and the plural above.
        const char* stopped = "The transmission was stopped: %n of %1 cards went out.";
        // Counts 0 and 1 take the singular form and 3 the plural; %n is filled by translate with
        // the count, and arg(5) then fills %1.
        for (const auto& [n, french] : {std::pair{0, "0 carte sur 5 est partie"},
                                        {1, "1 carte sur 5 est partie"},
                                        {3, "3 cartes sur 5 sont parties"}})
            EXPECT_EQ(QCoreApplication::translate("TransmissionPlans", stopped, nullptr, n).arg(5),
                      QString("L'envoi a été arrêté\u00a0: %1.").arg(french));
        // Qt's own: the buttons of the standard dialogs.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    }
    // Once the object is destroyed, both lookups fall back to the untranslated source.
    EXPECT_EQ(QCoreApplication::translate("CommandArguments", source), source);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

namespace {

// One message of the .ts file; numerus marks a message with plural forms, unfinished one whose
// translation element has type "unfinished".
struct Entry {
    QString context;
    QString source;
    QStringList translations; // one, or the plural forms
    bool numerus = false;
    bool unfinished = false;
};

// Walks the start elements in document order: <name> sets the context for the messages after it,
// <message> begins an entry with that context, <source> fills its text and <translation> records
// whether it is unfinished.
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
            // Building a fresh Entry clears the translations and the unfinished flag left by the
            // previous message.
            entry = Entry{context, {}, {}, xml.attributes().value("numerus") == u"yes"};
        } else if (name == u"source") {
            entry.source = xml.readElementText();
        } else if (name == u"translation") {
            entry.unfinished = xml.attributes().value("type") == u"unfinished";
            // A plural translation holds numerusform children, so its text is not read here and
            // the loop goes on into them.
            if (!entry.numerus) {
                entry.translations = {xml.readElementText()};
                entries.push_back(entry);
            }
        } else if (name == u"numerusform") {
            entry.translations.append(xml.readElementText());
            // The plural entry is stored once its second form is read, the number the test below
            // requires.
            if (entry.translations.size() == 2)
                entries.push_back(entry);
        }
    }
    // EXPECT because gtest's ASSERT macros can only be used in functions returning void.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The placeholders of a text, each as often as it appears: %1 and %L1 are the same argument.
std::map<QString, int> placeholders(const QString& text) {
    // Only the part after the optional L is captured, so %1 and %L1 count as one argument; numbers
    // run from 1 to 99. Example: "%n of %1 (%L1)" gives {"1": 2, "n": 1}.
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
        // A plural message must have two forms, any other exactly one.
        EXPECT_EQ(e.translations.size(), e.numerus ? 2 : 1) << where;
        for (const QString& t : e.translations) {
            EXPECT_FALSE(t.isEmpty()) << where;
            // Comparing maps compares counts too: a translation using %1 twice where the source
            // uses it once fails.
            EXPECT_EQ(placeholders(t), placeholders(e.source))
                << where << " -> " << t.toStdString();
            EXPECT_EQ(t.endsWith(u'\n'), e.source.endsWith(u'\n')) << where;
            EXPECT_EQ(t.startsWith(u'\n'), e.source.startsWith(u'\n')) << where;
        }
    }
}

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program run by a user whose language is French, or by one whose locale is C (with
// LANGUAGE=fr all the same, which the C locale overrides).
ProgramRun runProgram(bool french, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these, LANG alone sets the messages locale, as userReadsFrench looks at LC_ALL, then
    // LC_MESSAGES, then LANG.
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("LANG", french ? "fr_FR.UTF-8" : "C");
    // LANGUAGE=fr in both runs, so the English run checks that the C locale overrides it.
    env.insert("LANGUAGE", "fr");
    p.setProcessEnvironment(env);
    p.start(RUVO_MANAGER_PATH, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Messages with a command, a card name, a path, a typed text and a number: the same arguments in
// both languages, the English exactly as it always was.
TEST(Translations, TheCommandLineSpeaksTheUsersLanguageWithEveryArgumentKept) {
    TestSettings settings;
    QTemporaryDir dir;
    const QString drawing = dir.filePath("mon dessin.svg");
    // A name with a space checks that the whole path reaches the message.
    writeFileBytes(drawing, "<svg><path d=\"M 0,0 L 1,1\"/></svg>");
    const QString s = settings.path();
    struct Case {
        QStringList args;
        QString english;
        QString french;
    };
    const Case cases[] = {
        {{"frobnicate"},
         "unknown command \"frobnicate\"\nusage: ruvo-manager [FILE.ruvop | DRAWING.svg]... "
         "[--settings FILE]",
         "commande inconnue «\u00a0frobnicate\u00a0»\nutilisation\u00a0: ruvo-manager "
         "[FICHIER.ruvop | DESSIN.svg]... [--settings FICHIER]"},
        {{"send-card", "AV_99", "--settings", s, "--port", "virtuel"},
         "\"AV_99\" is not a card of the catalogue.",
         "«\u00a0AV_99\u00a0» n'est pas une carte du catalogue."},
        {{"convert", drawing, "--size", "2x", "--settings", s},
         QString("\"%1\": the size \"2x\" is not a number").arg(drawing),
         QString("«\u00a0%1\u00a0»\u00a0: la taille «\u00a02x\u00a0» n'est pas un nombre")
             .arg(drawing)},
        {{"send-card", "AV_10", "--port", "0", "--settings", s},
         "The port number \"0\" is not a whole number from 1 to 256.",
         "Le numéro de port «\u00a00\u00a0» n'est pas un nombre entier de 1 à 256."},
        {{"calibrate", "TG_90", "12,5x", "--settings", s, "--port", "virtuel"},
         "The target \"12,5x\" is not a number from -32768 to 32767.",
         "La cible «\u00a012,5x\u00a0» n'est pas un nombre de -32768 à 32767."},
        // A text of its file made once, when it is said.
        {{"send-card", "AV_10", "--port", "virtuel", "--line-settings", "1200", "--settings", s},
         "The line settings \"1200\" are not valid: the line settings must be written "
         "\"baud,parity,data bits,stop bits\", such as \"1200,N,8,2\".",
         "Les réglages de la ligne «\u00a01200\u00a0» ne sont pas valables\u00a0: les réglages "
         "de la ligne s'écrivent «\u00a0vitesse,parité,bits de données,bits d'arrêt\u00a0», par "
         "exemple «\u00a01200,N,8,2\u00a0»."},
        {{"convert", drawing, "--bytes", "--estimate", "--settings", s},
         "the options --bytes and --estimate cannot be used together\nusage: ruvo-manager convert",
         "les options --bytes et --estimate ne peuvent pas être utilisées "
         "ensemble\nutilisation\u00a0: "
         "ruvo-manager convert"},
    };
    // Each case runs twice, under C and under fr_FR; both must exit with 2 and begin their error
    // with the text of their language.
    for (const Case& c : cases) {
        for (const bool french : {false, true}) {
            const ProgramRun r = runProgram(french, c.args);
            const QString expected = "ruvo-manager: " + (french ? c.french : c.english);
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith(expected))
                << (french ? "French: " : "English: ") << r.err.toStdString();
        }
    }
}

// The help goes to standard output with exit code 0, in each language; the French run must write
// nothing on standard error.
TEST(Translations, TheHelpIsInTheUsersLanguage) {
    const ProgramRun english = runProgram(false, {"--help"});
    const ProgramRun french = runProgram(true, {"--help"});
    EXPECT_EQ(english.exitCode, 0);
    EXPECT_EQ(french.exitCode, 0);
    EXPECT_TRUE(english.out.startsWith(
        "usage: ruvo-manager [FILE.ruvop | DRAWING.svg]... [--settings FILE]\n"));
    EXPECT_TRUE(english.out.contains("\nWithout a command, ruvo-manager opens the console of the "
                                     "Ruvo turtle, with the card program\n"));
    EXPECT_TRUE(english.out.contains("  ruvo-manager send-card NAME [LINK]\n"));
    EXPECT_TRUE(french.out.startsWith("utilisation\u00a0: ruvo-manager [FICHIER.ruvop | "
                                      "DESSIN.svg]... [--settings FICHIER]\n"));
    EXPECT_TRUE(french.out.contains("\nSans commande, ruvo-manager ouvre la console de la tortue "
                                    "Ruvo, avec le programme de cartes\n"));
    EXPECT_TRUE(french.out.contains("  ruvo-manager send-card NOM [LIAISON]\n"));
    EXPECT_TRUE(french.err.isEmpty()) << french.err.toStdString();
}
