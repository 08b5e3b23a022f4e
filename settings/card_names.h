#pragma once

#include <QString>
#include <QStringList>

// The 91 cards in catalogue order.
const QStringList& allCardNames();
// The 20 movement cards (6 straight moves, then 7 left and 7 right turns), in catalogue order.
const QStringList& movementCardNames();

bool isTranslationCard(const QString& name); // AV_1 ... RE_20
bool isRotationCard(const QString& name);    // TG_1 ... TD_120
bool isProcedureCard(const QString& name);   // PROCEDURE_N1 ... PROCEDURE_N36, exact case

// Caption of a card's button: the name with blanks for underscores, but for the few cards
// whose keys are printed otherwise ("TG_ 120", "C'EST", "EXECUTE+", "PROCEDURE N°7"...).
QString cardButtonCaption(const QString& name);
