#pragma once

#include "card.h"

#include <QList>

#include <memory>
#include <vector>

// One straight segment of a drawing: as planned, as the robot will really drive it, and the
// cards that make it do so.
struct LineClass {
    double x1 = 0; // planned start and end
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double x1Curve = 0; // control points of a cubic curve, as the file writes them
    double y1Curve = 0;
    double x2Curve = 0;
    double y2Curve = 0;
    double x1Real = 0; // the robot's real position before and after the segment
    double y1Real = 0;
    double x2Real = 0;
    double y2Real = 0;
    double length = 0;                // real start to planned end; negative when driven backwards
    double lengthReal = 0;            // what the move cards really cover
    double teta = 0;                  // direction of that line, in [-180, 180)
    double transfertAngle = 0;        // turn before driving, in [-90, 90]
    double transfertAngleReal = 0;    // what the turn cards really make
    bool drawing = false;             // pen down; false for a pen-up move
    bool mapped = false;              // taken into the ordered list
    bool ignored = false;             // too short to draw
    QList<CardRef> move_Card_List;    // turn cards, then move cards
    QList<CardRef> command_card_list; // turn cards, pen card, move cards: what is sent

    // Set by the card decomposition when its cards could not meet the turn to within half a
    // degree, or the move to within half a centimetre.
    bool turnMissed = false;
    bool moveMissed = false;
};

using LineRef = std::shared_ptr<LineClass>;
// A segment list; positions are counted from 1 where the rules speak of positions.
using LineList = std::vector<LineRef>;

// The cards a drawing sends, in order: every card of every kept segment's command_card_list.
inline QList<CardRef> cardsToSend(const LineList& lines) {
    QList<CardRef> cards;
    for (const LineRef& line : lines) {
        if (!line->ignored)
            cards.append(line->command_card_list);
    }
    return cards;
}
