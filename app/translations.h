#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class QCoreApplication;

// The program's texts are written in English; a French translation of them, with Qt's own French
// for the standard dialogs and buttons, is used when the user reads French.

// Whether a user with these interface languages (QLocale::system().uiLanguages(), in order of
// preference) and this messages locale (LC_ALL, else LC_MESSAGES, else LANG) reads the program
// in French: the first of the languages that is French or English decides. A messages locale of
// C or POSIX (or none) keeps the source texts whatever the languages say, as the system's own
// programs do, so that scripts run with LC_ALL=C read what they always read.
bool readsFrench(const QStringList& uiLanguages, const QString& messagesLocale);
// The same for the user who runs the program.
bool userReadsFrench();

// The French texts, installed in the application for the object's life.
class FrenchTranslation {
public:
    FrenchTranslation();
    ~FrenchTranslation();
    FrenchTranslation(const FrenchTranslation&) = delete;
    FrenchTranslation& operator=(const FrenchTranslation&) = delete;

    // Whether the program's own translation and Qt's were found and installed.
    bool programLoaded() const { return program_; }
    bool qtLoaded() const { return qt_; }

private:
    QTranslator programTranslator_;
    QTranslator qtTranslator_;
    bool program_ = false;
    bool qt_ = false;
};
