/*
 * Keeps the recent-file lists and the remembered folders in the section "recent" of the settings
 * store. Every public call loads the file afresh, changes it and saves it, so the object holds no
 * copy of the lists between calls. A list is stored as numbered keys; reading gathers the
 * non-empty ones in order, so gaps close up. add and remove both end in write, which sets all
 * maxFiles keys of the kind and saves once.
 */
#include "recent_files.h"

#include "atomic_file.h"
#include "settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString section = QStringLiteral("recent");

QString fileKey(RecentFiles::Kind kind, int number) {
    // Keys count from 1, e.g. program3 or drawing8.
    return (kind == RecentFiles::Kind::Program ? QStringLiteral("program%1")
                                               : QStringLiteral("drawing%1"))
        .arg(number);
}

QString folderKey(RecentFiles::Folder folder) {
    switch (folder) {
    case RecentFiles::Folder::Program:
        return QStringLiteral("programFolder");
    case RecentFiles::Folder::Drawing:
        return QStringLiteral("drawingFolder");
    case RecentFiles::Folder::Editor:
        break;
    }
    // Editor, and any value outside the enum, reads and writes editorFolder.
    return QStringLiteral("editorFolder");
}

RecentFiles::Folder folderOf(RecentFiles::Kind kind) {
    return kind == RecentFiles::Kind::Program ? RecentFiles::Folder::Program
                                              : RecentFiles::Folder::Drawing;
}

QString fullPath(const QString& path) {
    // Relative paths are taken from the current folder and cleaned: "progs/../carre.ruvop" in "/d"
    // becomes "/d/carre.ruvop".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool samePath(const QString& a, const QString& b) {
    // Equal full paths decide at once; otherwise isSameFile compares the two paths.
    return fullPath(a) == fullPath(b) || isSameFile(a, b);
}

bool isFolder(const QString& path) {
    // An empty path is no folder, and the file system is not asked about it.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The list of that kind in the file.
QStringList filesIn(const IniFile& ini, RecentFiles::Kind kind) {
    QStringList files;
    for (int i = 1; i <= RecentFiles::maxFiles; ++i) {
        const QString path = ini.value(section, fileKey(kind, i), QString());
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

} // namespace

QStringList RecentFiles::files(Kind kind) const {
    return filesIn(settings_.load(), kind);
}

void RecentFiles::add(Kind kind, const QString& path) {
    if (path.trimmed().isEmpty())
        return;
    IniFile ini = settings_.load();
    QStringList list = filesIn(ini, kind);
    // Every earlier spelling of the same file goes, so the file appears only once, at the front.
    list.removeIf([&](const QString& p) { return samePath(p, path); });
    list.prepend(fullPath(path));
    // With 8 files already listed, the new one is the ninth, and the oldest falls off. The path is
    // also given as the file whose folder is remembered.
    write(ini, kind, list.mid(0, maxFiles), path);
}

void RecentFiles::remove(Kind kind, const QString& path) {
    IniFile ini = settings_.load();
    QStringList list = filesIn(ini, kind);
    // Nothing is saved when the path was not listed; remove gives no file, so the remembered
    // folder stays.
    if (list.removeIf([&](const QString& p) { return samePath(p, path); }) > 0)
        write(ini, kind, list);
}

void RecentFiles::write(IniFile& ini, Kind kind, const QStringList& list,
                        const QString& folderOfFile) {
    // A path that cannot be stored (a line break in it) is left out; the save says why any
    // other write fails.
    const auto set = [&](const QString& key, const QString& value) {
        return ini.setValue(section, key, value).ok();
    };
    // One save for the list and the folder.
    if (!folderOfFile.isEmpty())
        set(folderKey(folderOf(kind)), QFileInfo(folderOfFile).absolutePath());
    for (int i = 1; i <= maxFiles; ++i) {
        const QString key = fileKey(kind, i);
        // Past the end of the list, value gives an empty string, so a list of 3 written over one
        // of 5 empties keys 4 and 5.
        const QString value = list.value(i - 1);
        // Keys no list has used yet stay out of the file.
        if (value.isEmpty() && ini.value(section, key, QString()).isEmpty())
            continue;
        set(key, value);
    }
    // The result of the save is not looked at.
    settings_.save(ini);
}

QString RecentFiles::folder(Folder which, const QString& current, const QString& otherwise) const {
    const QString remembered = settings_.read(section, folderKey(which), QString());
    if (isFolder(remembered))
        return remembered;
    const QString currentFolder =
        current.trimmed().isEmpty() ? QString() : QFileInfo(current.trimmed()).absolutePath();
    if (isFolder(currentFolder))
        return currentFolder;
    return otherwise;
}

void RecentFiles::rememberFolder(Folder which, const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    // The file is written only when the folder differs from the one stored.
    if (settings_.read(section, folderKey(which), QString()) != folder)
        settings_.write(section, folderKey(which), folder);
}
