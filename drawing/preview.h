#pragma once

#include "line.h"
#include "result.h"

#include <QColor>
#include <QLineF>
#include <QLocale>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

// The side of the preview's square drawing area in the preview window, in pixels; the picture
// that `convert --preview` writes has the same size.
inline constexpr int previewAreaSide = 589;

// Which layers of the preview are shown.
struct PreviewLayers {
    bool image = true;      // the drawing as planned, black
    bool real = true;       // the robot's real path with the pen down, red
    bool interLine = false; // the robot's pen-up moves, green
};

// The preview as lines in its own square scale: size + 2 x margin units a side, (0, 0) at the
// top left, y growing downwards. The frame's four lines come first, then the segments' lines
// in list order.
struct PreviewPicture {
    int size = 0;
    int margin = 0;
    std::vector<std::pair<QLineF, QColor>> lines;
    int scale() const { return size + 2 * margin; }
};

// Plans the preview of a segment list for the drawing size typed in the main window. A size
// that cannot be previewed (not a number, or not a whole number of centimetres from 1 to
// 16,383 once rounded) fails with a message.
Result<PreviewPicture> planPreview(const LineList& lines, const QString& sizeText,
                                   const QLocale& locale, PreviewLayers layers);

// Paints the picture into a square area, cleared to white first.
void paintPreview(QPainter& painter, const QRectF& area, const PreviewPicture& picture);
