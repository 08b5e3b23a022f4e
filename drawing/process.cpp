#include "process.h"

#include "card_decomposition.h"
#include "card_list_report.h"
#include "drawing_limits.h"
#include "numbers.h"
#include "outline_tracing.h"
#include "svg_document.h"
#include "svg_file.h"

#include <QDir>

#include <cmath>

namespace {

void takeStrictReading(ImageReading& reading, SvgFileClass& strict) {
    reading.reader = DrawingReader::Strict;
    reading.lineList = std::move(strict.lineList);
    reading.minX = strict.minX;
    reading.maxX = strict.maxX;
    reading.minY = strict.minY;
    reading.maxY = strict.maxY;
}

void takeFullReading(ImageReading& reading, std::variant<SvgDrawing, QString> drawing) {
    reading.reader = DrawingReader::Full;
    if (QString* error = std::get_if<QString>(&drawing))
        reading.error = std::move(*error);
    else
        reading.outlines = std::move(std::get<SvgDrawing>(drawing));
}

} // namespace

ImageReading readImage(const QString& imagePath, DrawingReader reader) {
    ImageReading reading;
    if (reader == DrawingReader::Full) {
        takeFullReading(reading, readFullSvg(imagePath));
        return reading;
    }
    SvgFileClass strict;
    if (reader == DrawingReader::Strict) {
        if (const auto error = parseXmlFile(imagePath, strict))
            reading.error = *error;
        else
            takeStrictReading(reading, strict);
        return reading;
    }
    // One parse for both: the strict reader's drawing is kept only when it is the file's.
    SvgDocumentHandler handler(&strict);
    if (const auto error = parseXmlFile(imagePath, handler)) {
        reading.error = *error;
        return reading;
    }
    if (handler.strictReadsAll()) {
        takeStrictReading(reading, strict);
        return reading;
    }
    auto scene = handler.scene();
    if (QString* error = std::get_if<QString>(&scene))
        takeFullReading(reading, std::move(*error));
    else
        takeFullReading(reading, drawScene(std::get<SvgScene>(scene)));
    return reading;
}

std::optional<QString> traceImage(ImageReading& reading, double size, const TracingRule& rule) {
    if (!reading.outlines)
        return std::nullopt;
    auto traced = traceOutlines(*reading.outlines, size, rule);
    if (const QString* error = std::get_if<QString>(&traced))
        return *error;
    TracedDrawing& drawing = std::get<TracedDrawing>(traced);
    reading.lineList = std::move(drawing.lineList);
    reading.minX = drawing.minX;
    reading.maxX = drawing.maxX;
    reading.minY = drawing.minY;
    reading.maxY = drawing.maxY;
    return std::nullopt;
}

QString readerCaption(DrawingReader reader) {
    return reader == DrawingReader::Full ? QStringLiteral("Lu par le lecteur complet")
                                         : QStringLiteral("Lu par le lecteur strict");
}

QStringList fullReadingNotes(const std::vector<SkippedContent>& skipped) {
    QStringList notes{readerCaption(DrawingReader::Full)};
    for (const SkippedContent& s : skipped) {
        const qsizetype count = static_cast<qsizetype>(s.lines.size());
        QStringList lines;
        for (qsizetype i = 0; i < count && i < 5; ++i)
            lines.append(QString::number(s.lines[static_cast<size_t>(i)]));
        QString where = lines.join(QStringLiteral(", "));
        if (count > 5)
            where += QStringLiteral("…");
        notes.append(QStringLiteral("Non tracé : %1 %2%3 (ligne%4 %5)")
                         .arg(count)
                         .arg(s.kind)
                         .arg(count > 1 ? "s" : "")
                         .arg(count > 1 ? "s" : "")
                         .arg(where));
    }
    return notes;
}

double drawingExtent(double minX, double maxX, double minY, double maxY) {
    double extent = maxX - minX;
    if (maxY - minY > extent)
        extent = maxY - minY;
    return extent;
}

void scaleSegments(LineList& lineList, double minX, double maxX, double minY, double maxY,
                   double size) {
    const double extent = drawingExtent(minX, maxX, minY, maxY);
    for (const LineRef& line : lineList) {
        line->x1 = (line->x1 - minX) * size / extent;
        line->x2 = (line->x2 - minX) * size / extent;
        line->y1 = (line->y1 - minY) * size / extent;
        line->y2 = (line->y2 - minY) * size / extent;
    }
}

void markEmptySegments(LineList& lineList) {
    for (const LineRef& line : lineList) {
        const double dx = line->x2 - line->x1;
        const double dy = line->y2 - line->y1;
        if (nearest(std::sqrt(dx * dx + dy * dy)) == 0)
            line->ignored = true;
    }
}

ImageConversion processImage(const QString& imagePath, const QString& sizeText,
                             const QLocale& locale, const CardCollection& listByName,
                             DrawingReader reader, OrderingWalk walk, const TracingRule& rule) {
    ImageConversion result;
    const auto fail = [&](const QString& problem) {
        result.error =
            u'"' + QDir::toNativeSeparators(imagePath) + QStringLiteral("\": ") + problem;
        return result;
    };

    ImageReading drawing = readImage(imagePath, reader);
    result.reader = drawing.reader;
    if (!drawing.error.isEmpty())
        return fail(drawing.error);

    const std::optional<double> size = parseUserNumber(sizeText, locale);
    if (!size)
        return fail(QStringLiteral("the size \"%1\" is not a number").arg(sizeText));
    if (const auto error = traceImage(drawing, *size, rule))
        return fail(*error);
    LineList lineList = std::move(drawing.lineList);
    if (!lineList.empty()) {
        const double extent = drawingExtent(drawing.minX, drawing.maxX, drawing.minY, drawing.maxY);
        if (extent == 0)
            return fail(QStringLiteral("the drawing has no extent: all its points lie at one "
                                       "place"));
        if (!std::isfinite(extent))
            return fail(QStringLiteral("the drawing's coordinates are too large"));
    }
    scaleSegments(lineList, drawing.minX, drawing.maxX, drawing.minY, drawing.maxY, *size);
    markEmptySegments(lineList);

    if (!orderSegments(lineList, walk))
        return fail(QStringLiteral("the drawing cannot be put in drawing order: its remaining "
                                   "segments all lie 1,000,000 cm or more from the robot (is the "
                                   "size too large?)"));
    addPenUpMoves(lineList);
    if (lineList.size() > static_cast<size_t>(maxDrawingCount))
        return fail(tooManySegmentsMessage());

    if (const auto error = buildMoveCardLists(lineList, listByName))
        return fail(*error);
    const QStringList notes =
        drawing.outlines ? fullReadingNotes(drawing.outlines->skipped) : QStringList();
    auto report = writeCardListReport(lineList, listByName, imagePath, locale, notes);
    if (const QString* error = std::get_if<QString>(&report))
        return fail(*error);
    const CardListReport& list = std::get<CardListReport>(report);
    result.lineList = std::move(lineList);
    result.report = list.text;
    result.cardCount = list.cardCount;
    return result;
}
