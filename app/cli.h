#pragma once

#include "result.h"
#include "settings_location.h"

#include <QCommandLineOption>
#include <QHash>
#include <QString>
#include <QStringList>

class QTextStream;

// The parsed arguments of one sub-command: its positional arguments and its options.
class CommandArguments {
public:
    // A positionalCount that takes any number of positional arguments.
    static constexpr int anyCount = -1;

    // Parses args (the sub-command's own arguments, without the program and the command name).
    // Every command takes --settings FILE. An option given twice, an empty file name or an empty
    // argument is an error: the failure tells what is wrong, followed by the usage line when a
    // usage is given. A negative number ("-100") is an argument, not an option.
    static Result<CommandArguments> parse(const QStringList& args,
                                          const QList<QCommandLineOption>& options,
                                          int positionalCount, const QString& usage);

    const QString& usage() const { return usage_; }

    QString positional(int i) const { return positional_.value(i); }
    const QStringList& positionals() const { return positional_; }
    bool isSet(const QString& name) const;
    QString value(const QString& name) const;
    // Fails when more than one of these options is given.
    Result<void> atMostOneOf(const QStringList& names) const;
    // Fails when an output option (a file the command writes) names one of the files it reads
    // (inputs, and the settings file) or another output: checked before anything is written.
    Result<void> outputsApart(const QStringList& outputs, const QStringList& inputs) const;
    // The settings file: --settings, else beside the program, else the user's own copy (see
    // locateSettings).
    SettingsLocation settingsLocation() const;
    QString settingsPath() const { return settingsLocation().path; }

private:
    CommandArguments() = default;
    // Reads args into this; the failure tells what is wrong.
    Result<void> read(const QStringList& args, const QList<QCommandLineOption>& options,
                      int positionalCount);

    QStringList positional_;
    QStringList setNames_;
    QHash<QString, QString> values_;
    QString usage_;
};

QTextStream& standardOutput();
QTextStream& standardError();

// Reports a usage or run error on standard error and gives the exit code for it.
int failWith(const QString& message);
// The line that follows a usage error: "usage: " and the command's usage, after a line break.
QString usageLine(const CommandArguments& cmd);

int runCardsCommand(const QStringList& args);
int runPortsCommand(const QStringList& args);
// No sub-command: the console window, opening the files given (card programs and drawings).
int runConsole(const QStringList& args);
int runSendCardCommand(const QStringList& args);
int runSendProgramCommand(const QStringList& args);
int runCalibrateCommand(const QStringList& args);
int runConvertCommand(const QStringList& args);
int runSendDrawingCommand(const QStringList& args);
int runRobotCommand(const QStringList& args);
