/*
 * Finds OUBLIE, APPRENDS and L_C in the catalogue in that order, giving the name of the first one
 * missing, and only then gathers the drawing's own cards.
 */
#include "drawing_transmission.h"

std::variant<DrawingTransmission, QString> drawingTransmission(const LineList& lines,
                                                               const CardCollection& listByName) {
    DrawingTransmission transmission;
    for (const auto& [card, name] : {std::pair{&transmission.forget, "OUBLIE"},
                                     {&transmission.learn, "APPRENDS"},
                                     {&transmission.penUp, "L_C"}}) {
        *card = listByName.find(QLatin1String(name));
        if (!*card)
            return QString::fromLatin1(name);
    }
    transmission.cards = cardsToSend(lines);
    return transmission;
}
