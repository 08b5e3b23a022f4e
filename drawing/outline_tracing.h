#pragma once

#include "drawing_limits.h"
#include "line.h"
#include "svg_outlines.h"

#include <QPolygonF>
#include <QString>

// How outlines become segments the robot can draw, in centimetres on the floor at the drawing's
// size.
struct TracingRule {
    // Curves become straight pieces that stray at most this far from them.
    double flatness = 0.1;
    // Consecutive pieces merge into one while every point they pass lies within this distance
    // of it...
    double tolerance = 0.2;
    // ...and, whatever that distance, while the merged piece is no longer than this: shorter
    // pieces are not drawn (the card decomposition's smallest move is a whole centimetre).
    double shortest = 0.5;
    // Without merging, every flattened piece is kept (the short ones are then dropped one by
    // one by the pipeline). For comparison only.
    bool merge =
        true; // The parts of outlines that opaque fills painted over them cover are not drawn.
    bool removeHidden = true;
};

// Merges consecutive pieces of a polyline (the points of one subpath) as the rule says, with
// distances in the polyline's units. Keeps the first and last points. A piece may only end
// where the polyline does not go beyond its end (no spike is cut off), and a last piece too
// short to draw joins the one before it.
QPolygonF mergeShortPieces(const QPolygonF& points, double shortest, double tolerance);

// The segments of a full reading: one per merged piece, in outline order, in file units with y
// turned upwards, and their bounds.
struct TracedDrawing {
    LineList lineList;
    double minX = farAway;
    double minY = farAway;
    double maxX = -farAway;
    double maxY = -farAway;
    bool hiddenRemoved = false; // parts of outlines were hidden by fills painted over them
    qint64 solidDashes = 0;     // dashed outlines drawn whole, their dashes shorter than a step
};

// Cuts a polyline into the dashes of a dash pattern (dashes and gaps in turn, repeated), starting
// offset along the pattern.
QList<QPolygonF> dashedPolyline(const QPolygonF& points, const QList<qreal>& pattern, qreal offset);

// Traces the outlines for a drawing whose larger side measures size centimetres (its sign does
// not matter). Dashed lines are drawn as dashes where each dash and gap is at least the robot's
// smallest step (a centimetre), otherwise whole. Fails when the drawing needs more segments than
// can be converted.
Result<TracedDrawing> traceOutlines(const SvgDrawing& drawing, double size,
                                    const TracingRule& rule = {});
