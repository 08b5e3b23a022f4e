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
    Q_DECLARE_TR_FUNCTIONS(ConsoleFiles)
};

const QString manualFileName = QStringLiteral("Documentation Zevave Ruvo.pdf");
// The teacher's guide shipped with the program, in the shipped files' folder.
const QString guidePath = QStringLiteral("guide/guide.html");

struct Chooser {
    QString key;       // in the settings file's section "path"
    const char* title; // title and filter name: texts of the context ConsoleFiles
    const char* filterName;
    QString extension;
};

// In the order of ChosenPath.
const Chooser choosers[] = {
    {QStringLiteral("imageEditorPath"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Select a SVG image editor"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Executable Files"), QStringLiteral("exe")},
    {QStringLiteral("imagePath"), QT_TRANSLATE_NOOP("ConsoleFiles", "Select a SVG image"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "SVG Files"), QStringLiteral("svg")},
    {QStringLiteral("programEditorPath"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Select a texte editor"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Executable Files"), QStringLiteral("exe")},
    {QStringLiteral("programPath"), QT_TRANSLATE_NOOP("ConsoleFiles", "Select a program"),
     QT_TRANSLATE_NOOP("ConsoleFiles", "Ruvo program"), QStringLiteral("ruvop")},
};

} // namespace

ConsoleFiles::ConsoleFiles(ConsoleState& state, FileDialogs& dialogs, Launcher& launcher,
                           UserPrompts& prompts)
    : state_(state), dialogs_(dialogs), launcher_(launcher), prompts_(prompts) {}

QString ConsoleFiles::choose(ChosenPath which, QWidget* owner) {
    const Chooser& c = choosers[static_cast<int>(which)];
    const QString chosen =
        showOpenDialog(dialogs_, owner, Tr::tr(c.title), static_cast<int>(DialogReturn::FullPath),
                       Tr::tr(c.filterName), c.extension, QString(), state_.programFolder);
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
    prompts_.error((file == ChosenPath::Image ? Tr::tr("Cannot start the image editor \"%1\": %2")
                                              : Tr::tr("Cannot start the text editor \"%1\": %2"))
                       .arg(QDir::toNativeSeparators(editorPath), reason));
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
        prompts_.error(Tr::tr("Cannot open the manual \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), reason));
}
