#include "paths.h"

#include <QCoreApplication>
#include <QDir>

QString defaultProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString defaultSettingsPath() {
    return QDir::toNativeSeparators(QDir(defaultProgramFolder()).filePath(settingsFileName));
}

QString mediaFile(const QString& programFolder, const QString& kind, const QString& fileName) {
    return QDir::toNativeSeparators(programFolder + QStringLiteral("/media/") + kind + u'/' +
                                    fileName);
}
