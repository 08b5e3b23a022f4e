#include "file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

QString QtFileDialogs::chooseFile(QWidget* owner, const QString& title, const QString& folder,
                                  const QStringList& filters) {
    QStringList shown = filters;
#ifndef Q_OS_WIN
    // "*.*" means every file where names carry an extension; here programs have none.
    for (QString& filter : shown)
        filter.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
#endif
    QFileDialog dialog(owner, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(shown);
    if (!shown.isEmpty())
        dialog.selectNameFilter(shown.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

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
