#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

// Texts of Qt's own that the French translation of this Qt lacks: the type column of the file
// dialogs. The program's translation, installed after Qt's and so asked first, gives them.
[[maybe_unused]] const struct {
    const char* source;
    const char* comment;
} qtTextsWithoutFrench[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

} // namespace

bool readsFrench(const QStringList& uiLanguages, const QString& messagesLocale) {
    const QString messages = messagesLocale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (messages.isEmpty() || messages == u'C' || messages == QLatin1String("POSIX"))
        return false;
    for (const QString& tag : uiLanguages) {
        const QString language = tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == QLatin1String("fr"))
            return true;
        if (language == QLatin1String("en") || language == QLatin1String("c"))
            return false;
    }
    return false;
}

bool userReadsFrench() {
    QString messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(name);
        if (!messages.isEmpty())
            break;
    }
    return readsFrench(QLocale::system().uiLanguages(), messages);
}

FrenchTranslation::FrenchTranslation() {
    // The program's translation is built into it; Qt's lies with Qt's other translations.
    program_ = programTranslator_.load(QStringLiteral(":/i18n/ruvo-manager_fr.qm")) &&
               QCoreApplication::installTranslator(&programTranslator_);
    qt_ = qtTranslator_.load(QStringLiteral("qtbase_fr"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
          QCoreApplication::installTranslator(&qtTranslator_);
}

FrenchTranslation::~FrenchTranslation() {
    if (program_)
        QCoreApplication::removeTranslator(&programTranslator_);
    if (qt_)
        QCoreApplication::removeTranslator(&qtTranslator_);
}
