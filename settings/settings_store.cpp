#include "settings_store.h"

#include <QMetaMethod>
#include <QTextStream>

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return report(OpenFile::writeIniValue(section, key, value, path_));
}

bool SettingsStore::save(const IniFile& file) {
    return report(file.save());
}

std::optional<QString> SettingsStore::readProblem() const {
    const IniFile ini = load();
    if (ini.loadError().isEmpty())
        return std::nullopt;
    return ini.loadErrorMessage();
}

QString SettingsStore::unreadableProblem(const QString& readProblem) {
    return readProblem +
           QStringLiteral(" The console uses its defaults and saves nothing until it can be read.");
}

void SettingsStore::checkReadable() {
    if (const auto problem = readProblem())
        setProblem(unreadableProblem(*problem), false);
}

bool SettingsStore::report(const WriteResult& result) {
    if (result.ok) {
        setProblem(QString(), true);
        return true;
    }
    // A refused write on a file that cannot be read says no more than the file's state, which
    // the user is told once.
    const auto unreadable = result.unreadable ? readProblem() : std::nullopt;
    setProblem(unreadable ? unreadableProblem(*unreadable) : result.error, true);
    return false;
}

void SettingsStore::setProblem(const QString& problem, bool failedWrite) {
    if (problem == problem_)
        return;
    problem_ = problem;
    if (isSignalConnected(QMetaMethod::fromSignal(&SettingsStore::problemChanged)))
        emit problemChanged(problem_);
    else if (failedWrite && !problem_.isEmpty())
        QTextStream(stderr) << problem_ << Qt::endl;
}
