#pragma once

#include "line.h"

// How orderSegments finds the segment of each pass.
enum class OrderingWalk {
    // Every pass tests every segment of the list in order: n passes of n tests.
    Plain,
    // Every pass tests, in list order, only the segments that can change its outcome, skipping
    // parts of the list whose end points all lie too far; the result is the same, reversals
    // included.
    Indexed,
};

// Puts the segments in drawing order by a nearest-end walk from the origin. Each pass takes the
// unvisited segment whose start or end beats the best distance so far (rounded to a whole
// number after each improvement, so a later segment must be nearer than that whole number), and
// reverses every segment whose end beats it at its turn, winner or not. lineList is replaced by
// copies of its segments in drawing order; the segments of the old list are left reversed and
// marked mapped.
//
// Returns false when a pass finds no segment nearer than 1,000,000 cm; lineList then still
// holds the old list, its segments partly reversed and mapped.
bool orderSegments(LineList& lineList, OrderingWalk walk = OrderingWalk::Indexed);

// Drops the ignored segments and puts a pen-up move in front of every segment that does not
// start within half a centimetre of where the previous one ended (the origin for the first).
void addPenUpMoves(LineList& lineList);
