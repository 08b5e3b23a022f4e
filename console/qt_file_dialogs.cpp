#include "file_dialogs.h"

#include <QFileDialog>

// The real dialog, a QFileDialog; the rest of file_dialogs.h is logic without a window.
void QtFileDialogs::chooseFile(QWidget* owner, const FileQuestion& question, const QObject* context,
                               Chosen chosen) {
    QStringList shown = question.filters;
#ifndef Q_OS_WIN
    // "*.*" means every file where names carry an extension; here programs have none.
    for (QString& filter : shown)
        filter.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
#endif
    auto* dialog = new QFileDialog(owner, question.title, question.folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const bool save = question.purpose == FileQuestion::Purpose::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The caller asks before a file is replaced, without a box of the dialog's own that would
    // run an event loop inside this one.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setNameFilters(shown);
    if (!shown.isEmpty())
        dialog->selectNameFilter(shown.first());
    if (save) {
        dialog->setDefaultSuffix(question.defaultSuffix);
        if (!question.fileName.isEmpty())
            dialog->selectFile(question.fileName);
    }
    if (context) {
        QObject::connect(context, &QObject::destroyed, dialog, [dialog] {
            QObject::disconnect(dialog, &QFileDialog::finished, nullptr, nullptr);
            dialog->close();
        });
    }
    QObject::connect(
        dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
            const QStringList files = dialog->selectedFiles();
            const QString path =
                result == QDialog::Accepted && !files.isEmpty() ? files.constFirst() : QString();
            if (chosen)
                chosen(path);
        });
    // Modal to its owner alone, as the console's message boxes are: the other windows (the
    // scanning window a pupil uses, the virtual robot) stay usable; no event loop runs here.
    dialog->open();
}
