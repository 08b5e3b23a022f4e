#pragma once

#include "card_list.h"
#include "line.h"
#include "outline_tracing.h"
#include "segment_order.h"
#include "svg_outlines.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which reader reads a drawing file.
enum class DrawingReader {
    // The strict reader when it reads the file completely and correctly: what it reads is shown
    // as written and nothing it passes over is shown. The full reader otherwise.
    Automatic,
    // Absolute M, L and C commands of path elements, a curve drawn as the line between its ends.
    Strict,
    // Any static SVG drawing, curves followed, through Qt SVG.
    Full,
};

// The drawing read from a file: its segments in file units (y upwards) and their bounds.
struct ImageReading {
    DrawingReader reader = DrawingReader::Strict; // the reader that read it
    LineList lineList;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    // The full reader's outlines, curves as they are: traceImage turns them into the segments
    // once the drawing's size is known.
    std::optional<SvgDrawing> outlines;
    // The automatic choice's strict reading keeps the file as the full reader reads it: at the
    // drawing's size the strict plan may lose what the full one draws, and traceImage then
    // takes the full reading instead.
    std::optional<Result<SvgScene>> fullScene;
    // The full reader's dashed lines drawn whole, their dashes too short for the robot.
    qint64 solidDashes = 0;
};

// Reads the drawing file with the reader chosen; a failure says why the file cannot be drawn
// (without its name). The strict reader's drawing without a segment keeps that reader's initial
// bounds.
Result<ImageReading> readImage(const QString& imagePath,
                               DrawingReader reader = DrawingReader::Strict);

// Turns the full reader's outlines into segments for a drawing of size centimetres, in place of
// lineList and the bounds; first settles the automatic choice, whose strict reading stands only
// when its plan at that size is the full reader's: no curve drawn as its chord, no segment too
// short to draw. Fails when it cannot.
Result<void> traceImage(ImageReading& reading, double size, const TracingRule& rule = {});

// The words that name the reader that read a drawing ("Lu par le lecteur strict").
QString readerCaption(DrawingReader reader);

// What the card list says of a full reading: the reader, and what the file shows that is not
// drawn.
QStringList fullReadingNotes(const SvgDrawing& drawing);

// Why the strict reader's segments, drawn at size centimetres, lose what the file shows: a curve
// that strays from its chord by more than the flatness, or a segment too short to draw. Empty
// when they lose nothing.
QString strictPlanLoss(const LineList& lineList, double minX, double maxX, double minY, double maxY,
                       double size, double flatness);

// The larger of the drawing's width and height.
double drawingExtent(double minX, double maxX, double minY, double maxY);

// Moves the drawing to the origin and scales the larger side of its bounds to size
// (centimetres). The extent must not be 0 when there are segments.
void scaleSegments(LineList& lineList, double minX, double maxX, double minY, double maxY,
                   double size);

// Marks the segments whose length rounds to 0 (at most half a centimetre) as ignored.
void markEmptySegments(LineList& lineList);

// What a conversion gives: the segments in drawing order with their cards, the card list text
// and the number of cards.
struct ImageConversion {
    DrawingReader reader = DrawingReader::Strict; // the reader that read the file
    LineList lineList;
    QString report; // lines ended by CRLF
    int cardCount = 0;
};

// Converts the drawing file imagePath into the cards that draw it at the size sizeText (a number
// as the locale writes it, in centimetres), with the cards of listByName: reads the file (the
// full reader's curves flattened and its short pieces merged at that size), scales it, marks the
// empty segments, orders the segments, adds the pen-up moves, chooses the cards and writes the
// card list, whose numbers follow the locale. The card list of a full reading names that reader
// and what it left out under the file's name. A failure names the file and what is wrong.
Result<ImageConversion> processImage(const QString& imagePath, const QString& sizeText,
                                     const QLocale& locale, const CardCollection& listByName,
                                     DrawingReader reader = DrawingReader::Automatic,
                                     OrderingWalk walk = OrderingWalk::Indexed,
                                     const TracingRule& rule = {});
