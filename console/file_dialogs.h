#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The open-file dialog. The real one is a QFileDialog; tests answer with a fake.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows the dialog and returns the chosen path, or an empty text when the user cancels.
    // filters are in the form "Name (*.ext)"; the first one is selected. The chosen file need
    // not exist, so that a new file name may be typed.
    virtual QString chooseFile(QWidget* owner, const QString& title, const QString& folder,
                               const QStringList& filters) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    QString chooseFile(QWidget* owner, const QString& title, const QString& folder,
                       const QStringList& filters) override;
};

enum class DialogReturn { FullPath = 1, FileName = 2 };

// Offers a file: filter "<filterName> (*.<extension>)" when both are given, then always
// "Tous (*.*)"; the initial folder is the given one, or the program's folder when it is empty.
// Returns the full path or the file name alone, without blanks at either end, or an empty
// text when the user cancels.
QString showOpenDialog(FileDialogs& dialogs, QWidget* owner, const QString& title, int returnMode,
                       const QString& filterName, const QString& extension,
                       const QString& initialFolder, const QString& programFolder);
