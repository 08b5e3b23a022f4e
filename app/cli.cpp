#include "cli.h"

#include <QCommandLineParser>
#include <QTextStream>

CommandArguments::CommandArguments(const QStringList& args,
                                   const QList<QCommandLineOption>& options, int positionalCount,
                                   const QString& usage)
    : usage_(usage) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QList<QCommandLineOption> all = options;
    all.append(QCommandLineOption(QStringLiteral("settings"),
                                  QStringLiteral("The settings file to use."),
                                  QStringLiteral("FILE")));
    parser.addOptions(all);
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("ruvo-manager")} + args)) {
        error_ = parser.errorText();
        return;
    }
    positional_ = parser.positionalArguments();
    if (positional_.size() != positionalCount) {
        error_ = positional_.size() < positionalCount
                     ? QStringLiteral("missing argument")
                     : QStringLiteral("unexpected argument \"%1\"").arg(positional_.last());
        return;
    }
    for (const QCommandLineOption& o : all) {
        const QString name = o.names().constFirst();
        if (parser.isSet(name)) {
            setNames_.append(name);
            if (!o.valueName().isEmpty())
                values_.insert(name, parser.value(name));
        }
    }
    if (isSet(QStringLiteral("settings")) && value(QStringLiteral("settings")).isEmpty())
        error_ = QStringLiteral("the option --settings needs a file");
}

bool CommandArguments::isSet(const QString& name) const {
    return setNames_.contains(name);
}

QString CommandArguments::value(const QString& name) const {
    return values_.value(name);
}

SettingsLocation CommandArguments::settingsLocation() const {
    return locateSettings(value(QStringLiteral("settings")), ProgramFolders::running());
}

QTextStream& standardOutput() {
    static QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    return out;
}

QTextStream& standardError() {
    static QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    return err;
}

int failWith(const QString& message) {
    standardError() << "ruvo-manager: " << message << Qt::endl;
    return 2;
}
