#pragma once

#include "svg_document.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <variant>
#include <vector>

// One shape as Qt SVG draws it: its outline, curves as they are, and the transform that puts
// it into the file's units.
struct SvgOutline {
    QPainterPath path;
    QTransform transform;
};

// What the full reader reads from a file: every outline that the file shows, in document
// order, in the file's units with y growing downwards as the file has it.
struct SvgDrawing {
    std::vector<SvgOutline> outlines;
    std::vector<SkippedContent> skipped;

    // The bounds of all outlines, curves followed exactly.
    QRectF bounds() const;
};

class QSvgRenderer;

// The outlines the renderer paints when it maps the viewport onto itself: each shape once,
// however many times it is filled and stroked, with its transform.
std::vector<SvgOutline> recordOutlines(QSvgRenderer& renderer, const QRectF& viewport);

// Draws the scene with Qt SVG and records its outlines. A message when the file draws nothing.
std::variant<SvgDrawing, QString> drawScene(const SvgScene& scene);

// Reads a file with the full reader alone.
std::variant<SvgDrawing, QString> readFullSvg(const QString& path);

// The message for a file that draws nothing, naming what it holds that is not drawn.
QString nothingToDrawMessage(const std::vector<SkippedContent>& skipped);
