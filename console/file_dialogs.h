#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

// What a file dialog asks for.
struct FileQuestion {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    QString title;
    QString folder; // where the dialog opens
    // In the form "Name (*.ext)"; the first one is selected.
    QStringList filters;
    // Save: the name proposed, and the extension added to a name typed without one.
    QString fileName;
    QString defaultSuffix;
};

// The file dialog. The real one is a QFileDialog; tests answer with a fake.
class FileDialogs {
public:
    // The chosen path, or an empty text when the user cancelled.
    using Chosen = std::function<void(const QString& path)>;

    virtual ~FileDialogs() = default;
    // Shows the dialog over owner and returns at once; chosen is called once the user has
    // answered (a test's dialogs may answer before the call returns). The dialog is modal to
    // owner alone: the application's other windows stay usable. A dialog given a
    // context belongs to it: once the context is destroyed the dialog is taken away unanswered,
    // and chosen is never called.
    //
    // To open, the chosen file need not exist, so that a new file name may be typed. To save,
    // replacing a file that exists is not asked about: the caller asks.
    virtual void chooseFile(QWidget* owner, const FileQuestion& question, const QObject* context,
                            Chosen chosen) = 0;
};

class QtFileDialogs : public FileDialogs {
public:
    void chooseFile(QWidget* owner, const FileQuestion& question, const QObject* context,
                    Chosen chosen) override;
};

enum class DialogReturn { FullPath = 1, FileName = 2 };

// The filters of a chooser: "<filterName> (*.<extension>)" when both are given, then always
// "Tous (*.*)".
QStringList chooserFilters(const QString& filterName, const QString& extension);

// Offers a file to open: the filters of chooserFilters; the initial folder is the given one, or
// the program's folder when it is empty. chosen gets the full path or the file name alone,
// without blanks at either end, or an empty text when the user cancels.
void showOpenDialog(FileDialogs& dialogs, QWidget* owner, const QString& title, int returnMode,
                    const QString& filterName, const QString& extension,
                    const QString& initialFolder, const QString& programFolder,
                    const QObject* context, FileDialogs::Chosen chosen);
