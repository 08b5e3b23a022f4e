#include "file_dialogs.h"

#include <QFileInfo>

QString showOpenDialog(FileDialogs& dialogs, QWidget* owner, const QString& title, int returnMode,
                       const QString& filterName, const QString& extension,
                       const QString& initialFolder, const QString& programFolder) {
    QStringList filters;
    if (!filterName.isEmpty() && !extension.isEmpty())
        filters.append(QStringLiteral("%1 (*.%2)").arg(filterName, extension));
    filters.append(QStringLiteral("Tous (*.*)"));
    const QString folder = initialFolder.isEmpty() ? programFolder : initialFolder;
    const QString chosen = dialogs.chooseFile(owner, title, folder, filters).trimmed();
    if (chosen.isEmpty())
        return QString();
    switch (static_cast<DialogReturn>(returnMode)) {
    case DialogReturn::FullPath:
        return chosen;
    case DialogReturn::FileName:
        return QFileInfo(chosen).fileName().trimmed();
    }
    return QString();
}
