#include "settings_store.h"

#include <QTextStream>

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return report(OpenFile::writeIniValue(section, key, value, path_));
}

bool SettingsStore::save(const IniFile& file) {
    return report(file.save());
}

bool SettingsStore::report(const WriteResult& result) {
    if (result.ok)
        return true;
    if (reporter_) {
        reporter_(result.error);
    } else {
        QTextStream(stderr) << result.error << Qt::endl;
    }
    return false;
}
