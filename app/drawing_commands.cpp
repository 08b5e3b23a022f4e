#include "cli.h"

#include "card_list.h"
#include "drawing_transmission.h"
#include "preview.h"
#include "process.h"
#include "settings_location.h"
#include "settings_store.h"
#include "terminal_link.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

const QCommandLineOption sizeOption(QStringLiteral("size"),
                                    QStringLiteral("The size of the drawing in centimetres."),
                                    QStringLiteral("CM"));
const QCommandLineOption noCorrectionsOption(QStringLiteral("no-corrections"),
                                             QStringLiteral("Use the nominal steps."));

// The drawing size: --size, else the settings file's, as the console's Size box holds it.
QString drawingSize(const CommandArguments& cmd) {
    if (cmd.isSet(sizeOption.names().constFirst()))
        return cmd.value(sizeOption.names().constFirst());
    return SettingsStore(cmd.settingsPath())
        .read(QStringLiteral("transformation"), QStringLiteral("size"), QStringLiteral("30"));
}

// The side of the preview picture, as the preview window draws it.
constexpr int previewSide = 589;

std::optional<QString> writePreview(const LineList& lines, const QString& size,
                                    const QString& path) {
    auto planned = planPreview(lines, size, QLocale::system(), {true, true, true});
    if (const auto* message = std::get_if<QString>(&planned))
        return *message;
    QImage image(previewSide, previewSide, QImage::Format_RGB32);
    QPainter painter(&image);
    paintPreview(painter, QRectF(0, 0, previewSide, previewSide),
                 std::get<PreviewPicture>(planned));
    painter.end();
    if (!image.save(path, "PNG"))
        return QStringLiteral("The preview cannot be written to \"%1\".")
            .arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

} // namespace

// ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes] [--preview FILE]:
// the card list of a drawing, or the bytes its transmission sends, and its preview picture.
int runConvertCommand(const QStringList& args) {
    const QCommandLineOption bytesOption(
        QStringLiteral("bytes"), QStringLiteral("Print the bytes of the drawing transmission."));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
                                           QStringLiteral("Write the preview picture (PNG)."),
                                           QStringLiteral("FILE"));
    const CommandArguments cmd(
        args, {sizeOption, noCorrectionsOption, bytesOption, previewOption}, 1,
        QStringLiteral("ruvo-manager convert DRAWING.svg [--size CM] [--no-corrections] [--bytes] "
                       "[--preview FILE.png] [--settings FILE]"));
    if (!cmd.ok())
        return failWith(cmd.error() + QStringLiteral("\nusage: ") + cmd.usage());

    const QString size = drawingSize(cmd);
    const bool corrections = !cmd.isSet(QStringLiteral("no-corrections"));
    cardListClass cards(cmd.settingsPath(), shippedFilesFolder(), [=] { return corrections; });
    if (!cards.isValid())
        return failWith(cards.error());

    const ImageConversion drawing =
        processImage(cmd.positional(0), size, QLocale::system(), cards.listByName());
    if (!drawing.ok())
        return failWith(drawing.error);

    if (cmd.isSet(QStringLiteral("preview"))) {
        if (const auto error = writePreview(drawing.lineList, size, cmd.value("preview")))
            return failWith(*error);
    }
    QTextStream& out = standardOutput();
    if (cmd.isSet(QStringLiteral("bytes"))) {
        const auto planned = drawingTransmission(drawing.lineList, cards.listByName());
        if (const QString* missing = std::get_if<QString>(&planned))
            return failWith(unknownCardMessage(*missing));
        for (const CardRef& card : std::get<DrawingTransmission>(planned).sequence())
            out << card->code << '\n';
    } else {
        out << QString(drawing.report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    out.flush();
    return 0;
}

// ruvo-manager send-drawing DRAWING.svg [--size CM] [--no-corrections]: the drawing, as
// "Envoyer vers Ruvo" sends it.
int runSendDrawingCommand(const QStringList& args) {
    return runWithLink(args, QStringLiteral("send-drawing DRAWING.svg [--size CM]"), 1,
                       {sizeOption, noCorrectionsOption},
                       [](const CommandArguments& cmd, TerminalLink& link) {
                           const ImageConversion drawing =
                               processImage(cmd.positional(0), drawingSize(cmd), QLocale::system(),
                                            link.cards().listByName());
                           if (!drawing.ok())
                               return failWith(drawing.error);
                           return link.exitCode(link.com().sendDrawing(
                               drawing.lineList, static_cast<std::int16_t>(drawing.cardCount),
                               link.port(), link.progress()));
                       });
}
