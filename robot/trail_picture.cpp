/*
 * Turns the robot's pen trail, straight segments in floor centimetres with y up, into pictures.
 * trailBounds measures the trail and drawTrail paints it through any QPainter transform. trailSvg
 * and trailImage frame the bounds with a margin and turn y downwards, as SVG and images count it.
 * The write functions hand the text or image to writeFileAtomically through save, which turns a
 * failure into a message naming the file.
 */
#include "trail_picture.h"

#include "atomic_file.h"
#include "numbers.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The texts of this file, translated in the context "TrailPicture".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(TrailPicture)
};

// The blank floor of an empty trail, in centimetres.
constexpr double emptyFloorCm = 20;
// Blank border added on every side of the bounds in both pictures, so strokes on the outermost
// points are not cut at the edge.
constexpr double marginCm = 1;

// The C locale keeps the decimal separator a point, as SVG numbers need, whatever the user's
// locale.
QString coordinate(double value) {
    return formatNumber(value, QLocale::c(), 4);
}

QString point(const QPointF& p) {
    // SVG counts y downwards.
    return coordinate(p.x()) + u',' + coordinate(-p.y());
}

template <typename Content> Result<void> save(const QString& path, const Content& content) {
    if (const Result<void> written = writeFileAtomically(path, content); !written)
        return Failure(Tr::tr("The file \"%1\" cannot be written: %2.")
                           .arg(QDir::toNativeSeparators(path), written.error()));
    return {};
}

} // namespace

// Clamping lets callers pass a count past the end; with no segment left to take, front() is never
// reached. Example: (0,0)→(20,0) and (20,0)→(20,20) give the rectangle from (0,0) to (20,20).
QRectF trailBounds(const std::vector<TrailSegment>& trail, int count) {
    count = std::min(count, static_cast<int>(trail.size()));
    if (count <= 0)
        return {};
    double minX = trail.front().from.x(), maxX = minX;
    double minY = trail.front().from.y(), maxY = minY;
    for (int i = 0; i < count; ++i) {
        for (const QPointF& p : {trail[i].from, trail[i].to}) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

void drawTrail(QPainter& painter, const std::vector<TrailSegment>& trail, int count) {
    count = std::min(count, static_cast<int>(trail.size()));
    std::vector<QLineF> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.emplace_back(trail[i].from, trail[i].to);
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

QString trailSvg(const std::vector<TrailSegment>& trail) {
    QRectF box = trailBounds(trail, static_cast<int>(trail.size()));
    if (trail.empty())
        box = QRectF(0, 0, emptyFloorCm, emptyFloorCm);
    // Example: bounds 0 to 20 in x and y become -1 to 21, 22 cm a side; the viewBox starts at x -1
    // and y -21, the box's top once y is turned, and its 22 units match the 22 cm width, so one
    // unit is one centimetre.
    box.adjust(-marginCm, -marginCm, marginCm, marginCm);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1cm\" "
                                 "height=\"%2cm\" viewBox=\"%3 %4 %1 %2\" fill=\"none\" "
                                 "stroke=\"black\" stroke-width=\"0.2\" stroke-linecap=\"round\" "
                                 "stroke-linejoin=\"round\">\n")
                      .arg(coordinate(box.width()), coordinate(box.height()),
                           coordinate(box.left()), coordinate(-box.bottom()));
    QString path;
    const auto endPath = [&] {
        if (!path.isEmpty())
            svg += QStringLiteral("  <path d=\"") + path + QStringLiteral("\" />\n");
        path.clear();
    };
    QPointF last;
    for (const TrailSegment& segment : trail) {
        // A segment not starting where the previous one ended closes the current path and opens
        // another, so a lifted pen leaves separate paths; AV_20, TG_90, AV_20 with the pen down
        // make one path of an M and two L.
        if (path.isEmpty() || segment.from != last) {
            endPath();
            path = QStringLiteral("M ") + point(segment.from);
        }
        path += QStringLiteral(" L ") + point(segment.to);
        last = segment.to;
    }
    endPath();
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QImage trailImage(const std::vector<TrailSegment>& trail) {
    QRectF box = trailBounds(trail, static_cast<int>(trail.size()));
    if (trail.empty())
        box = QRectF(0, 0, emptyFloorCm, emptyFloorCm);
    box.adjust(-marginCm, -marginCm, marginCm, marginCm);
    const double longest = std::max(box.width(), box.height());
    // Example: a 22 cm box gets 10 pixels per cm and 220 pixels a side; a 502 cm box gets about
    // 7.97, so its longest side comes to 4000 pixels.
    const double scale = std::min<double>(trailPngPixelsPerCm, trailPngMaxSide / longest);
    // Whole pixels; the error of the robot's sines and cosines does not add one.
    const auto pixels = [&](double cm) {
        return std::max(1, static_cast<int>(std::ceil(cm * scale - 1e-6)));
    };
    QImage image(pixels(box.width()), pixels(box.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Floor centimetres, y up, onto pixels, y down.
    painter.translate(-box.left() * scale, box.bottom() * scale);
    painter.scale(scale, -scale);
    QPen pen(Qt::black, 2);
    // A cosmetic pen keeps its 2 pixel width at any scale.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    drawTrail(painter, trail, static_cast<int>(trail.size()));
    return image;
}

Result<void> writeTrailPng(const std::vector<TrailSegment>& trail, const QString& path) {
    const QImage image = trailImage(trail);
    return save(path, std::function([&](QIODevice& out) { return image.save(&out, "PNG"); }));
}

Result<void> writeTrailSvg(const std::vector<TrailSegment>& trail, const QString& path) {
    return save(path, trailSvg(trail).toUtf8());
}
