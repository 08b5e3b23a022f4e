#pragma once

#include <QString>
#include <QStringList>

class IniFile;
class SettingsStore;

// The files the console opened or saved last, and the folder last used for each kind of file,
// kept in the settings file's section "recent": the keys program1 to program8 and drawing1 to
// drawing8, the latest first, and programFolder, drawingFolder and editorFolder. Every call reads
// or writes the file as it is then, so that two consoles share the lists.
class RecentFiles {
public:
    enum class Kind { Program, Drawing };
    enum class Folder { Program, Drawing, Editor };
    static constexpr int maxFiles = 8;

    explicit RecentFiles(SettingsStore& settings) : settings_(settings) {}

    QStringList files(Kind kind) const;
    // Puts the file first in its list (once, by its full path), keeps at most maxFiles, and
    // remembers its folder for the dialogs of its kind.
    void add(Kind kind, const QString& path);
    void remove(Kind kind, const QString& path);

    // The folder a dialog for files of that kind opens in: the one last used when it still
    // exists, else the folder of current (the path a field holds) when that exists, else
    // otherwise.
    QString folder(Folder folder, const QString& current, const QString& otherwise) const;
    void rememberFolder(Folder folder, const QString& filePath);

private:
    // Writes the list into ini, the file as it was read for it, and, when a file is given,
    // remembers its folder; then saves ini.
    void write(IniFile& ini, Kind kind, const QStringList& files, const QString& folderOfFile = {});

    SettingsStore& settings_;
};
