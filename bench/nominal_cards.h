#pragma once

#include "card_list.h"
#include "card_names.h"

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
            if (card->isTranslation || card->isRotation) {
                const bool negative = name.startsWith("RE_") || name.startsWith("TD_");
                card->value = name.mid(3).toDouble() * (negative ? -1 : 1);
            }
            card->trueValue = card->value;
            c.add(name, card);
        }
        return c;
    }();
    return collection;
}
