#pragma once

#include "result.h"
#include "virtual_robot.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

// The smallest rectangle (centimetres, y up) holding the first count segments of the trail; a
// null rectangle when there are none.
QRectF trailBounds(const std::vector<TrailSegment>& trail, int count);

// Draws the first count segments of the trail with the painter's pen. The painter's transform
// maps floor centimetres (y up) to the device.
void drawTrail(QPainter& painter, const std::vector<TrailSegment>& trail, int count);

// The pen trail as an SVG drawing in centimetres: one path of absolute M and L commands for every
// run of joined segments, y turned downwards as SVG wants it.
QString trailSvg(const std::vector<TrailSegment>& trail);

// Pixels per centimetre of the PNG picture, and its longest side at most.
inline constexpr int trailPngPixelsPerCm = 10;
inline constexpr int trailPngMaxSide = 4000;

// The pen trail as black lines on white, a centimetre of margin around it; a trail that would
// not fit the longest side is scaled down. An empty trail gives a blank 20 cm square.
QImage trailImage(const std::vector<TrailSegment>& trail);

// Writes the picture or the drawing to the file, replacing it whole; the message on failure
// names the file.
Result<void> writeTrailPng(const std::vector<TrailSegment>& trail, const QString& path);
Result<void> writeTrailSvg(const std::vector<TrailSegment>& trail, const QString& path);
