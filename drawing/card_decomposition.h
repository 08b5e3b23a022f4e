#pragma once

#include "card_list.h"
#include "line.h"

#include <QString>

#include <vector>

// The cards chosen for one turn or one move.
struct CardChoice {
    QList<CardRef> cards; // in the order chosen
    double remainder = 0; // what the cards leave undone
    bool met = true;      // the remainder rounds to 0
};

// Chooses turn cards and move cards by their corrected steps, in the card table's order of
// preference: the biggest steps first, left before right and forward before backward (TG_120,
// TD_120, TG_90 ... TD_1; AV_20, RE_20, AV_10 ... RE_1).
class CardChooser {
public:
    // A chooser with the twenty cards of the catalogue; fails with a message naming a missing one.
    static Result<CardChooser> fromCatalogue(const CardCollection& listByName);

    // Cards until the remainder rounds to 0. A candidate must beat the best residual so far
    // strictly; the best residual is a whole number and carries over from one card to the next,
    // so ties keep the earlier candidate. For a drawn move (overshoot true) a forward card may
    // not take a positive remainder below -0.5, nor a backward card a negative one above 0.5.
    //
    // Unusual corrected steps can keep the remainder from ever rounding to 0: no card beats the
    // best residual, or the cards bring the remainder and the best residual back to values they
    // had (a card worth 0, or steps worth more than 1 swinging the remainder to and fro). The
    // choice then ends there, unmet. It also ends as soon as more than maxCards cards are
    // chosen; a loop without cards cannot go on for long without coming back to a state.
    CardChoice turn(double angle, int maxCards) const;
    CardChoice move(double length, bool overshoot, int maxCards) const;

private:
    struct Candidate {
        CardRef card;
        int direction = 0; // +1 forward, -1 backward, 0 turn
    };
    static CardChoice choose(double remainder, const std::vector<Candidate>& candidates,
                             bool overshoot, int maxCards);

    std::vector<Candidate> turns_;
    std::vector<Candidate> moves_;
};

// Aims every segment of the list, in order, from the robot's real position (the origin, facing
// +x, at the start) at its planned end; folds a turn of more than a quarter turn into a smaller
// one and a backward move; and chooses the turn cards, then the move cards (with the overshoot
// rule for a drawn segment). Records what the robot really does in each segment's real members
// and move_Card_List, and marks turnMissed or moveMissed when a choice ends unmet.
//
// Fails, leaving the segments partly done, when listByName lacks one of the twenty cards or the
// drawing would need more than 32,767 cards.
Result<void> buildMoveCardLists(LineList& lineList, const CardCollection& listByName);
