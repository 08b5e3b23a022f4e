#include "terminal_link.h"

#include "cli.h"
#include "ini_file.h"
#include "paths.h"

void TerminalPrompts::message(const QString& text) {
    standardError() << text << " [press Enter for OK]" << Qt::endl;
    input_.readLine();
}

void TerminalPrompts::error(const QString& text) {
    failed_ = true;
    failWith(text);
}

void TerminalProgress::setProgressText(const QString& text) {
    standardError() << text << Qt::endl;
}

QList<QCommandLineOption> portOptions() {
    return {QCommandLineOption(QStringLiteral("port"),
                               QStringLiteral("The serial port: a number or a device."),
                               QStringLiteral("P")),
            QCommandLineOption(QStringLiteral("line-settings"),
                               QStringLiteral("The line settings, such as 1200,N,8,2."),
                               QStringLiteral("S"))};
}

TerminalLink::TerminalLink(const CommandArguments& cmd)
    : cards_(cmd.settingsPath(), defaultProgramFolder()), com_(cards_, prompts_, waiter_) {
    const auto option = [&](const char* name, const char* key, const QString& fallback) {
        const QString option = QLatin1String(name);
        if (cmd.isSet(option))
            return cmd.value(option);
        return OpenFile::readIniValue(QStringLiteral("com"), QLatin1String(key), cmd.settingsPath(),
                                      fallback);
    };
    port_.number = option("port", "comNumber", defaultPort);
    port_.settings = option("line-settings", "comSetting", defaultLineSettings);
}

CardRef TerminalLink::card(const QString& name) {
    CardRef card = cards_.listByName().find(name);
    if (!card)
        prompts_.error(unknownCardMessage(name));
    return card;
}
