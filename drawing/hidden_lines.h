#pragma once

#include <QList>
#include <QPolygonF>

#include <vector>

// One outline of a drawing as polylines (its subpaths, curves flattened), in painting order.
struct FlatOutline {
    QList<QPolygonF> polylines;
    // Its fill is opaque and hides what was painted before it, as this fill rule fills the
    // polylines (each closed).
    bool hides = false;
    Qt::FillRule fillRule = Qt::OddEvenFill;
};

// Keeps of each outline only the parts that no fill painted after it covers: the robot draws
// what the picture shows. A polyline cut by a fill becomes the pieces that remain visible.
// Whether anything was hidden.
bool removeHiddenLines(std::vector<FlatOutline>& outlines);
