#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// The pictures of the scanning window: 737 x 473 pixels, the area it shows them in unscaled.
// The media maker paints the card and category pictures of the media folder with the same
// captions the scanning window paints at run time.
inline constexpr int pictureWidth = 737;
inline constexpr int pictureHeight = 473;

// The band along the bottom of a picture that holds its caption, and the caption's colour.
inline constexpr QRectF pictureCaptionBand(30, 362, 677, 88);
inline const QColor pictureInk(0x1e, 0x1e, 0x1e);

// Text centred in a box, in bold, made smaller until it fits the box's width.
void drawFittedText(QPainter& p, const QRectF& box, const QString& text, qreal pixelSize,
                    const QColor& colour);

// A picture's caption, in its band.
void drawPictureCaption(QPainter& p, const QString& text);

// The picture of a category that has none of its own: its name painted on the background of
// the category pictures (made by the media maker), or on a plain light background when there is
// none. A background of another size is scaled to the picture's size.
QImage paintCategoryName(const QImage& background, const QString& name);
