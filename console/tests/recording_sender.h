#pragma once

#include "card_sender.h"

#include <QStringList>

// Takes every card at once, or refuses them all, and keeps the names of those it was given.
class RecordingSender : public CardSender {
public:
    bool sendCard(const CardRef& card) override {
        sent.append(card->name);
        return accept;
    }
    QStringList sent;
    bool accept = true;
};
