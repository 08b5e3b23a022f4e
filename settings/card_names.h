#pragma once

#include <QString>
#include <QStringList>

// The cards by name, from the card table (card_table.h).

// The 91 cards in catalogue order.
const QStringList& allCardNames();
// The 20 movement cards (6 straight moves, then 7 left and 7 right turns), in catalogue order.
const QStringList& movementCardNames();

// Exact case, as the catalogue spells the names.
bool isTranslationCard(const QString& name); // AV_1 ... RE_20
bool isRotationCard(const QString& name);    // TG_1 ... TD_120
bool isProcedureCard(const QString& name);   // PROCEDURE_N1 ... PROCEDURE_N36

// Caption of a card's button, as printed on the robot's key ("AV 10", "TG_ 120", "C'EST",
// "EXECUTE+", "PROCEDURE N°7"...); for a name that is no card, the name with blanks for
// underscores.
QString cardButtonCaption(const QString& name);
