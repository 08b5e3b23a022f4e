#pragma once

#include "card_list.h"
#include "line.h"

#include <variant>

// What a drawing transmission sends: OUBLIE and APPRENDS, so that the robot records the drawing
// afresh, L_C, every card of the drawing, then L_C again.
struct DrawingTransmission {
    CardRef forget;
    CardRef learn;
    CardRef penUp;
    QList<CardRef> cards; // cardsToSend(lines): the drawing's own cards, the ones counted

    // The whole byte stream's cards, in order.
    QList<CardRef> sequence() const {
        return QList<CardRef>{forget, learn, penUp} + cards + QList<CardRef>{penUp};
    }
};

// The transmission of a converted drawing, or the name of an opening or closing card that the
// catalogue lacks.
std::variant<DrawingTransmission, QString> drawingTransmission(const LineList& lines,
                                                               const CardCollection& listByName);
