/*
 * Builds the scanning lists from the catalogue: "all" at position 1 gets every scanning card, and
 * each category is created when its first card is met, headed by a fresh return card. Lookups are
 * linear by exact name and count positions from 1, so every index is the position minus 1.
 */
#include "category.h"

#include "card_list.h"
#include "paths.h"

// The first match wins if two categories share a name; 0 means absent.
std::int16_t getCategoryNumber(const CategoryList& categories, const QString& catName) {
    for (qsizetype i = 0; i < categories.size(); ++i) {
        if (categories[i].name == catName)
            return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

CardRef makeReturnCard(const QString& programFolder) {
    auto card = std::make_shared<CardClass>();
    card->name = returnCardName;
    card->picture = mediaFile(programFolder, QStringLiteral("image"), "categorie.bmp");
    card->sound = mediaFile(programFolder, QStringLiteral("son"), "sort de categorie.wav");
    card->text = QStringLiteral("Retour aux catégories");
    return card;
}

CategoryList groupScanningCards(const CardCollection& cards, const QString& programFolder) {
    CategoryList categories;
    CategoryClass all;
    all.name = allCategoryName;
    categories.append(all);
    for (const CardRef& card : cards) {
        // Cards not marked for scanning appear in no list, not even "all".
        if (!card->scrolling)
            continue;
        categories[getCategoryNumber(categories, allCategoryName) - 1].list.append(card);
        const QString name =
            card->scrollingCategory.isEmpty() ? otherCategoryName : card->scrollingCategory;
        // A new category is made only on its first card, so each category gets a return card
        // object of its own.
        if (getCategoryNumber(categories, name) == 0) {
            CategoryClass category;
            category.name = name;
            category.list.append(makeReturnCard(programFolder));
            categories.append(category);
        }
        categories[getCategoryNumber(categories, name) - 1].list.append(card);
    }
    return categories;
}
