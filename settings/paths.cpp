/*
 * Builds the path of a media file from the program folder, the kind and the name.
 */
#include "paths.h"

#include <QDir>

QString mediaFile(const QString& programFolder, const QString& kind, const QString& fileName) {
    return QDir::toNativeSeparators(programFolder + QStringLiteral("/media/") + kind + u'/' +
                                    fileName);
}
