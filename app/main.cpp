#include "cli.h"

#include <QApplication>

#include <functional>
#include <map>

namespace {

const std::map<QString, std::function<int(const QStringList&)>>& commands() {
    static const std::map<QString, std::function<int(const QStringList&)>> table = {
        {QStringLiteral("cards"), runCardsCommand},
        {QStringLiteral("ports"), runPortsCommand},
        {QStringLiteral("send-card"), runSendCardCommand},
        {QStringLiteral("send-program"), runSendProgramCommand},
        {QStringLiteral("calibrate"), runCalibrateCommand},
        {QStringLiteral("convert"), runConvertCommand},
        {QStringLiteral("send-drawing"), runSendDrawingCommand},
        {QStringLiteral("robot"), runRobotCommand},
    };
    return table;
}

QString usage() {
    return QStringLiteral("usage: ruvo-manager [--settings FILE]\n"
                          "       ruvo-manager COMMAND [ARGUMENTS] [--settings FILE]\n"
                          "commands: ") +
           [] {
               QStringList names;
               for (const auto& [name, run] : commands())
                   names.append(name);
               return names.join(QStringLiteral(", "));
           }();
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (!args.isEmpty() && !args.first().startsWith(u'-')) {
        const auto command = commands().find(args.first());
        if (command == commands().end())
            return failWith(QStringLiteral("unknown command \"%1\"\n").arg(args.first()) + usage());
        // Sub-commands need no display; they still use Qt's event loop for the serial line.
        QCoreApplication app(argc, argv);
        return command->second(args.mid(1));
    }

    QApplication app(argc, argv);
    return runConsole(args);
}
