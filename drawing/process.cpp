#include "process.h"

#include "card_decomposition.h"
#include "card_list_report.h"
#include "drawing_limits.h"
#include "numbers.h"
#include "svg_file.h"

#include <QDir>

#include <cmath>

ImageReading readImage(const QString& imagePath) {
    SvgFileClass handler;
    ImageReading reading;
    if (const auto error = parseXmlFile(imagePath, handler)) {
        reading.error = *error;
        return reading;
    }
    reading.lineList = std::move(handler.lineList);
    reading.minX = handler.minX;
    reading.maxX = handler.maxX;
    reading.minY = handler.minY;
    reading.maxY = handler.maxY;
    return reading;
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
                             OrderingWalk walk) {
    ImageConversion result;
    const auto fail = [&](const QString& problem) {
        result.error =
            u'"' + QDir::toNativeSeparators(imagePath) + QStringLiteral("\": ") + problem;
        return result;
    };

    ImageReading drawing = readImage(imagePath);
    if (!drawing.error.isEmpty())
        return fail(drawing.error);
    LineList lineList = std::move(drawing.lineList);

    const std::optional<double> size = parseUserNumber(sizeText, locale);
    if (!size)
        return fail(QStringLiteral("the size \"%1\" is not a number").arg(sizeText));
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
    auto report = writeCardListReport(lineList, listByName, imagePath, locale);
    if (const QString* error = std::get_if<QString>(&report))
        return fail(*error);
    const CardListReport& list = std::get<CardListReport>(report);
    result.lineList = std::move(lineList);
    result.report = list.text;
    result.cardCount = list.cardCount;
    return result;
}
