#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// An opaque picture as an 8-bit indexed image of at most maxColours colours: the most frequent
// colours are kept and every other pixel takes the nearest of them, without dithering, so that
// flat areas stay flat and compress into long runs.
QImage toIndexed8(const QImage& picture, int maxColours);

// The bytes of a Windows bitmap file holding an 8-bit indexed image compressed with run-length
// encoding (BI_RLE8), rows stored bottom-up. Qt reads this form but writes only uncompressed
// bitmaps.
QByteArray encodeRle8Bitmap(const QImage& indexed8);
