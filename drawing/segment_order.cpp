#include "segment_order.h"

#include "conversion_control.h"
#include "drawing_limits.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Both walks measure with this one function, so that they compare the same doubles.
double distance(double px, double py, double x, double y) {
    const double dx = x - px;
    const double dy = y - py;
    return std::sqrt(dx * dx + dy * dy);
}

void reverse(LineClass& line) {
    std::swap(line.x1, line.x2);
    std::swap(line.y1, line.y2);
}

// The running state of one pass.
struct Pass {
    double px = 0;
    double py = 0;
    double best = farAway; // at the start of every pass; a whole number
    int position = -1;     // 0-based; -1 while nothing is found

    // Tests one unvisited segment: its start, then its end against the best as it then is.
    void test(LineClass& line, int at) {
        const double d1 = distance(px, py, line.x1, line.y1);
        if (d1 < best) {
            best = nearest(d1);
            position = at;
        }
        const double d2 = distance(px, py, line.x2, line.y2);
        if (d2 < best) {
            best = nearest(d2);
            reverse(line);
            position = at;
        }
    }
};

LineRef copyOf(const LineClass& line) {
    auto copy = std::make_shared<LineClass>();
    copy->x1 = line.x1;
    copy->y1 = line.y1;
    copy->x2 = line.x2;
    copy->y2 = line.y2;
    copy->x1Curve = line.x1Curve;
    copy->y1Curve = line.y1Curve;
    copy->x2Curve = line.x2Curve;
    copy->y2Curve = line.y2Curve;
    copy->drawing = line.drawing;
    copy->ignored = line.ignored;
    copy->mapped = line.mapped;
    return copy;
}

// The unvisited segments in list order, as a binary tree of boxes: each node holds the box of
// the end points of the unvisited segments in its range of positions. Drawings list their
// segments path by path, so neighbours in the list lie near each other and the boxes stay small.
//
// A pass walks the tree in list order and skips every part whose box lies no nearer than the
// best distance of that moment. A skipped segment could not have beaten that best with either
// end (nor a lower best later in the pass), so the plain walk's test would have left it alone:
// the segments tested, in the same order and against the same best distances, are all those
// that can change anything, and the outcome (position, reversals, best) is the same.
class SegmentTree {
public:
    explicit SegmentTree(const LineList& lines) : count_(static_cast<int>(lines.size())) {
        while (leaves_ < count_)
            leaves_ *= 2;
        boxes_.assign(2 * static_cast<size_t>(leaves_), Box{});
        for (int i = 0; i < count_; ++i) {
            const LineClass& l = *lines[i];
            Box& b = boxes_[leaves_ + i];
            b.minX = std::min(l.x1, l.x2);
            b.maxX = std::max(l.x1, l.x2);
            b.minY = std::min(l.y1, l.y2);
            b.maxY = std::max(l.y1, l.y2);
        }
        for (int v = leaves_ - 1; v >= 1; --v)
            join(v);
    }

    void remove(int segment) {
        int v = leaves_ + segment;
        boxes_[v] = Box{};
        for (v /= 2; v >= 1; v /= 2)
            join(v);
    }

    // Tests, in list order, every unvisited segment that can beat the pass's best distance.
    void runPass(Pass& pass, const LineList& lines) const { visit(1, 0, leaves_, pass, lines); }

private:
    struct Box {
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    };

    void join(int v) {
        const Box& a = boxes_[2 * v];
        const Box& b = boxes_[2 * v + 1];
        boxes_[v] = Box{std::min(a.minX, b.minX), std::min(a.minY, b.minY),
                        std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
    }

    // No point of the box is nearer than this (an empty box is infinitely far). Rounding is
    // monotonic, so the bound holds for the distances computed to the points themselves.
    static double boxDistance(const Box& b, double px, double py) {
        const double dx = px < b.minX ? b.minX - px : (px > b.maxX ? px - b.maxX : 0.0);
        const double dy = py < b.minY ? b.minY - py : (py > b.maxY ? py - b.maxY : 0.0);
        return std::sqrt(dx * dx + dy * dy);
    }

    void visit(int v, int low, int high, Pass& pass, const LineList& lines) const {
        if (low >= count_ || !(boxDistance(boxes_[v], pass.px, pass.py) < pass.best))
            return;
        if (high - low == 1) {
            if (!lines[low]->mapped)
                pass.test(*lines[low], low);
            return;
        }
        const int mid = low + (high - low) / 2;
        visit(2 * v, low, mid, pass, lines);
        visit(2 * v + 1, mid, high, pass, lines);
    }

    int count_;
    int leaves_ = 1;
    std::vector<Box> boxes_;
};

} // namespace

bool orderSegments(LineList& lineList, OrderingWalk walk) {
    conversionStep(ConversionControl::Step::Ordering);
    const int count = static_cast<int>(lineList.size());
    std::optional<SegmentTree> tree;
    if (walk == OrderingWalk::Indexed)
        tree.emplace(lineList);

    LineList ordered;
    ordered.reserve(lineList.size());
    double px = 0;
    double py = 0;
    while (static_cast<int>(ordered.size()) < count) {
        conversionProgress(static_cast<qint64>(ordered.size()), count);
        Pass pass{px, py};
        if (tree) {
            tree->runPass(pass, lineList);
        } else {
            for (int at = 0; at < count; ++at) {
                if (!lineList[at]->mapped)
                    pass.test(*lineList[at], at);
            }
        }
        if (pass.position < 0)
            return false;
        LineClass& taken = *lineList[pass.position];
        taken.mapped = true;
        if (tree)
            tree->remove(pass.position);
        if (!taken.ignored) {
            px = taken.x2;
            py = taken.y2;
        }
        ordered.push_back(copyOf(taken));
    }
    lineList = std::move(ordered);
    return true;
}

void addPenUpMoves(LineList& lineList) {
    LineList result;
    result.reserve(lineList.size());
    double px = 0;
    double py = 0;
    for (const LineRef& line : lineList) {
        if (line->ignored)
            continue;
        if (nearest(distance(px, py, line->x1, line->y1)) != 0 &&
            (px != line->x1 || py != line->y1)) {
            auto move = std::make_shared<LineClass>();
            move->x1 = px;
            move->y1 = py;
            move->x2 = line->x1;
            move->y2 = line->y1;
            result.push_back(move);
        }
        result.push_back(line);
        px = line->x2;
        py = line->y2;
    }
    lineList = std::move(result);
}
