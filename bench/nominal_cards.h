/*
 * Builds, once per process, a card collection of every movement card name plus B_C and L_C, each
 * given a code counting up from 10 in list order, its translation and rotation flags, and value
 * and trueValue both set to the catalogue's signed step.
 */
#pragma once

#include "card_list.h"
#include "card_names.h"
#include "card_table.h"

// The catalogue's movement and pen cards at their nominal steps, for the drawing benchmarks.
inline const CardCollection& cards() {
    static const CardCollection collection = [] {
        CardCollection c;
        int code = 10;
        for (const QString& name : movementCardNames() + QStringList{"B_C", "L_C"}) {
            auto card = std::make_shared<CardClass>();
            card->name = name;
            card->code = static_cast<std::int16_t>(code++);
            card->isTranslation = isTranslationCard(name);
            card->isRotation = isRotationCard(name);
            card->value = cardInfo(name)->signedStep();
            card->trueValue = card->value;
            c.add(name, card);
        }
        return c;
    }();
    return collection;
}
