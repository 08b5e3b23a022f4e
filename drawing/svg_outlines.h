#pragma once

#include "svg_document.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <vector>

// One shape as Qt SVG draws it: its outline, curves as they are, and the transform that puts
// it into the file's units.
struct SvgOutline {
    QPainterPath path;
    QTransform transform;
    bool hides = false; // its fill is opaque: it hides what lies beneath it
    // A dashed stroke: the lengths of its dashes and gaps in turn, and where along them the
    // outline starts, in the outline's own units. Empty for a solid line.
    QList<qreal> dashes;
    qreal dashOffset = 0;

    bool operator==(const SvgOutline&) const = default;
};

// What the full reader reads from a file: every outline that the file shows, in document
// order, in the file's units with y growing downwards as the file has it.
struct SvgDrawing {
    std::vector<SvgOutline> outlines;
    std::vector<SkippedContent> skipped;
    // What Qt SVG said of the document, each message once.
    QStringList warnings;

    bool operator==(const SvgDrawing&) const = default;

    // The bounds of all outlines, curves followed exactly.
    QRectF bounds() const;
};

class QSvgRenderer;

// The outlines the renderer paints when it maps the viewport onto itself: each shape once,
// however many times it is filled and stroked, with its transform; the shapes that do not show
// (neither filled nor stroked, transparent, of no size) only counted. A path that is the marker of
// a long path (longPathMarker) stands for that one of longPaths.
struct RecordedOutlines {
    std::vector<SvgOutline> outlines;
    qint64 invisible = 0;
};
RecordedOutlines recordOutlines(QSvgRenderer& renderer, const QRectF& viewport,
                                const std::vector<QPainterPath>& longPaths = {});

// Draws the scene with Qt SVG and records its outlines. Fails when the file draws nothing.
Result<SvgDrawing> drawScene(const SvgScene& scene);

// Reads a file with the full reader alone.
Result<SvgDrawing> readFullSvg(const QString& path);

// The message for a file that draws nothing, naming what it holds that is not drawn.
QString nothingToDrawMessage(const std::vector<SkippedContent>& skipped);
