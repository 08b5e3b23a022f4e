/*
 * Turns a segment list into preview lines in a square scale of size plus two margins, then paints
 * them scaled into a widget area. planPreview checks the typed size, adds the blue frame and then
 * each segment's layers in list order; paintPreview only maps and strokes the result.
 */
#include "preview.h"

#include "numbers.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

// The texts of this file, translated in the context "Preview".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Preview)
};

} // namespace

Result<PreviewPicture> planPreview(const LineList& lines, const QString& sizeText,
                                   const QLocale& locale, PreviewLayers layers) {
    constexpr int largestSize = 16383; // 2 x size must stay a 16-bit number
    const auto number = parseUserNumber(sizeText, locale);
    // The size must be a readable number that falls within 1 to 16,383 once rounded; anything else
    // fails with one message.
    const double rounded = number ? nearest(*number) : 0;
    if (!number || rounded < 1 || rounded > largestSize)
        return Failure(Tr::tr("The drawing size \"%1\" cannot be previewed: give a whole "
                              "number of centimetres from 1 to %2.")
                           .arg(sizeText)
                           .arg(largestSize));

    PreviewPicture picture;
    picture.size = static_cast<int>(rounded);
    // The margin is 2% of the size, rounded, so a size of 100 gives a margin of 2.
    picture.margin = static_cast<int>(nearest(picture.size * 2.0 / 100));
    const double size = picture.size;
    const double margin = picture.margin;
    const auto at = [&](double x, double y) {
        // Drawing y grows upwards and picture y downwards, so (0, 0) maps to the bottom left
        // corner, (margin, margin + size).
        return QPointF(margin + x, margin + size - y);
    };
    const auto add = [&](QPointF a, QPointF b, QColor colour) {
        picture.lines.emplace_back(QLineF(a, b), colour);
    };

    const QColor blue(0, 0, 255);
    add({margin, size + margin}, {margin, margin}, blue);
    add({margin, margin}, {size + margin, margin}, blue);
    add({size + margin, margin}, {size + margin, size + margin}, blue);
    add({size + margin, size + margin}, {margin, size + margin}, blue);

    for (const LineRef& line : lines) {
        // Ignored segments are skipped only for the real and pen-up layers, so the planned image
        // still shows them.
        if (layers.image && line->drawing)
            add(at(line->x1, line->y1), at(line->x2, line->y2), QColor(0, 0, 0));
        if (line->ignored)
            continue;
        const QPointF from = at(line->x1Real, line->y1Real);
        const QPointF to = at(line->x2Real, line->y2Real);
        if (line->drawing && layers.real)
            add(from, to, QColor(255, 0, 0));
        if (!line->drawing && layers.interLine)
            add(from, to, QColor(0, 255, 0));
    }
    return picture;
}

void paintPreview(QPainter& painter, const QRectF& area, const PreviewPicture& picture) {
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setClipRect(area);
    // Units to pixels assume a square area; for example, 589 pixels over a scale of 104 gives
    // about 5.66 pixels per unit.
    const double unit = area.width() / picture.scale();
    QPen pen;
    pen.setCosmetic(true); // one pixel wide, whatever the scale
    for (const auto& [line, colour] : picture.lines) {
        pen.setColor(colour);
        painter.setPen(pen);
        painter.drawLine(
            QLineF(area.topLeft() + line.p1() * unit, area.topLeft() + line.p2() * unit));
    }
    painter.restore();
}
