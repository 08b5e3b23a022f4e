#pragma once

#include "card_list.h"
#include "line.h"
#include "segment_order.h"

#include <QLocale>
#include <QString>

// The drawing read from a file: its segments in file units (y upwards) and their bounds.
struct ImageReading {
    QString error; // empty when the file was read
    LineList lineList;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
};

// Reads the drawing file. A drawing without a segment keeps the reader's initial bounds.
ImageReading readImage(const QString& imagePath);

// The larger of the drawing's width and height.
double drawingExtent(double minX, double maxX, double minY, double maxY);

// Moves the drawing to the origin and scales the larger side of its bounds to size
// (centimetres). The extent must not be 0 when there are segments.
void scaleSegments(LineList& lineList, double minX, double maxX, double minY, double maxY,
                   double size);

// Marks the segments whose length rounds to 0 (at most half a centimetre) as ignored.
void markEmptySegments(LineList& lineList);

// What a conversion gives: the segments in drawing order with their cards, the card list text
// and the number of cards; or a message that names the file and what is wrong.
struct ImageConversion {
    QString error; // empty when the conversion succeeded
    LineList lineList;
    QString report; // lines ended by CRLF
    int cardCount = 0;
    bool ok() const { return error.isEmpty(); }
};

// Converts the drawing file imagePath into the cards that draw it at the size sizeText (a number
// as the locale writes it, in centimetres), with the cards of listByName: reads the file,
// scales it, marks the empty segments, orders the segments, adds the pen-up moves, chooses the
// cards and writes the card list, whose numbers follow the locale.
ImageConversion processImage(const QString& imagePath, const QString& sizeText,
                             const QLocale& locale, const CardCollection& listByName,
                             OrderingWalk walk = OrderingWalk::Indexed);
