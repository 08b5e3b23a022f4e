#pragma once

#include "card.h"

#include <QList>
#include <QString>

#include <cstdint>

class CardCollection;

// One scanning category: its name and its cards. Positions are counted from 1.
struct CategoryClass {
    QString name = QStringLiteral("0");
    QList<CardRef> list;
};

// The scanning lists: position 1 is "all", every scanning card; then the real categories.
using CategoryList = QList<CategoryClass>;

inline const QString allCategoryName = QStringLiteral("all");
inline const QString otherCategoryName = QStringLiteral("Autres");
inline const QString returnCardName = QStringLiteral("RETOUR_MENU");

// Position of the first category named exactly catName (letter case counts), or 0 when there is
// none.
std::int16_t getCategoryNumber(const CategoryList& categories, const QString& catName);

// The card at the head of every real category, which leads back to the categories. It is never
// sent.
CardRef makeReturnCard(const QString& programFolder);

// Groups the scanning cards of the catalogue, in catalogue order: "all" first, then one category
// per name in the order its first card comes, each headed by its own return card. Cards without
// a category go to "Autres". Names are taken exactly as stored.
CategoryList groupScanningCards(const CardCollection& cards, const QString& programFolder);
