/*
 * Turns each ChosenPath into its chooser entry (settings key, dialog texts, filter extension, kind
 * of remembered folder) by the enum's value, and uses that entry to pick where the dialog opens,
 * to store what is chosen and to name the editor that fails. It also sorts files by extension and
 * finds the manual to open. Dialog answers arrive through context_, so they stop once the
 * ConsoleFiles object is destroyed.
 */
#include "console_files.h"

#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The texts of this file, translated in the context "ConsoleFiles".
struct Tr {
    // Gives tr() with the context "ConsoleFiles" to the functions here, which belong to no
    // QObject.
    Q_DECLARE_TR_FUNCTIONS(ConsoleFiles)
};

const QString manualFileName = QStringLiteral("Documentation Zevave Ruvo.pdf");
// The teacher's guide shipped with the program, in the shipped files' folder.
const QString guidePath = QStringLiteral("guide/guide.html");

// title and filterName are untranslated source texts, marked by QT_TRANSLATE_NOOP and translated
// with Tr::tr only when a dialog opens.
struct Chooser {
    QString key;       // in the settings file's section "path"
    const char* title; // title and filter name: texts of the context ConsoleFiles
    const char* filterName;
    QString extension;
    RecentFiles::Folder folder;
};

// Programs carry the extension "exe" on Windows only; elsewhere the editors' choosers list every
// file.
#ifdef Q_OS_WIN
const QString programExtension = QStringLiteral("exe");
#else
// Empty, so chooserFilters offers the editors' choosers only "Tous (*.*)".
const QString programExtension;
#endif

// In the order of ChosenPath.
const Chooser choosers[] = {
    {QStringLiteral("imageEditorPath"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Select a SVG image editor"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Executable Files"), programExtension,
     RecentFiles::Folder::Editor},
    {QStringLiteral("imagePath"), QT_TRANSLATE_NOOP("ConsoleFiles", "Select a SVG image"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "SVG Files"), QStringLiteral("svg"),
     RecentFiles::Folder::Drawing},
    {QStringLiteral("programEditorPath"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Select a texte editor"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Executable Files"), programExtension,
     RecentFiles::Folder::Editor},
    {QStringLiteral("programPath"), QT_TRANSLATE_NOOP("ConsoleFiles", "Select a program"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Ruvo program"), QStringLiteral("ruvop"),
     RecentFiles::Folder::Program},
};

// Where the editors' dialog opens the first time: where the system keeps its programs.
QString editorsFolder(const QString& programFolder) {
#ifdef Q_OS_WIN
    return programFolder;
#else
    (void)programFolder;
    return QStringLiteral("/usr/bin");
#endif
}

} // namespace

OpenedAs openedAs(const QString& path) {
    // suffix() is the text after the last dot, so "a.old.svg" gives "svg" and a name without a dot
    // gives an empty text, which is Other.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("ruvop"), Qt::CaseInsensitive) == 0)
        return OpenedAs::Program;
    if (suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return OpenedAs::Drawing;
    return OpenedAs::Other;
}

QString notOpenedReason(const QString& name) {
    return Tr::tr("\"%1\" is neither a card program (.ruvop) nor an SVG image (.svg)").arg(name);
}

ConsoleFiles::ConsoleFiles(ConsoleState& state, FileDialogs& dialogs, Launcher& launcher,
                           UserPrompts& prompts)
    : state_(state), dialogs_(dialogs), launcher_(launcher), prompts_(prompts),
      recent_(state.settings) {}

void ConsoleFiles::choose(ChosenPath which, QWidget* owner, const QString& current,
                          FileDialogs::Chosen chosen) {
    // The enum's value indexes choosers, so the array must keep the enum's order:
    // ChosenPath::Program (3) picks the "programPath" entry with the extension "ruvop".
    const Chooser& c = choosers[static_cast<int>(which)];
    // Only the last resort differs: editors fall back to editorsFolder, the files to the program's
    // folder.
    const QString otherwise = c.folder == RecentFiles::Folder::Editor
                                  ? editorsFolder(state_.programFolder)
                                  : state_.programFolder;
    const QString folder = recent_.folder(c.folder, current, otherwise);
    // The lambda captures this; passing &context_ keeps it from running once this object is gone.
    showOpenDialog(dialogs_, owner, Tr::tr(c.title), static_cast<int>(DialogReturn::FullPath),
                   Tr::tr(c.filterName), c.extension, folder, state_.programFolder, &context_,
                   [this, which, chosen = std::move(chosen)](const QString& path) {
                       // A cancel gives an empty path: nothing is stored, but chosen is still
                       // told.
                       if (!path.isEmpty())
                           remember(which, path);
                       if (chosen)
                           chosen(path);
                   });
}

void ConsoleFiles::remember(ChosenPath which, const QString& path) {
    const Chooser& c = choosers[static_cast<int>(which)];
    state_.settings.write(QStringLiteral("path"), c.key, path);
    // The image is stored among the recent drawings; every other path only has its folder
    // remembered.
    if (which == ChosenPath::Image)
        recent_.add(RecentFiles::Kind::Drawing, path);
    else
        recent_.rememberFolder(c.folder, path);
}

void ConsoleFiles::edit(ChosenPath file, const QString& editorPath, const QString& filePath) {
    if (editorPath.isEmpty() || filePath.isEmpty())
        return;
    // An empty reason means the editor started; anything else is the launcher's explanation, shown
    // to the user.
    const QString reason = launcher_.startProgram(editorPath, {filePath});
    if (reason.isEmpty())
        return;
    // Any file other than Image, Program included, gets the text editor's wording.
    prompts_.error((file == ChosenPath::Image ? Tr::tr("Cannot start the image editor \"%1\": %2")
                                              : Tr::tr("Cannot start the text editor \"%1\": %2"))
                       .arg(QDir::toNativeSeparators(editorPath), reason));
}

void ConsoleFiles::openManual() {
    const QString current = QDir::current().absoluteFilePath(manualFileName);
    const QDir shippedFiles(state_.programFolder);
    const QString shipped = shippedFiles.absoluteFilePath(manualFileName);
    QString path = shippedFiles.absoluteFilePath(guidePath);
    // The guide is the fallback without a check that it exists, so a missing guide is reported by
    // the launcher's failure below.
    if (QFileInfo::exists(current))
        path = current;
    else if (QFileInfo::exists(shipped))
        path = shipped;
    const QString reason = launcher_.openDocument(path);
    if (!reason.isEmpty())
        prompts_.error(Tr::tr("Cannot open the manual \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), reason));
}
