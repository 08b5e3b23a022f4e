/*
 * Reads a drawing file with a strict or a full reader and turns it into scaled, ordered segments
 * with the card list that draws them. For the automatic choice, readImage parses the file once and
 * can keep both readings: the strict segments, plus the full reader's scene in fullScene.
 * traceImage settles that choice once the size is known, using strictPlanLoss, and turns the full
 * reader's outlines into segments. processImage runs the chain in a fixed order: read, parse the
 * size, trace, check the bounds, scale, mark empty segments, order, add pen-up moves, choose
 * cards, write the report.
 */
#include "process.h"

#include "card_decomposition.h"
#include "card_list_report.h"
#include "conversion_control.h"
#include "drawing_limits.h"
#include "numbers.h"
#include "outline_tracing.h"
#include "svg_document.h"
#include "svg_file.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The texts of this file, translated in the context "Process".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Process)
};

// Moves the strict parser's segments into the reading and marks it as strict; a drawing without a
// segment keeps the parser's own bounds.
void takeStrictReading(ImageReading& reading, SvgFileClass& strict) {
    reading.reader = DrawingReader::Strict;
    reading.lineList = std::move(strict.lineList);
    reading.minX = strict.minX;
    reading.maxX = strict.maxX;
    reading.minY = strict.minY;
    reading.maxY = strict.maxY;
    // The reader's bounds start 1,000,000 units out: a drawing lying wholly beyond them is
    // bounded by its own ends, as it would be nearer the origin.
    if (!reading.lineList.empty()) {
        // Starting from infinities lets the first segment set every bound: one line from (2,5) to
        // (4,1) gives x 2..4 and y 1..5.
        reading.minX = reading.minY = std::numeric_limits<double>::infinity();
        reading.maxX = reading.maxY = -std::numeric_limits<double>::infinity();
        for (const LineRef& l : reading.lineList) {
            reading.minX = std::min({reading.minX, l->x1, l->x2});
            reading.maxX = std::max({reading.maxX, l->x1, l->x2});
            reading.minY = std::min({reading.minY, l->y1, l->y2});
            reading.maxY = std::max({reading.maxY, l->y1, l->y2});
        }
    }
}

// The full reader's drawing as the reading, or why it has none.
Result<void> takeFullReading(ImageReading& reading, Result<SvgDrawing> drawing) {
    reading.reader = DrawingReader::Full;
    if (!drawing)
        return Failure(drawing.error());
    // The outlines stay untraced here; traceImage flattens them once the size is known.
    reading.outlines = std::move(drawing).value();
    return {};
}

} // namespace

Result<ImageReading> readImage(const QString& imagePath, DrawingReader reader) {
    conversionStep(ConversionControl::Step::Reading);
    ImageReading reading;
    // The full reader parses and draws in one call, so lineList stays empty until traceImage.
    if (reader == DrawingReader::Full) {
        if (Result<void> taken = takeFullReading(reading, readFullSvg(imagePath)); !taken)
            return Failure(taken.error());
        return reading;
    }
    SvgFileClass strict;
    if (reader == DrawingReader::Strict) {
        if (Result<void> parsed = parseXmlFile(imagePath, strict); !parsed)
            return Failure(parsed.error());
        takeStrictReading(reading, strict);
        return reading;
    }
    // One parse for both: the strict reader's drawing is kept only when it is the file's. The
    // handler's tree of the file goes before Qt SVG draws the scene.
    bool strictReadsAll = false;
    // The handler is destroyed when the lambda returns. On a parse failure strictReadsAll stays
    // false, so the failure is returned below.
    Result<SvgScene> scene = [&]() -> Result<SvgScene> {
        SvgDocumentHandler handler(&strict);
        if (Result<void> parsed = parseXmlFile(imagePath, handler); !parsed)
            return Failure(parsed.error());
        Result<SvgScene> made = handler.scene();
        strictReadsAll = handler.strictReadsAll();
        return made;
    }();
    // The scene is kept even when it failed: traceImage then keeps the strict reading unless that
    // reading loses something at the chosen size.
    if (strictReadsAll) {
        // What the full reader cannot read, the strict reader draws as the file writes it.
        takeStrictReading(reading, strict);
        reading.fullScene = std::move(scene);
        return reading;
    }
    if (!scene)
        return Failure(scene.error());
    if (Result<void> taken = takeFullReading(reading, drawScene(*scene)); !taken)
        return Failure(taken.error());
    return reading;
}

namespace {

// Projects P onto AB, with the parameter clamped to the segment. A zero-length segment gives the
// distance to A. For example, P=(1,1), A=(0,0), B=(2,0) gives t=0.5 and distance 1.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0 ? ((px - ax) * dx + (py - ay) * dy) / squared : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace

QString strictPlanLoss(const LineList& lineList, double minX, double maxX, double minY, double maxY,
                       double size, double flatness) {
    const double extent = drawingExtent(minX, maxX, minY, maxY);
    const double scale = std::abs(size) / extent;
    // A zero or NaN extent, or an infinite scale, reports no loss; processImage rejects such
    // bounds later.
    if (!(extent > 0) || !std::isfinite(scale))
        return {};
    for (size_t i = 0; i < lineList.size(); ++i) {
        const LineClass& l = *lineList[i];
        // Length in centimetres at this size; the message counts segments from 1.
        const double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1) * scale;
        if (nearest(length) == 0)
            return Tr::tr("segment %1 is too short to draw at this size").arg(i + 1);
        // A curve lies within the hull of its ends and control points: it strays from its chord
        // no farther than its control points do. Those are written as the file has them, y down.
        const double straying =
            std::max(distanceToSegment(l.x1Curve, -l.y1Curve, l.x1, l.y1, l.x2, l.y2),
                     distanceToSegment(l.x2Curve, -l.y2Curve, l.x1, l.y1, l.x2, l.y2));
        // A line whose four control coordinates are all zero counts as straight. Its straying,
        // measured to the origin, is then ignored.
        const bool curve = l.x1Curve != 0 || l.y1Curve != 0 || l.x2Curve != 0 || l.y2Curve != 0;
        // For example, at 0.1 cm per unit, a control point 30 units off the chord strays 3 cm;
        // with a flatness of 0.5 that is a loss.
        if (curve && straying * scale > flatness)
            return Tr::tr("segment %1 is a curve, which the strict reader draws as a "
                          "straight line")
                .arg(i + 1);
    }
    return {};
}

namespace {

// Replaces the segments and bounds with the tracing's; the solid-dash count feeds processImage's
// notes.
void takeTracing(ImageReading& reading, TracedDrawing& drawing) {
    reading.solidDashes = drawing.solidDashes;
    reading.lineList = std::move(drawing.lineList);
    reading.minX = drawing.minX;
    reading.maxX = drawing.maxX;
    reading.minY = drawing.minY;
    reading.maxY = drawing.maxY;
}

// Whether the full reader leaves out of a drawing something that the strict reader draws.
bool leavesOutShapes(const SvgDrawing& drawing) {
    // Only skipped content of this exact kind counts as shapes the strict reader would draw.
    return std::any_of(drawing.skipped.begin(), drawing.skipped.end(), [](const SkippedContent& s) {
        return s.kind == QLatin1String("forme invisible");
    });
}

} // namespace

Result<void> traceImage(ImageReading& reading, double size, const TracingRule& rule) {
    if (reading.fullScene) {
        // The automatic choice: the strict reading stands when the full reader draws the same.
        const Result<SvgScene> scene = std::move(*reading.fullScene);
        reading.fullScene.reset();
        const bool loses = !strictPlanLoss(reading.lineList, reading.minX, reading.maxX,
                                           reading.minY, reading.maxY, size, rule.flatness)
                                .isEmpty();
        Result<SvgDrawing> full = scene ? drawScene(*scene) : Failure(scene.error());
        // The strict plan loses nothing and the full reader failed: the strict reading stands and
        // the full reader's error is dropped.
        if (!loses && !full)
            return {};
        // Even when both plans agree, the full reading replaces the strict one only if its tracing
        // succeeds and reports hiddenRemoved; otherwise the strict reading stands.
        if (!loses && !leavesOutShapes(*full)) {
            Result<TracedDrawing> traced = traceOutlines(*full, size, rule);
            if (!traced || !traced->hiddenRemoved)
                return {};
            reading.reader = DrawingReader::Full;
            reading.outlines = std::move(full).value();
            takeTracing(reading, *traced);
            return {};
        }
        // The strict plan loses something, or the full reader leaves out shapes: the strict
        // segments are dropped, and the full reading is traced below, or its failure returned.
        reading.lineList.clear();
        if (Result<void> taken = takeFullReading(reading, std::move(full)); !taken)
            return taken;
    }
    // A strict reading has no outlines and nothing to trace.
    if (!reading.outlines)
        return {};
    Result<TracedDrawing> traced = traceOutlines(*reading.outlines, size, rule);
    if (!traced)
        return Failure(traced.error());
    takeTracing(reading, *traced);
    return {};
}

QString readerCaption(DrawingReader reader) {
    return reader == DrawingReader::Full ? QStringLiteral("Lu par le lecteur complet")
                                         : QStringLiteral("Lu par le lecteur strict");
}

// The reader's caption comes first, then one note per kind of skipped content with its count and
// name, then each warning from Qt SVG.
QStringList fullReadingNotes(const SvgDrawing& drawing) {
    QStringList notes{readerCaption(DrawingReader::Full)};
    for (const SkippedContent& s : drawing.skipped) {
        QString note = QStringLiteral("Non tracé : %1 %2").arg(s.count()).arg(s.name());
        if (!s.lines.empty()) {
            const QString lines = shownLines(s.lines);
            // The plural ending depends on a comma in the shown lines: "3, 7" gives "lignes 3, 7".
            note += QStringLiteral(" (ligne%1 %2)").arg(lines.contains(u',') ? "s" : "", lines);
        }
        notes.append(note);
    }
    for (const QString& warning : drawing.warnings)
        notes.append(QStringLiteral("Non tracé : ce que le lecteur SVG signale : ") + warning);
    return notes;
}

// For example, x from 0 to 10 and y from 2 to 5 give 10.
double drawingExtent(double minX, double maxX, double minY, double maxY) {
    double extent = maxX - minX;
    if (maxY - minY > extent)
        extent = maxY - minY;
    return extent;
}

// Each coordinate is shifted by the minimum and multiplied by size/extent. With x from 10 to 30, y
// from 0 to 5 and size 50, the extent is 20, so x=30 becomes 50 and y=5 becomes 12.5.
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

// Marked segments stay in the list; only their ignored flag changes.
void markEmptySegments(LineList& lineList) {
    for (const LineRef& line : lineList) {
        const double dx = line->x2 - line->x1;
        const double dy = line->y2 - line->y1;
        if (nearest(std::sqrt(dx * dx + dy * dy)) == 0)
            line->ignored = true;
    }
}

Result<ImageConversion> processImage(const QString& imagePath, const QString& sizeText,
                                     const QLocale& locale, const CardCollection& listByName,
                                     DrawingReader reader, OrderingWalk walk,
                                     const TracingRule& rule) {
    // Every failure below goes through here, prefixed with the file path in native separators.
    const auto fail = [&](const QString& problem) {
        return Failure(Tr::tr("\"%1\": %2").arg(QDir::toNativeSeparators(imagePath), problem));
    };

    Result<ImageReading> read = readImage(imagePath, reader);
    if (!read)
        return fail(read.error());
    ImageReading& drawing = *read;

    // The size is parsed after reading, so an unreadable file is reported before a bad size.
    const std::optional<double> size = parseUserNumber(sizeText, locale);
    if (!size)
        return fail(Tr::tr("the size \"%1\" is not a number").arg(sizeText));
    // This test rejects zero, negative numbers and NaN alike.
    if (!(*size > 0))
        return fail(Tr::tr("the size \"%1\" is not a positive number").arg(sizeText));
    // Tracing needs the size: curves are flattened and short pieces merged at that scale.
    if (const Result<void> traced = traceImage(drawing, *size, rule); !traced)
        return fail(traced.error());
    LineList lineList = std::move(drawing.lineList);
    // Shapes that all shrink to points: at this size when the drawing has an extent (it gives
    // no card, as too short lines do), at any size when it has none.
    if (lineList.empty() && drawing.outlines) {
        const QRectF bounds = drawing.outlines->bounds();
        const double extent = std::max(bounds.width(), bounds.height());
        if (!std::isfinite(extent))
            return fail(tooLargeMessage());
        if (!(extent > 0))
            return fail(noExtentMessage());
    }
    // Only what the full reader left out is needed of its outlines from here on.
    if (drawing.outlines)
        std::vector<SvgOutline>().swap(drawing.outlines->outlines);
    if (!lineList.empty()) {
        // For example, bounds from 1e13 to 1e13+1 give an extent of 1 and a ratio of 1e13, which
        // is too large.
        const double extent = drawingExtent(drawing.minX, drawing.maxX, drawing.minY, drawing.maxY);
        const double farthest = std::max({std::abs(drawing.minX), std::abs(drawing.maxX),
                                          std::abs(drawing.minY), std::abs(drawing.maxY)});
        if (extent == 0)
            return fail(noExtentMessage());
        // Beyond a million million times its size from the origin, a drawing's points lose the
        // precision that its plan needs.
        if (!std::isfinite(extent) || farthest / extent > 1e12)
            return fail(tooLargeMessage());
    }
    // Runs only after the extent checks, so the extent is nonzero whenever there are segments to
    // divide.
    scaleSegments(lineList, drawing.minX, drawing.maxX, drawing.minY, drawing.maxY, *size);
    markEmptySegments(lineList);

    if (!orderSegments(lineList, walk))
        return fail(Tr::tr("the drawing cannot be put in drawing order: its remaining "
                           "segments all lie 1,000,000 cm or more from the robot (is the "
                           "size too large?)"));
    addPenUpMoves(lineList);
    // The count is checked after the pen-up moves, because they add entries to the list.
    if (lineList.size() > static_cast<size_t>(maxDrawingCount))
        return fail(tooManySegmentsMessage());

    if (const Result<void> built = buildMoveCardLists(lineList, listByName); !built)
        return fail(built.error());
    // Only a full reading has outlines, so the solid-dash note appears only in its card list,
    // added before the notes are built.
    if (drawing.outlines && drawing.solidDashes > 0)
        drawing.outlines->skipped.push_back(
            SkippedContent{QStringLiteral("pointillé trop fin, tracé plein"),
                           {},
                           QStringLiteral("pointillés trop fins, tracés pleins"),
                           drawing.solidDashes});
    const QStringList notes =
        drawing.outlines ? fullReadingNotes(*drawing.outlines) : QStringList();
    const Result<CardListReport> report =
        writeCardListReport(lineList, listByName, imagePath, locale, notes);
    if (!report)
        return fail(report.error());
    const CardListReport& list = *report;
    // Only the report's text and card count are kept; the segments leave in drawing order, with
    // their cards.
    ImageConversion result;
    result.reader = drawing.reader;
    result.lineList = std::move(lineList);
    result.report = list.text;
    result.cardCount = list.cardCount;
    return result;
}
