#include "file_dialogs.h"

#include <QFileDialog>

// The real dialog, a QFileDialog; the rest of file_dialogs.h is logic without a window.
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
