#include "outline_tracing.h"

#include "conversion_control.h"
#include "drawing_limits.h"
#include "hidden_lines.h"

#include <cmath>
#include <limits>

namespace {

double length(const QPointF& v) {
    return std::hypot(v.x(), v.y());
}

// The directions from an anchor that pass within a tolerance of every point seen so far: each
// point farther than the tolerance allows an arc of directions around its own, and the wedge is
// what all these arcs share. Angles are measured from the first such point's direction, so no
// arc crosses the half turn.
class Wedge {
public:
    bool contains(const QPointF& v) const {
        if (!constrained_)
            return true;
        const double a = angle(v);
        return lowest_ <= a && a <= highest_;
    }

    void add(const QPointF& v, double distance, double tolerance) {
        if (distance <= tolerance)
            return;
        const double halfWidth = std::asin(tolerance / distance);
        if (!constrained_) {
            constrained_ = true;
            reference_ = v / distance;
            lowest_ = -halfWidth;
            highest_ = halfWidth;
            return;
        }
        const double a = angle(v);
        lowest_ = std::max(lowest_, a - halfWidth);
        highest_ = std::min(highest_, a + halfWidth);
    }

private:
    double angle(const QPointF& v) const {
        const double cross = reference_.x() * v.y() - reference_.y() * v.x();
        const double dot = reference_.x() * v.x() + reference_.y() * v.y();
        return std::atan2(cross, dot);
    }

    bool constrained_ = false;
    QPointF reference_;
    double lowest_ = 0;
    double highest_ = 0;
};

} // namespace

QPolygonF mergeShortPieces(const QPolygonF& points, double shortest, double tolerance) {
    const qsizetype n = points.size();
    if (n < 3)
        return points;
    // A piece counts as drawable only clearly beyond the shortest length, so that rounding on
    // the way to centimetres cannot make it too short again.
    const double drawable = shortest * (1 + 1e-9);
    QPolygonF kept;
    kept.append(points[0]);
    qsizetype anchor = 0;
    qsizetype lastEnd = 0; // the farthest point that can end the current piece
    Wedge wedge;
    double farthest = 0;
    for (qsizetype j = 1; j < n; ++j) {
        const QPointF v = points[j] - points[anchor];
        const double d = length(v);
        const bool tooShort = d <= drawable;
        const bool fits = wedge.contains(v) && d >= farthest - tolerance;
        if (tooShort || fits) {
            wedge.add(v, d, tolerance);
            farthest = std::max(farthest, d);
            lastEnd = j;
            continue;
        }
        // This point cannot end the piece: end it at the last point that could, when that
        // piece is long enough to draw, otherwise here.
        const bool lastDrawable =
            lastEnd > anchor && length(points[lastEnd] - points[anchor]) > drawable;
        const qsizetype end = lastDrawable ? lastEnd : j;
        kept.append(points[end]);
        anchor = lastEnd = end;
        wedge = Wedge();
        farthest = 0;
        if (end != j)
            --j; // the same point again, from the new anchor
    }
    if (anchor != n - 1) {
        const QPointF last = points[n - 1];
        if (length(last - points[anchor]) > drawable || kept.size() == 1)
            kept.append(last);
        else
            kept.back() = last;
    }
    return kept;
}

QList<QPolygonF> dashedPolyline(const QPolygonF& points, const QList<qreal>& pattern,
                                qreal offset) {
    qreal period = 0;
    for (const qreal d : pattern)
        period += d;
    if (points.size() < 2 || !(period > 0))
        return {points};
    // Where the pattern stands at the polyline's start.
    qsizetype part = 0;
    qreal left = std::fmod(offset, period);
    if (left < 0)
        left += period;
    while (left >= pattern[part]) {
        left -= pattern[part];
        part = (part + 1) % pattern.size();
    }
    left = pattern[part] - left; // what remains of the current dash or gap
    QList<QPolygonF> dashes;
    QPolygonF dash;
    if (part % 2 == 0)
        dash.append(points[0]);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const qreal length = std::hypot(b.x() - a.x(), b.y() - a.y());
        qreal done = 0;
        while (length - done > left) {
            done += left;
            const QPointF at = a + (b - a) * (done / length);
            if (part % 2 == 0) {
                dash.append(at);
                dashes.append(dash);
                dash.clear();
            } else {
                dash.append(at);
            }
            part = (part + 1) % pattern.size();
            left = pattern[part];
        }
        left -= length - done;
        if (part % 2 == 0)
            dash.append(b);
    }
    if (part % 2 == 0 && dash.size() >= 2)
        dashes.append(dash);
    return dashes;
}

Result<TracedDrawing> traceOutlines(const SvgDrawing& drawing, double size,
                                    const TracingRule& rule) {
    const QRectF bounds = drawing.bounds();
    const double extent = std::max(bounds.width(), bounds.height());
    // Centimetres on the floor per file unit. A drawing of no size, or drawn at no size, is
    // flattened as if it measured a centimetre: it collapses to a point either way.
    double perUnit = std::abs(size) / extent;
    if (!(perUnit > 0) || !std::isfinite(perUnit))
        perUnit = extent > 0 && std::isfinite(extent) ? 1 / extent : 1;

    // Qt flattens a curve until its control points lie within about half a unit of the chord,
    // which keeps the curve within half a unit of it: a unit of twice the flatness.
    const double unitsPerFileUnit = perUnit / (2 * rule.flatness);
    const QTransform toUnits = QTransform::fromScale(unitsPerFileUnit, unitsPerFileUnit);
    const QTransform fromUnits = QTransform::fromScale(1 / unitsPerFileUnit, 1 / unitsPerFileUnit);

    TracedDrawing traced;
    // Bounded by its own points, however far from the origin.
    traced.minX = traced.minY = std::numeric_limits<double>::infinity();
    traced.maxX = traced.maxY = -std::numeric_limits<double>::infinity();
    const auto extend = [&](double x, double y) {
        traced.minX = std::min(traced.minX, x);
        traced.maxX = std::max(traced.maxX, x);
        traced.minY = std::min(traced.minY, y);
        traced.maxY = std::max(traced.maxY, y);
    };
    conversionStep(ConversionControl::Step::Tracing);
    const auto outlineCount = static_cast<qint64>(drawing.outlines.size());
    std::vector<FlatOutline> flat;
    flat.reserve(drawing.outlines.size());
    for (const SvgOutline& outline : drawing.outlines) {
        conversionProgress(static_cast<qint64>(flat.size()), outlineCount);
        FlatOutline f;
        // Dashes in the file's units, drawn when the robot can draw each dash and gap.
        const qreal stretch = std::sqrt(std::abs(outline.transform.determinant()));
        qreal shortest = std::numeric_limits<qreal>::infinity();
        for (const qreal d : outline.dashes)
            shortest = std::min(shortest, d * stretch);
        const bool dashed = !outline.dashes.isEmpty() && shortest * perUnit >= 1;
        if (!outline.dashes.isEmpty() && !dashed)
            ++traced.solidDashes;
        QList<qreal> pattern;
        for (const qreal d : outline.dashes)
            pattern.append(d * stretch);
        for (const QPolygonF& inUnits :
             outline.path.toSubpathPolygons(outline.transform * toUnits)) {
            if (dashed)
                f.polylines.append(
                    dashedPolyline(fromUnits.map(inUnits), pattern, outline.dashOffset * stretch));
            else
                f.polylines.append(fromUnits.map(inUnits));
        }
        f.hides = outline.hides;
        f.fillRule = outline.path.fillRule();
        flat.push_back(std::move(f));
    }
    if (rule.removeHidden) {
        conversionStep(ConversionControl::Step::HiddenLines);
        traced.hiddenRemoved = removeHiddenLines(flat);
    }

    conversionStep(ConversionControl::Step::Joining);
    qint64 joined = 0;
    for (const FlatOutline& outline : flat) {
        conversionProgress(joined++, outlineCount);
        for (QPolygonF points : outline.polylines) {
            if (rule.merge)
                points =
                    mergeShortPieces(points, rule.shortest / perUnit, rule.tolerance / perUnit);
            for (qsizetype i = 1; i < points.size(); ++i) {
                const QPointF a = points[i - 1];
                const QPointF b = points[i];
                if (a == b)
                    continue;
                auto line = std::make_shared<LineClass>();
                line->x1 = a.x();
                line->y1 = -a.y();
                line->x2 = b.x();
                line->y2 = -b.y();
                line->drawing = true;
                extend(line->x1, line->y1);
                extend(line->x2, line->y2);
                traced.lineList.push_back(std::move(line));
                if (traced.lineList.size() > static_cast<size_t>(maxDrawingCount))
                    return Failure(tooManySegmentsMessage());
            }
        }
    }
    if (traced.lineList.empty()) {
        const qint64 solidDashes = traced.solidDashes;
        traced = TracedDrawing{};
        traced.solidDashes = solidDashes;
    }
    return traced;
}
