/*
 * Cuts out of each outline the parts covered by an opaque fill painted after it. Each hiding
 * outline that covers some area becomes an Occluder, with its edges indexed by horizontal bands.
 * An OccluderGrid then buckets these occluders by bounding box over the whole drawing. Every
 * segment of an earlier outline asks the grid for later occluders near it, is split at their edge
 * crossings, has the middle of each piece tested against the fill rule, and is rebuilt from the
 * uncovered pieces.
 */
#include "hidden_lines.h"

#include "conversion_control.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

// A filled area: its edges, with an index of them by horizontal bands so that a point or a
// segment meets only the edges near it.
class Occluder {
public:
    // Bands number one per eight edges, from 1 to 4096: 100 edges give 12 bands, each a twelfth of
    // the box's height. Each edge is listed in every band its y range touches.
    Occluder(const QList<QPolygonF>& polylines, Qt::FillRule rule) : rule_(rule) {
        for (const QPolygonF& p : polylines) {
            const qsizetype n = p.size();
            if (n < 2)
                continue;
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF a = p[i];
                // The last point joins back to the first; a two-point polyline gives the edge both
                // ways, which fills nothing.
                const QPointF b = p[(i + 1) % n]; // each polyline filled as closed
                if (a != b)
                    edges_.push_back({a, b});
                // Points all on one line fill nothing (a path of one line, filled).
                if (cross(a - p[0], b - p[0]) != 0)
                    flat_ = false;
            }
            box_ = box_.isNull() ? p.boundingRect() : box_.united(p.boundingRect());
        }
        const size_t bands = std::clamp<size_t>(edges_.size() / 8, 1, 4096);
        top_ = box_.top();
        bandHeight_ = box_.height() / static_cast<double>(bands);
        bands_.resize(bands);
        for (uint32_t e = 0; e < edges_.size(); ++e) {
            const auto [first, last] = bandsOf(std::min(edges_[e].a.y(), edges_[e].b.y()),
                                               std::max(edges_[e].a.y(), edges_[e].b.y()));
            for (size_t band = first; band <= last; ++band)
                bands_[band].push_back(e);
        }
    }

    const QRectF& box() const { return box_; }
    bool empty() const {
        // Whether the outline covers no area: its points lie on one line, it has no edges, or its
        // box has neither width nor height.
        return flat_ || edges_.empty() || !(box_.width() > 0 || box_.height() > 0);
    }

    // Whether the fill covers the point.
    bool covers(QPointF p) const {
        if (!box_.contains(p))
            return false;
        // A winding count along the horizontal through p. An upward edge with p on its left adds
        // one, and a downward edge with p on its right subtracts one. Only p's band is read, since
        // every edge that crosses that height is listed there. Under the odd-even rule, the parity
        // of the count equals the parity of the crossings.
        int winding = 0;
        for (const uint32_t e : bands_[bandsOf(p.y(), p.y()).first]) {
            const QPointF a = edges_[e].a;
            const QPointF b = edges_[e].b;
            if (a.y() <= p.y()) {
                if (b.y() > p.y() && cross(b - a, p - a) > 0)
                    ++winding;
            } else if (b.y() <= p.y() && cross(b - a, p - a) < 0) {
                --winding;
            }
        }
        return rule_ == Qt::WindingFill ? winding != 0 : (winding & 1) != 0;
    }

    // The places (0 to 1) where the segment from p to q crosses an edge.
    void crossings(QPointF p, QPointF q, std::vector<double>& at) const {
        const QPointF r = q - p;
        const auto [first, last] = bandsOf(std::min(p.y(), q.y()), std::max(p.y(), q.y()));
        const double left = std::min(p.x(), q.x());
        const double right = std::max(p.x(), q.x());
        for (size_t band = first; band <= last; ++band) {
            for (const uint32_t e : bands_[band]) {
                const QPointF a = edges_[e].a;
                const QPointF b = edges_[e].b;
                if (std::max(a.x(), b.x()) < left || std::min(a.x(), b.x()) > right)
                    continue;
                const QPointF s = b - a;
                const double denominator = cross(r, s);
                if (denominator == 0)
                    continue;
                const double t = cross(a - p, s) / denominator;
                const double u = cross(a - p, r) / denominator;
                if (t > 0 && t < 1 && u >= 0 && u <= 1)
                    at.push_back(t);
            }
        }
    }

private:
    struct Edge {
        QPointF a, b;
    };

    // Heights outside the box clamp to the first or last band. A box of no height puts everything
    // in band 0.
    std::pair<size_t, size_t> bandsOf(double low, double high) const {
        const size_t count = bands_.size();
        const auto band = [&](double y) {
            if (!(bandHeight_ > 0))
                return size_t(0);
            const double i = std::floor((y - top_) / bandHeight_);
            return static_cast<size_t>(std::clamp(i, 0.0, static_cast<double>(count - 1)));
        };
        return {band(low), band(high)};
    }

    Qt::FillRule rule_;
    bool flat_ = true; // it covers no area
    std::vector<Edge> edges_;
    QRectF box_;
    double top_ = 0;
    double bandHeight_ = 0;
    std::vector<std::vector<uint32_t>> bands_;
};

// The occluders by place: a grid over the drawing whose cells list the occluders that reach
// them, in painting order.
class OccluderGrid {
public:
    OccluderGrid(const std::vector<Occluder>& occluders, const std::vector<size_t>& painted,
                 const QRectF& bounds)
        : occluders_(occluders), painted_(painted), bounds_(bounds) {
        // The side is twice the whole square root of the count, from 1 to 256: 50 occluders give
        // 14 × 14 cells.
        side_ = std::clamp<size_t>(
            static_cast<size_t>(std::sqrt(static_cast<double>(occluders.size()))) * 2, 1, 256);
        cells_.resize(side_ * side_);
        // Occluders are added by ascending index, and painted rises with it, so each cell stays
        // sorted by painting order, which upper_bound in near relies on.
        for (uint32_t o = 0; o < occluders.size(); ++o) {
            const QRectF& b = occluders[o].box();
            const auto [x0, y0] = cellOf(b.topLeft());
            const auto [x1, y1] = cellOf(b.bottomRight());
            for (size_t y = y0; y <= y1; ++y) {
                for (size_t x = x0; x <= x1; ++x)
                    cells_[y * side_ + x].push_back(o);
            }
        }
        seen_.assign(occluders.size(), 0);
    }

    // The occluders painted after the outline `after` that may reach the segment.
    void near(QPointF p, QPointF q, size_t after, std::vector<uint32_t>& found) {
        found.clear();
        // A new stamp per call marks occluders already met in another cell, so seen_ never needs
        // clearing and each occluder is returned once.
        ++stamp_;
        const QRectF segmentBox = QRectF(p, q).normalized();
        const auto [x0, y0] = cellOf(segmentBox.topLeft());
        const auto [x1, y1] = cellOf(segmentBox.bottomRight());
        for (size_t y = y0; y <= y1; ++y) {
            for (size_t x = x0; x <= x1; ++x) {
                const std::vector<uint32_t>& cell = cells_[y * side_ + x];
                // Listed in painting order: those after the outline come last.
                auto it = std::upper_bound(cell.begin(), cell.end(), after,
                                           [&](size_t a, uint32_t o) { return a < painted_[o]; });
                for (; it != cell.end(); ++it) {
                    if (seen_[*it] == stamp_)
                        continue;
                    seen_[*it] = stamp_;
                    const QRectF& b = occluders_[*it].box();
                    // Cells are coarse, so the exact box overlap rejects occluders that only share
                    // a cell with the segment.
                    if (b.right() >= segmentBox.left() && b.left() <= segmentBox.right() &&
                        b.bottom() >= segmentBox.top() && b.top() <= segmentBox.bottom())
                        found.push_back(*it);
                }
            }
        }
    }

private:
    // Points outside the bounds clamp to the edge cells; bounds of no width or height put
    // everything in cell 0 along that axis.
    std::pair<size_t, size_t> cellOf(QPointF p) const {
        const auto index = [&](double v, double start, double length) {
            if (!(length > 0))
                return size_t(0);
            const double i = std::floor((v - start) / length * static_cast<double>(side_));
            return static_cast<size_t>(std::clamp(i, 0.0, static_cast<double>(side_ - 1)));
        };
        return {index(p.x(), bounds_.left(), bounds_.width()),
                index(p.y(), bounds_.top(), bounds_.height())};
    }

    const std::vector<Occluder>& occluders_;
    const std::vector<size_t>& painted_; // the outline each occluder is
    QRectF bounds_;
    size_t side_ = 1;
    std::vector<std::vector<uint32_t>> cells_;
    std::vector<uint64_t> seen_;
    uint64_t stamp_ = 0;
};

struct Interval {
    double from, to;
};

} // namespace

bool removeHiddenLines(std::vector<FlatOutline>& outlines) {
    std::vector<Occluder> occluders;
    std::vector<size_t> painted;
    QRectF bounds;
    // The bounds take in every outline, hiding or not, so the grid covers every segment that is
    // tested.
    for (size_t i = 0; i < outlines.size(); ++i) {
        for (const QPolygonF& p : outlines[i].polylines)
            bounds = bounds.isNull() ? p.boundingRect() : bounds.united(p.boundingRect());
        if (!outlines[i].hides)
            continue;
        Occluder o(outlines[i].polylines, outlines[i].fillRule);
        if (!o.empty()) {
            occluders.push_back(std::move(o));
            painted.push_back(i);
        }
    }
    // Without an occluder the outlines are left untouched.
    if (occluders.empty())
        return false;
    OccluderGrid grid(occluders, painted, bounds);

    std::vector<uint32_t> near;
    std::vector<double> at;
    std::vector<Interval> covered;
    bool removed = false;
    for (size_t i = 0; i < outlines.size(); ++i) {
        // Progress counts toward the last occluder's outline, and the loop stops there: no fill is
        // painted after it or the outlines beyond it.
        conversionProgress(static_cast<qint64>(i), static_cast<qint64>(painted.back()));
        if (painted.back() <= i)
            break; // nothing is painted over the rest
        QList<QPolygonF> visible;
        for (const QPolygonF& polyline : outlines[i].polylines) {
            QPolygonF current;
            const auto endPiece = [&] {
                if (current.size() >= 2)
                    visible.append(current);
                current.clear();
            };
            for (qsizetype k = 1; k < polyline.size(); ++k) {
                const QPointF p = polyline[k - 1];
                const QPointF q = polyline[k];
                grid.near(p, q, i, near);
                covered.clear();
                for (const uint32_t o : near) {
                    // Holding the segment's ends, the crossings split it into pieces, each wholly
                    // inside or wholly outside this fill.
                    at.assign({0.0, 1.0});
                    occluders[o].crossings(p, q, at);
                    // No crossing and a covered middle mean the whole segment lies under the fill.
                    if (at.size() == 2 && occluders[o].covers((p + q) / 2)) {
                        // Wholly under this fill: the others cannot hide more.
                        covered.assign({{0.0, 1.0}});
                        break;
                    }
                    std::sort(at.begin(), at.end());
                    for (size_t j = 1; j < at.size(); ++j) {
                        // Repeated crossings of an edge listed in several bands would give empty
                        // pieces, which are skipped here.
                        if (at[j] - at[j - 1] <= 1e-12)
                            continue;
                        // Crossings at 0.3 and 0.7 give the pieces 0–0.3, 0.3–0.7 and 0.7–1; if
                        // the point at 0.5 is covered, 0.3–0.7 is kept as covered.
                        const double middle = (at[j] + at[j - 1]) / 2;
                        if (occluders[o].covers(p + (q - p) * middle))
                            covered.push_back({at[j - 1], at[j]});
                    }
                }
                // Intervals from several occluders may overlap; sorted by start, the sweep below
                // merges them by carrying the farthest end in from.
                std::sort(covered.begin(), covered.end(),
                          [](const Interval& a, const Interval& b) { return a.from < b.from; });
                // The parts of the segment outside every covered interval.
                double from = 0;
                // A visible part shorter than 1e-9 is dropped. A part starting at 0 continues the
                // piece left open by the previous segment, so uncovered neighbouring segments stay
                // one polyline.
                const auto show = [&](double a, double b) {
                    if (b - a <= 1e-9)
                        return;
                    const QPointF start = p + (q - p) * a;
                    if (a > 0 || current.isEmpty())
                        endPiece();
                    if (current.isEmpty())
                        current.append(start);
                    // Ending exactly at q lets the next segment's first point match this one's
                    // last.
                    current.append(b >= 1 ? q : p + (q - p) * b);
                    if (b < 1)
                        endPiece();
                };
                for (const Interval& c : covered) {
                    removed = true;
                    if (c.from > from)
                        show(from, c.from);
                    from = std::max(from, c.to);
                }
                if (from < 1)
                    show(from, 1);
                else
                    endPiece();
            }
            endPiece();
        }
        // The occluders hold their own copies of the edges, so cutting this outline does not
        // change what it hides of earlier ones.
        outlines[i].polylines = std::move(visible);
    }
    return removed;
}
