/*
 * QtLauncher checks a path before handing it to Qt. startProgram refuses a missing path, a folder
 * or a file without execute permission, then starts the program detached. openDocument passes an
 * existing file to the desktop's viewer for its type. Each returns a translated reason on failure,
 * or an empty string.
 */
#include "launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// The texts of this file, translated in the context "Launcher".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Launcher)
};

} // namespace

QString QtLauncher::startProgram(const QString& program, const QStringList& arguments) {
    const QFileInfo info(program);
    if (!info.exists())
        return Tr::tr("the program does not exist");
    if (info.isDir() || !info.isExecutable())
        return Tr::tr("the file is not a program that can be started");
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The detached program reads nothing from the console's own input.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return process.errorString();
    return QString();
}

QString QtLauncher::openDocument(const QString& path) {
    if (!QFileInfo::exists(path))
        return Tr::tr("the file does not exist");
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return Tr::tr("no program to show it could be started");
    return QString();
}
