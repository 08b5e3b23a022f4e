#pragma once

#include <QCoreApplication>
#include <QString>

// Lists, positions and counts of a drawing conversion are 16-bit: a drawing has at most this
// many segments and sends at most this many cards.
inline constexpr int maxDrawingCount = 32767;

// Farther than any point, distance or residual of a conversion: where the searches for the
// nearest segment and for the best card start, and where a reading's bounds start before its
// first point (an empty drawing keeps them).
inline constexpr double farAway = 1000000;

inline QString tooManySegmentsMessage() {
    return QCoreApplication::translate(
        "DrawingLimits", "the drawing has more than 32,767 segments, the most that can be "
                         "converted");
}

inline QString tooManyCardsMessage() {
    return QCoreApplication::translate(
        "DrawingLimits", "the drawing needs more than 32,767 cards, the most that can be sent");
}

// Coordinates of a drawing, in its file's units, beyond which it is refused: Qt SVG cannot draw
// them, nor can the plan keep the precision of a drawing so far from the origin.
inline constexpr double largestCoordinate = 1e9;

inline QString tooLargeMessage() {
    return QCoreApplication::translate(
        "DrawingLimits", "the drawing's coordinates are too large for the robot's plan");
}

inline QString noExtentMessage() {
    return QCoreApplication::translate(
        "DrawingLimits", "the drawing has no extent: all its points lie at one place");
}
