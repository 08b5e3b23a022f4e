#pragma once

#include "picture_caption.h"

#include <QImage>
#include <QPainter>
#include <QString>

// A card's picture: a symbol of what the card does above the caption of its key, in the colours
// of the card's group on the console (movement white, arcs, pen, lights and sounds green,
// procedures blue, programming keys red).
QImage paintCardPicture(const QString& cardName);

// A category's picture: the symbol of the category's kind of cards above its name. A name the
// painter does not know gets a neutral symbol. An empty name gives the generic picture, which
// also stands for the way back to the categories.
QImage paintCategoryPicture(const QString& categoryName);

// The background of the pictures of categories that have none of their own: the neutral symbol
// without a caption. The scanning window paints the category's name on it.
QImage paintCategoryBackground();

// The program's icon, on 256 x 256 units: the robot at the end of the line it has drawn, on a
// card of the console.
inline constexpr int iconUnits = 256;
void paintAppIcon(QPainter& p);
