/*
 * Prints the card catalogue on standard output, one card a line with tab-separated fields, sorted
 * as listByName gives it. The arguments are parsed first, then the card list is built from the
 * located settings file and the shipped files. Any parse or catalogue failure goes through
 * failWith instead of printing.
 */
#include "cli.h"

#include "card_list.h"
#include "numbers.h"
#include "settings_location.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// The texts of this file, translated in the context "CardsCommand".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(CardsCommand)
};

} // namespace

// ruvo-manager cards [--no-corrections]: the catalogue, one card a line.
int runCardsCommand(const QStringList& args) {
    // A positional count of 0 makes any positional argument a failure.
    const Result<CommandArguments> parsed = CommandArguments::parse(
        args,
        {QCommandLineOption(QStringLiteral("no-corrections"),
                            QStringLiteral("Use the nominal steps."))},
        0, Tr::tr("ruvo-manager cards [--no-corrections] [--settings FILE]"));
    if (!parsed)
        return failWith(parsed.error());
    const CommandArguments& cmd = *parsed;
    // Captured by value into the lambda, so the card list can ask for it at any time after this
    // call.
    const bool corrections = !cmd.isSet(QStringLiteral("no-corrections"));
    cardListClass cards(cmd.settingsPath(), shippedFilesFolder(), [=] { return corrections; });
    if (!cards.isValid())
        return failWith(cards.error());
    QTextStream& out = standardOutput();
    // The C locale, so the printed numbers do not follow the user's language settings.
    const QLocale c = QLocale::c();
    for (const CardRef& card : cards.listByName()) {
        // Six columns: name, code, value, target, result and trueValue.
        out << card->name << '\t' << card->code << '\t' << formatNumber(card->value, c) << '\t'
            << formatNumber(card->target, c) << '\t' << formatNumber(card->result, c) << '\t'
            << formatNumber(card->trueValue, c) << '\n';
    }
    out.flush();
    return 0;
}
