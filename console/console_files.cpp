#include "console_files.h"

#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "prompts.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString manualFileName = QStringLiteral("Documentation Zevave Ruvo.pdf");
// The teacher's guide shipped with the program, in the shipped files' folder.
const QString guidePath = QStringLiteral("guide/guide.html");

struct Chooser {
    QString key; // in the settings file's section "path"
    QString title;
    QString filterName;
    QString extension;
};

// In the order of ChosenPath.
const Chooser choosers[] = {
    {QStringLiteral("imageEditorPath"), QStringLiteral("Select a SVG image editor"),
     QStringLiteral("Executable Files"), QStringLiteral("exe")},
    {QStringLiteral("imagePath"), QStringLiteral("Select a SVG image"), QStringLiteral("SVG Files"),
     QStringLiteral("svg")},
    {QStringLiteral("programEditorPath"), QStringLiteral("Select a texte editor"),
     QStringLiteral("Executable Files"), QStringLiteral("exe")},
    {QStringLiteral("programPath"), QStringLiteral("Select a program"),
     QStringLiteral("Ruvo program"), QStringLiteral("ruvop")},
};

} // namespace

ConsoleFiles::ConsoleFiles(ConsoleState& state, FileDialogs& dialogs, Launcher& launcher,
                           UserPrompts& prompts)
    : state_(state), dialogs_(dialogs), launcher_(launcher), prompts_(prompts) {}

QString ConsoleFiles::choose(ChosenPath which, QWidget* owner) {
    const Chooser& c = choosers[static_cast<int>(which)];
    const QString chosen =
        showOpenDialog(dialogs_, owner, c.title, static_cast<int>(DialogReturn::FullPath),
                       c.filterName, c.extension, QString(), state_.programFolder);
    if (!chosen.isEmpty())
        state_.settings.write(QStringLiteral("path"), c.key, chosen);
    return chosen;
}

void ConsoleFiles::edit(ChosenPath file, const QString& editorPath, const QString& filePath) {
    if (editorPath.isEmpty() || filePath.isEmpty())
        return;
    const QString reason = launcher_.startProgram(editorPath, {filePath});
    if (reason.isEmpty())
        return;
    const QString editor =
        file == ChosenPath::Image ? QStringLiteral("image editor") : QStringLiteral("text editor");
    prompts_.error(QStringLiteral("Cannot start the %1 \"%2\": %3")
                       .arg(editor, QDir::toNativeSeparators(editorPath), reason));
}

void ConsoleFiles::openManual() {
    const QString current = QDir::current().absoluteFilePath(manualFileName);
    const QDir shippedFiles(state_.programFolder);
    const QString shipped = shippedFiles.absoluteFilePath(manualFileName);
    QString path = shippedFiles.absoluteFilePath(guidePath);
    if (QFileInfo::exists(current))
        path = current;
    else if (QFileInfo::exists(shipped))
        path = shipped;
    const QString reason = launcher_.openDocument(path);
    if (!reason.isEmpty())
        prompts_.error(QStringLiteral("Cannot open the manual \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), reason));
}
