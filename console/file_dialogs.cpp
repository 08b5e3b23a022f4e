/*
 * Builds the filter list of an open dialog and shapes its answer before handing it on: trimmed,
 * then kept whole or cut to the file name as returnMode asks. A cancel, or an answer of only
 * blanks, reaches chosen as an empty text.
 */
#include "file_dialogs.h"

#include <QFileInfo>

QStringList chooserFilters(const QString& filterName, const QString& extension) {
    QStringList filters;
    // Both are needed: "SVG Files" and "svg" give "SVG Files (*.svg)", listed first so it is
    // selected.
    if (!filterName.isEmpty() && !extension.isEmpty())
        filters.append(QStringLiteral("%1 (*.%2)").arg(filterName, extension));
    filters.append(QStringLiteral("Tous (*.*)"));
    return filters;
}

void showOpenDialog(FileDialogs& dialogs, QWidget* owner, const QString& title, int returnMode,
                    const QString& filterName, const QString& extension,
                    const QString& initialFolder, const QString& programFolder,
                    const QObject* context, FileDialogs::Chosen chosen) {
    FileQuestion question;
    question.title = title;
    question.folder = initialFolder.isEmpty() ? programFolder : initialFolder;
    question.filters = chooserFilters(filterName, extension);
    dialogs.chooseFile(owner, question, context,
                       [returnMode, chosen = std::move(chosen)](const QString& answer) {
                           const QString path = answer.trimmed();
                           QString result;
                           if (!path.isEmpty()) {
                               // A returnMode other than 1 or 2 matches no case, so result stays
                               // empty and chosen gets what a cancel gives.
                               switch (static_cast<DialogReturn>(returnMode)) {
                               case DialogReturn::FullPath:
                                   result = path;
                                   break;
                               case DialogReturn::FileName:
                                   // "dir/a.svg" gives "a.svg".
                                   result = QFileInfo(path).fileName().trimmed();
                                   break;
                               }
                           }
                           // Called on a cancel too, with the empty text.
                           if (chosen)
                               chosen(result);
                       });
}
