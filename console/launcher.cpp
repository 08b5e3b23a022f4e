#include "launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

QString QtLauncher::startProgram(const QString& program, const QStringList& arguments) {
    const QFileInfo info(program);
    if (!info.exists())
        return QStringLiteral("the program does not exist");
    if (info.isDir() || !info.isExecutable())
        return QStringLiteral("the file is not a program that can be started");
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return process.errorString();
    return QString();
}

QString QtLauncher::openDocument(const QString& path) {
    if (!QFileInfo::exists(path))
        return QStringLiteral("the file does not exist");
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return QStringLiteral("no program to show it could be started");
    return QString();
}
