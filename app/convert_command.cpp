/*
 * Converts an SVG drawing into card lines at a given size. It prints either the conversion report
 * or, with --bytes, the code of each card of the drawing's transmission, one a line. The size
 * comes from --size, or else from the settings' "size" key in the "transformation" group, with
 * "30" as the default. Every failure stops the command before anything is printed.
 */
#include "cli.h"

#include "card_list.h"
#include "paths.h"
#include "process.h"
#include "settings_store.h"

#include <QTextStream>

// ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes]: the card list of
// a drawing, or the bytes its transmission sends.
int runConvertCommand(const QStringList& args) {
    // Exactly one positional argument: the drawing.
    const CommandArguments cmd(
        args,
        {QCommandLineOption(QStringLiteral("size"),
                            QStringLiteral("The size of the drawing in centimetres."),
                            QStringLiteral("CM")),
         QCommandLineOption(QStringLiteral("no-corrections"),
                            QStringLiteral("Use the nominal steps.")),
         QCommandLineOption(QStringLiteral("bytes"),
                            QStringLiteral("Print the bytes of the drawing transmission."))},
        1,
        QStringLiteral("ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes] "
                       "[--settings FILE]"));
    if (!cmd.ok())
        return failWith(cmd.error() + QStringLiteral("\nusage: ") + cmd.usage());

    const SettingsStore settings(cmd.settingsPath());
    // The size stays as text; processImage receives it together with the system locale.
    const QString size = cmd.isSet(QStringLiteral("size"))
                             ? cmd.value(QStringLiteral("size"))
                             : settings.read(QStringLiteral("transformation"),
                                             QStringLiteral("size"), QStringLiteral("30"));
    const bool corrections = !cmd.isSet(QStringLiteral("no-corrections"));
    cardListClass cards(cmd.settingsPath(), defaultProgramFolder(), [=] { return corrections; });
    if (!cards.isValid())
        return failWith(cards.error());

    const ImageConversion drawing =
        processImage(cmd.positional(0), size, QLocale::system(), cards.listByName());
    if (!drawing.ok())
        return failWith(drawing.error);

    QTextStream& out = standardOutput();
    if (cmd.isSet(QStringLiteral("bytes"))) {
        QList<CardRef> sequence;
        // The three leading cards are looked up by name; if any one is absent, the command fails
        // before printing.
        for (const char* name : {"OUBLIE", "APPRENDS", "L_C"}) {
            const CardRef card = cards.listByName().find(QString::fromLatin1(name));
            if (!card)
                return failWith(unknownCardMessage(QString::fromLatin1(name)));
            sequence.append(card);
        }
        // The last of the three cards, "L_C", is also appended after the drawing's cards to end
        // the sequence.
        const CardRef penUp = sequence.last();
        sequence.append(cardsToSend(drawing.lineList));
        sequence.append(penUp);
        for (const CardRef& card : sequence)
            out << card->code << '\n';
    } else {
        // A copy of the report with every CRLF turned into LF.
        out << QString(drawing.report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    out.flush();
    return 0;
}
