/*
 * Answers name questions about cards from the card table. The name lists are built on first call
 * and kept in function-local statics. The role checks and the button caption go through cardInfo,
 * so they match names only in exact case.
 */
#include "card_names.h"

#include "card_table.h"

namespace {

QStringList namesOf(const QList<const CardInfo*>& cards) {
    QStringList names;
    for (const CardInfo* card : cards)
        names.append(card->name);
    return names;
}

bool hasRole(const QString& name, CardRole role) {
    const CardInfo* card = cardInfo(name);
    return card && card->role == role;
}

} // namespace

const QStringList& allCardNames() {
    static const QStringList names = [] {
        QStringList all;
        for (const CardInfo& card : cardTable())
            all.append(card.name);
        return all;
    }();
    return names;
}

const QStringList& movementCardNames() {
    static const QStringList names = namesOf(cardsOfGroup(CardGroup::Movement));
    return names;
}

bool isTranslationCard(const QString& name) {
    return hasRole(name, CardRole::Move);
}

bool isRotationCard(const QString& name) {
    return hasRole(name, CardRole::Turn);
}

bool isProcedureCard(const QString& name) {
    return hasRole(name, CardRole::Procedure);
}

QString cardButtonCaption(const QString& name) {
    if (const CardInfo* card = cardInfo(name))
        return card->caption;
    QString caption = name;
    // A name outside the table keeps its spelling with each underscore turned into a blank, so
    // FOO_BAR gives "FOO BAR".
    return caption.replace(u'_', u' ');
}
