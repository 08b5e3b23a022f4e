#include "settings_store.h"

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

bool SettingsStore::report(const WriteResult& result) {
    if (result.ok) {
        unreadableReported_ = false;
        return true;
    }
    if (result.unreadable) {
        if (unreadableReported_)
            return false;
        unreadableReported_ = true;
    }
    if (reporter_) {
        reporter_(result.error);
    } else {
        QTextStream(stderr) << result.error << Qt::endl;
    }
    return false;
}
