#pragma once

#include <QString>

// Lists, positions and counts of a drawing conversion are 16-bit: a drawing has at most this
// many segments and sends at most this many cards.
inline constexpr int maxDrawingCount = 32767;

// Farther than any point, distance or residual of a conversion: where the searches for the
// nearest segment and for the best card start, and where a reading's bounds start before its
// first point (an empty drawing keeps them).
inline constexpr double farAway = 1000000;

inline QString tooManySegmentsMessage() {
    return QStringLiteral("the drawing has more than 32,767 segments, the most that can be "
                          "converted");
}

inline QString tooManyCardsMessage() {
    return QStringLiteral("the drawing needs more than 32,767 cards, the most that can be sent");
}
