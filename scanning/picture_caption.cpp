/*
 * Paints captions on the scanning pictures: text in bold, shrunk until it fits its box, and
 * category pictures made of an optional background with the name painted in the caption band.
 */
#include "picture_caption.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont boldFont(int pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace

void drawFittedText(QPainter& p, const QRectF& box, const QString& text, qreal pixelSize,
                    const QColor& colour) {
    QFont f = boldFont(qRound(pixelSize));
    // Shrinks in 2 px steps and never below 12 px: from 66 it tries 64, 62 and so on. Text still
    // too wide at the last size is drawn at that size anyway.
    while (f.pixelSize() > 12 && QFontMetricsF(f).horizontalAdvance(text) > box.width())
        f.setPixelSize(f.pixelSize() - 2);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawPictureCaption(QPainter& p, const QString& text) {
    drawFittedText(p, pictureCaptionBand, text, 66, pictureInk);
}

QImage paintCategoryName(const QImage& background, const QString& name) {
    QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
    // The light fill is what shows when there is no background image.
    picture.fill(QColor(0xff, 0xf3, 0xde));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!background.isNull())
        p.drawImage(picture.rect(), background);
    drawPictureCaption(p, name);
    return picture;
}
