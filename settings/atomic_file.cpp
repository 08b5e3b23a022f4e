#include "atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("the folder \"%1\" does not exist")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    if (info.isDir())
        return QStringLiteral("a folder has that name");
    if (info.exists() && !info.isWritable())
        return QStringLiteral("the file is read-only");
    QSaveFile out(info.canonicalFilePath().isEmpty() ? path : info.canonicalFilePath());
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    if (!out.commit())
        return out.errorString();
    return std::nullopt;
}
