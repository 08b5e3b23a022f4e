#pragma once

#include "result.h"

#include <QRectF>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <optional>
#include <vector>

// Readers of the SVG attribute values that decide where things are drawn. Each gives nothing
// for a value it cannot read; the transform list fails with why, in words for the user.

// A transform list: matrix, translate, scale, rotate, skewX and skewY, applied right to left as
// SVG does. Blanks alone are the identity.
Result<QTransform> parseTransformList(QStringView text);

// A list of numbers separated by blanks or commas (points, viewBox).
std::optional<std::vector<double>> parseNumberList(QStringView text);

// A length: a number with an optional unit (px, pt, pc, mm, cm, in, em, ex or %).
struct SvgLength {
    double value = 0;
    QString unit; // empty for user units
    // In user units, as 96 to the inch; nothing for a length relative to a font or a viewport.
    std::optional<double> inUserUnits() const;
};
std::optional<SvgLength> parseLength(QStringView text);

// preserveAspectRatio: an alignment (or none) and meet or slice.
struct AspectRatio {
    bool none = false;
    double alignX = 0.5; // 0 min, 0.5 mid, 1 max
    double alignY = 0.5;
    bool slice = false;
};
std::optional<AspectRatio> parseAspectRatio(QStringView text);

// The transform that puts the viewBox into the viewport as preserveAspectRatio says.
QTransform viewBoxTransform(const QRectF& viewBox, const AspectRatio& aspect,
                            const QRectF& viewport);

// The value of one property of a style attribute ("fill:none; display:none"), trimmed and without
// "!important"; nothing when the style does not set it.
std::optional<QString> styleProperty(QStringView style, QStringView name);
