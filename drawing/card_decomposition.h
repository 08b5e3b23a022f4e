#pragma once

#include "card_list.h"
#include "line.h"

#include <QString>

#include <optional>

// Aims every segment of the list, in order, from the robot's real position (the origin, facing
// +x, at the start) at its planned end; folds a turn of more than a quarter turn into a smaller
// one and a backward move; and chooses the turn cards (TG_120, TD_120, TG_90 ... TG_1, TD_1) and
// the move cards (AV_20, RE_20, AV_10, RE_10, AV_1, RE_1) by their corrected steps, until the
// turn and the move are met to within half a degree and half a centimetre. Records what the
// robot really does in each segment's real members and move_Card_List.
//
// A card loop that cannot get there (no card improves on the remainder, or the remainder stops
// shrinking) ends, and the segment is marked turnMissed or moveMissed.
//
// Returns a message, leaving the segments partly done, when listByName lacks one of the twenty
// cards or the drawing would need more than 32,767 cards.
std::optional<QString> buildMoveCardLists(LineList& lineList, const CardCollection& listByName);
