#pragma once

#include "settings_location.h"

#include <QCommandLineOption>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// The parsed arguments of one sub-command: its positional arguments and its options.
class CommandArguments {
public:
    // Parses args (the sub-command's own arguments, without the program and the command name).
    // Every command takes --settings FILE. On an error, error() tells what is wrong.
    CommandArguments(const QStringList& args, const QList<QCommandLineOption>& options,
                     int positionalCount, const QString& usage);

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& usage() const { return usage_; }

    QString positional(int i) const { return positional_.value(i); }
    bool isSet(const QString& name) const;
    QString value(const QString& name) const;
    // The settings file: --settings, else beside the program, else the user's own copy (see
    // locateSettings).
    SettingsLocation settingsLocation() const;
    QString settingsPath() const { return settingsLocation().path; }

private:
    QStringList positional_;
    QStringList setNames_;
    QHash<QString, QString> values_;
    QString error_;
    QString usage_;
};

QTextStream& standardOutput();
QTextStream& standardError();

// Reports a usage or run error on standard error and gives the exit code for it.
int failWith(const QString& message);

int runCardsCommand(const QStringList& args);
int runPortsCommand(const QStringList& args);
// No sub-command: the console window.
int runConsole(const QStringList& args);
int runSendCardCommand(const QStringList& args);
int runSendProgramCommand(const QStringList& args);
int runCalibrateCommand(const QStringList& args);
int runConvertCommand(const QStringList& args);
int runSendDrawingCommand(const QStringList& args);
int runRobotCommand(const QStringList& args);
