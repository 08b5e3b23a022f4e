#include "console.h"

#include "card_sender.h"
#include "console_state.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "main_window.h"
#include "message_box_prompts.h"
#include "paths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

namespace {

// Stands in for the serial link until the console has one.
class UnavailableSender : public CardSender {
public:
    explicit UnavailableSender(UserPrompts& prompts) : prompts_(prompts) {}
    bool sendCard(const CardRef&) override {
        prompts_.error(QStringLiteral("The serial link is not available."));
        return false;
    }

private:
    UserPrompts& prompts_;
};

} // namespace

int runConsole(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("The settings file to use."),
                                            QStringLiteral("FILE"));
    parser.addOption(settingsOption);
    if (!parser.parse(QStringList{QStringLiteral("ruvo-manager")} + args) ||
        !parser.positionalArguments().isEmpty()) {
        QTextStream(stderr) << "usage: ruvo-manager [--settings FILE]" << Qt::endl;
        return 2;
    }
    const QString settingsPath =
        parser.isSet(settingsOption) ? parser.value(settingsOption) : defaultSettingsPath();

    MessageBoxPrompts prompts;
    ConsoleState state(settingsPath, defaultProgramFolder());
    state.settings.setFailureReporter([&prompts](const QString& m) { prompts.error(m); });
    QtFileDialogs dialogs;
    QtLauncher launcher;
    UnavailableSender sender(prompts);

    Ruvo_Manager window(state, {prompts, dialogs, launcher, sender});
    prompts.setOwner(&window);
    window.show();
    if (!state.cardList.isValid())
        QTimer::singleShot(0, &window, [&] { prompts.error(state.cardList.error()); });
    return QApplication::exec();
}
