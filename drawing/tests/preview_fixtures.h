#pragma once

#include "line.h"

#include <QColor>

#include <memory>

// A segment of a preview test, whose real line the robot misses by a little.
inline LineRef previewSegment(double x1, double y1, double x2, double y2, bool drawing,
                              bool ignored = false) {
    auto line = std::make_shared<LineClass>();
    line->x1 = x1;
    line->y1 = y1;
    line->x2 = x2;
    line->y2 = y2;
    line->x1Real = x1 + 0.25;
    line->y1Real = y1;
    line->x2Real = x2 + 0.25;
    line->y2Real = y2;
    line->drawing = drawing;
    line->ignored = ignored;
    return line;
}

// The preview's colours: the frame, the drawing as planned, the real path, the pen-up moves.
inline const QColor black(0, 0, 0), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
