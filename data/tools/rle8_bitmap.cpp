#include "rle8_bitmap.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

QImage toIndexed8(const QImage& picture, int maxColours) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<qint64, QRgb>> byFrequency;
    byFrequency.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byFrequency.emplace_back(it.value(), it.key());
    // Most frequent first; equal counts by colour, so the same picture always gives the same file.
    std::sort(byFrequency.begin(), byFrequency.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<QRgb> table;
    for (const auto& [count, colour] : byFrequency) {
        if (table.size() == std::clamp(maxColours, 1, 256))
            break;
        table.append(colour);
    }
    return rgb.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

namespace {

void putU16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void putU32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// Length of the run of equal pixels starting at i, at most limit.
int runLength(const uchar* row, int width, int i, int limit) {
    int n = 1;
    while (i + n < width && n < limit && row[i + n] == row[i])
        ++n;
    return n;
}

// One row: runs of three or more equal pixels as (count, index) pairs, stretches of differing
// pixels in absolute mode (0, count, indices..., padded to an even length), and what is too
// short for absolute mode as pairs again.
void encodeRow(QByteArray& out, const uchar* row, int width) {
    int i = 0;
    while (i < width) {
        const int run = runLength(row, width, i, 255);
        if (run >= 3) {
            out.append(char(run)).append(char(row[i]));
            i += run;
            continue;
        }
        int j = i;
        while (j < width && j - i < 255 && runLength(row, width, j, 3) < 3)
            ++j;
        const int n = j - i;
        if (n < 3) {
            for (int k = i; k < j;) {
                const int r = runLength(row, width, k, j - k);
                out.append(char(r)).append(char(row[k]));
                k += r;
            }
        } else {
            out.append(char(0)).append(char(n));
            out.append(reinterpret_cast<const char*>(row + i), n);
            if (n % 2 != 0)
                out.append(char(0));
        }
        i = j;
    }
}

} // namespace

QByteArray encodeRle8Bitmap(const QImage& indexed8) {
    Q_ASSERT(indexed8.format() == QImage::Format_Indexed8);
    const int width = indexed8.width();
    const int height = indexed8.height();
    const QList<QRgb> colours = indexed8.colorTable();

    QByteArray pixels;
    for (int y = height - 1; y >= 0; --y) {
        encodeRow(pixels, indexed8.constScanLine(y), width);
        pixels.append(char(0)).append(char(y == 0 ? 1 : 0)); // end of bitmap, else end of line
    }

    const quint32 headerSize = 14 + 40 + 4 * quint32(colours.size());
    QByteArray file;
    file.reserve(int(headerSize) + pixels.size());
    file.append("BM");
    putU32(file, headerSize + quint32(pixels.size()));
    putU32(file, 0);
    putU32(file, headerSize);
    putU32(file, 40);
    putU32(file, quint32(width));
    putU32(file, quint32(height)); // positive: rows bottom-up, as RLE requires
    putU16(file, 1);               // planes
    putU16(file, 8);               // bits per pixel
    putU32(file, 1);               // BI_RLE8
    putU32(file, quint32(pixels.size()));
    putU32(file, 2835); // 72 dpi
    putU32(file, 2835);
    putU32(file, quint32(colours.size()));
    putU32(file, 0);
    for (const QRgb c : colours) {
        file.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }
    file.append(pixels);
    return file;
}
