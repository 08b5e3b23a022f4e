/*
 * Implements the two drawing commands. convert turns an SVG drawing into cards and prints their
 * list, their codes or a transmission estimate, and can paint a PNG preview. send-drawing converts
 * the drawing the same way and transmits the result over a link. Both commands share the option
 * objects at namespace scope and the helpers that turn --reader, --hidden-lines and --size into
 * values; on a bad choice a helper returns a message instead of a value. Conversion always goes
 * through DrawingRequests: order builds the request, convert runs it, and the resulting
 * ImageConversion feeds the preview, the printing or the sending.
 */
#include "cli.h"

#include "atomic_file.h"
#include "card_list.h"
#include "drawing_requests.h"
#include "preview.h"
#include "process.h"
#include "settings_location.h"
#include "settings_store.h"
#include "terminal_link.h"
#include "transmission_plans.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

// The texts of this file, translated in the context "DrawingCommands".
struct Tr {
    // Gives Tr::tr, so every message below is looked up in the DrawingCommands translation
    // context.
    Q_DECLARE_TR_FUNCTIONS(DrawingCommands)
};

// convert and send-drawing both pass these shared option objects to their parsers, so the two
// commands accept the same names and help texts.
const QCommandLineOption sizeOption(QStringLiteral("size"),
                                    QStringLiteral("The size of the drawing in centimetres."),
                                    QStringLiteral("CM"));
const QCommandLineOption noCorrectionsOption(QStringLiteral("no-corrections"),
                                             QStringLiteral("Use the nominal steps."));
const QCommandLineOption readerOption(
    QStringLiteral("reader"),
    QStringLiteral("The SVG reader: auto (the strict one when it reads the whole drawing), strict "
                   "or full."),
    QStringLiteral("auto|strict|full"));

const QCommandLineOption hiddenLinesOption(
    QStringLiteral("hidden-lines"),
    QStringLiteral("The lines that filled shapes hide in the picture: remove (the default) or keep "
                   "them (the full reader)."),
    QStringLiteral("keep|remove"));

// The tracing rule of --hidden-lines (hidden lines removed without it), or a message.
Result<TracingRule> tracingRule(const CommandArguments& cmd) {
    // For "remove" the rule is returned just as it was constructed; only "keep" changes
    // removeHidden.
    TracingRule rule;
    const QString name = cmd.isSet(QStringLiteral("hidden-lines"))
                             ? cmd.value(QStringLiteral("hidden-lines"))
                             : QStringLiteral("remove");
    // The comparison is exact and case-sensitive, so "Keep" or " keep" falls through to the
    // failure branch.
    if (name == QLatin1String("keep"))
        rule.removeHidden = false;
    else if (name != QLatin1String("remove"))
        return Failure(
            Tr::tr("the choice \"%1\" for hidden lines is not one of keep, remove").arg(name));
    return rule;
}

// The reader chosen by --reader (auto without it), or a message.
Result<DrawingReader> drawingReader(const CommandArguments& cmd) {
    const QString name = cmd.isSet(QStringLiteral("reader")) ? cmd.value(QStringLiteral("reader"))
                                                             : QStringLiteral("auto");
    // Matching is exact, as in tracingRule, so an empty value is not taken as auto and gives the
    // failure message.
    if (name == QLatin1String("auto"))
        return DrawingReader::Automatic;
    if (name == QLatin1String("strict"))
        return DrawingReader::Strict;
    if (name == QLatin1String("full"))
        return DrawingReader::Full;
    return Failure(Tr::tr("the reader \"%1\" is not one of auto, strict, full").arg(name));
}

// The preview layers of --layers: a comma-separated choice of image, real and pen-up (the
// preview window's three check boxes); all three without it.
Result<PreviewLayers> previewLayers(const CommandArguments& cmd) {
    if (!cmd.isSet(QStringLiteral("layers")))
        return PreviewLayers{true, true, true};
    // Once --layers is given, only the named layers are on. Example: "image, pen-up" splits into
    // "image" and " pen-up", trimming makes both match, and real stays false.
    PreviewLayers layers{false, false, false};
    for (const QString& name : cmd.value(QStringLiteral("layers")).split(u',')) {
        // Trimming lets spaces follow the commas. Empty pieces, such as those from "image,,real"
        // or a trailing comma, are skipped rather than refused, so a value made only of commas
        // leaves every layer off.
        const QString layer = name.trimmed();
        if (layer == QLatin1String("image"))
            layers.image = true;
        else if (layer == QLatin1String("real"))
            layers.real = true;
        else if (layer == QLatin1String("pen-up"))
            layers.interLine = true;
        else if (!layer.isEmpty())
            return Failure(Tr::tr("the layer \"%1\" is not one of image, real, pen-up").arg(layer));
    }
    return layers;
}

// The drawing size: --size, else the settings file's, as the console's Size box holds it.
QString drawingSize(const CommandArguments& cmd) {
    // The option is looked up by its first name so the key stays in step with sizeOption. Without
    // --size, the size key of the [transformation] section is read, with "30" when that key is
    // absent; the text is returned unchecked.
    if (cmd.isSet(sizeOption.names().constFirst()))
        return cmd.value(sizeOption.names().constFirst());
    return SettingsStore(cmd.settingsPath())
        .read(QStringLiteral("transformation"), QStringLiteral("size"), QStringLiteral("30"));
}

Result<void> writePreview(const LineList& lines, const QString& size, PreviewLayers layers,
                          const QString& path) {
    // Planning receives the same size text and system locale that order receives, so the preview
    // matches the conversion; a planning failure passes its message on unchanged.
    const Result<PreviewPicture> planned = planPreview(lines, size, QLocale::system(), layers);
    if (!planned)
        return Failure(planned.error());
    // The picture is a square of previewAreaSide pixels on each side, and it is painted over its
    // whole rectangle.
    QImage image(previewAreaSide, previewAreaSide, QImage::Format_RGB32);
    QPainter painter(&image);
    paintPreview(painter, QRectF(0, 0, previewAreaSide, previewAreaSide), *planned);
    // Ending the painter before the save makes sure all painting has reached the image.
    painter.end();
    // The image is saved as PNG through writeFileAtomically; any failure it reports is wrapped
    // with the path in native separators.
    if (const Result<void> written =
            writeFileAtomically(path, [&](QIODevice& out) { return image.save(&out, "PNG"); });
        !written)
        return Failure(Tr::tr("The preview cannot be written to \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(path), written.error()));
    return {};
}

} // namespace

// ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes] [--reader R]
// [--preview FILE [--layers L]]: the card list of a drawing, or the bytes its transmission sends,
// and its preview picture.
int runConvertCommand(const QStringList& args) {
    const QCommandLineOption bytesOption(
        QStringLiteral("bytes"), QStringLiteral("Print the bytes of the drawing transmission."));
    const QCommandLineOption estimateOption(
        QStringLiteral("estimate"),
        QStringLiteral("Print the drawing's card count, the bytes sent, the time to send them and "
                       "the time the robot needs, one a line."));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
                                           QStringLiteral("Write the preview picture (PNG)."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption layersOption(
        QStringLiteral("layers"),
        QStringLiteral("The layers of the preview picture, any of image, real and pen-up "
                       "(default: all three)."),
        QStringLiteral("LAYERS"));
    // The 1 asks for exactly one positional argument, the drawing path, which is read later as
    // positional(0).
    const Result<CommandArguments> parsed = CommandArguments::parse(
        args,
        {sizeOption, noCorrectionsOption, bytesOption, estimateOption, readerOption,
         hiddenLinesOption, previewOption, layersOption},
        1,
        Tr::tr("ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes | "
               "--estimate] "
               "[--reader auto|strict|full] [--hidden-lines keep|remove] [--preview "
               "FILE.png [--layers image,real,pen-up]] [--settings FILE]"));
    if (!parsed)
        return failWith(parsed.error());
    const CommandArguments& cmd = *parsed;
    // Every option value is checked before the card list is loaded or the drawing is read, so a
    // mistyped choice fails without touching any file.
    const Result<DrawingReader> reader = drawingReader(cmd);
    if (!reader)
        return failWith(reader.error() + usageLine(cmd));
    const Result<PreviewLayers> layers = previewLayers(cmd);
    if (!layers)
        return failWith(layers.error() + usageLine(cmd));
    const Result<TracingRule> rule = tracingRule(cmd);
    if (!rule)
        return failWith(rule.error() + usageLine(cmd));
    // --layers alone would have no picture to shape, so it is refused rather than ignored.
    if (cmd.isSet(QStringLiteral("layers")) && !cmd.isSet(QStringLiteral("preview")))
        return failWith(Tr::tr("--layers needs --preview") + usageLine(cmd));
    // --bytes and --estimate choose different printouts, so giving both is refused.
    if (const Result<void> alone =
            cmd.atMostOneOf({QStringLiteral("bytes"), QStringLiteral("estimate")});
        !alone)
        return failWith(alone.error() + usageLine(cmd));
    // The --preview path is checked against the drawing path, so the PNG output is kept apart from
    // the SVG being read.
    if (const Result<void> outputs =
            cmd.outputsApart({QStringLiteral("preview")}, {cmd.positional(0)});
        !outputs)
        return failWith(outputs.error());

    const QString size = drawingSize(cmd);
    // The lambda captures this flag by value, so the card list always sees the choice fixed here
    // from --no-corrections.
    const bool corrections = !cmd.isSet(QStringLiteral("no-corrections"));
    cardListClass cards(cmd.settingsPath(), shippedFilesFolder(), [=] { return corrections; });
    if (!cards.isValid())
        return failWith(cards.error());

    // This DrawingRequests is given no request object, unlike send-drawing's, and here it is only
    // asked to convert, estimate and sequence.
    const DrawingRequests drawings(cards);
    const Result<ImageConversion> converted = DrawingRequests::convert(
        drawings.order(cmd.positional(0), size, QLocale::system(), *reader, *rule));
    if (!converted)
        return failWith(converted.error());
    const ImageConversion& drawing = *converted;

    // The preview is written before any printing and even when the drawing gives no card, so a
    // drawing too small to send still gets its picture.
    if (cmd.isSet(QStringLiteral("preview"))) {
        if (const Result<void> written =
                writePreview(drawing.lineList, size, *layers, cmd.value("preview"));
            !written)
            return failWith(written.error());
    }
    QTextStream& out = standardOutput();
    // A drawing that gives no card is said so whatever is printed: there is nothing to send.
    const QString noCard = Tr::tr(
        "the drawing gives no card at this size: none of its lines is long enough for the Ruvo's "
        "steps");
    const bool noCards = cardsToSend(drawing.lineList).isEmpty();
    // For --estimate and --bytes the empty case fails at once and prints nothing. For the plain
    // report, the report is printed first and the failure comes after the flush.
    if (noCards && (cmd.isSet(QStringLiteral("estimate")) || cmd.isSet(QStringLiteral("bytes"))))
        return failWith(noCard);
    if (cmd.isSet(QStringLiteral("estimate"))) {
        const Result<TransmissionEstimate> e = drawings.estimate(drawing);
        if (!e)
            return failWith(e.error());
        out << "Cards: " << drawing.cardCount << '\n'
            << "Bytes: " << e->bytes << '\n'
            << "Send time: " << durationText(e->sendMs) << '\n'
            << "Robot time: " << durationText(e->robotMs) << '\n';
    } else if (cmd.isSet(QStringLiteral("bytes"))) {
        const Result<QList<CardRef>> sequence = drawings.sequence(drawing);
        if (!sequence)
            return failWith(sequence.error());
        for (const CardRef& card : *sequence)
            out << card->code << '\n';
    } else {
        // The report's CRLF line ends become LF for the terminal; the copy leaves drawing.report
        // itself unchanged.
        out << QString(drawing.report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    out.flush();
    // Only the plain report reaches this point with no card; the exit status is still a failure,
    // so a script can tell that nothing can be sent.
    if (noCards)
        return failWith(noCard);
    return 0;
}

// ruvo-manager send-drawing DRAWING.svg [--size CM] [--no-corrections] [--reader R]: the
// drawing, as "Envoyer vers Ruvo" sends it.
int runSendDrawingCommand(const QStringList& args) {
    // runWithLink parses the port options and builds the link before the lambda runs; this command
    // takes no --preview, --bytes or --estimate.
    return runWithLink(
        args, Tr::tr("send-drawing DRAWING.svg"), 1,
        {sizeOption, noCorrectionsOption, readerOption, hiddenLinesOption},
        [](const CommandArguments& cmd, TerminalLink& link) {
            const Result<DrawingReader> reader = drawingReader(cmd);
            if (!reader)
                return failWith(reader.error());
            const Result<TracingRule> rule = tracingRule(cmd);
            if (!rule)
                return failWith(rule.error());
            // Here DrawingRequests gets the link's request object, which send uses to transmit.
            DrawingRequests drawings(link.cards(), &link.requests());
            const Result<ImageConversion> converted = DrawingRequests::convert(drawings.order(
                cmd.positional(0), drawingSize(cmd), QLocale::system(), *reader, *rule));
            if (!converted)
                return failWith(converted.error());
            const ImageConversion& drawing = *converted;
            // transmit waits in an event loop until send reports through done. drawing and
            // drawings are captured by reference and stay alive because transmit returns only
            // after that loop ends.
            return link.transmit([&](TransmissionDone done) {
                return drawings.send(drawing, link.port(), link.progress(), std::move(done));
            });
        });
}
