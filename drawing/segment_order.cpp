#include "segment_order.h"

#include "numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double farthest = 1000000; // best distance at the start of every pass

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
    double best = farthest; // a whole number
    int position = -1;      // 0-based; -1 while nothing is found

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

// The end points of the unvisited segments in a 2-d tree. Each node also knows the smallest
// and largest list position among the unvisited segments below it, so that searches can be
// limited to a range of positions.
class EndPointTree {
public:
    explicit EndPointTree(const LineList& lines) : nodesOf_(lines.size()), live_(lines.size(), 1) {
        nodes_.reserve(lines.size() * 2);
        for (size_t i = 0; i < lines.size(); ++i) {
            const LineClass& l = *lines[i];
            nodes_.push_back(Node{l.x1, l.y1, static_cast<int>(i)});
            nodes_.push_back(Node{l.x2, l.y2, static_cast<int>(i)});
        }
        root_ = build(0, static_cast<int>(nodes_.size()), -1);
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n)
            nodesOf_[nodes_[n].segment].push_back(n);
    }

    void remove(int segment) {
        live_[segment] = 0;
        for (int n : nodesOf_[segment]) {
            for (; n >= 0; n = nodes_[n].parent)
                refresh(nodes_[n]);
        }
    }

    // The unvisited segment before position limit with the nearest end point, the first one in
    // list order among equals: its distance and position.
    std::optional<std::pair<double, int>> nearestBefore(double px, double py, int limit) const {
        Search s{px, py, limit};
        if (root_ >= 0)
            nearestIn(root_, s);
        if (s.position == INT_MAX)
            return std::nullopt;
        return std::make_pair(s.best, s.position);
    }

    // Adds the unvisited segments at positions strictly between low and high with an end point
    // nearer than bound (a segment may be added twice).
    void nearerThan(double px, double py, double bound, int low, int high,
                    std::vector<int>& out) const {
        if (root_ >= 0)
            nearerIn(root_, px, py, bound, low, high, out);
    }

private:
    struct Node {
        double x = 0;
        double y = 0;
        int segment = 0;
        int left = -1;
        int right = -1;
        int parent = -1;
        double minX = 0, minY = 0, maxX = 0, maxY = 0; // box of the points below
        int first = INT_MAX; // smallest and largest position of an unvisited segment below
        int last = -1;
    };

    struct Search {
        double px;
        double py;
        int limit;
        double best = HUGE_VAL;
        int position = INT_MAX;
    };

    int build(int low, int high, int parent) {
        if (low >= high)
            return -1;
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        for (int i = low; i < high; ++i) {
            minX = std::min(minX, nodes_[i].x);
            maxX = std::max(maxX, nodes_[i].x);
            minY = std::min(minY, nodes_[i].y);
            maxY = std::max(maxY, nodes_[i].y);
        }
        const int mid = low + (high - low) / 2;
        const bool byX = maxX - minX >= maxY - minY;
        std::nth_element(
            nodes_.begin() + low, nodes_.begin() + mid, nodes_.begin() + high,
            [byX](const Node& a, const Node& b) { return byX ? a.x < b.x : a.y < b.y; });
        Node& n = nodes_[mid];
        n.parent = parent;
        n.minX = minX;
        n.minY = minY;
        n.maxX = maxX;
        n.maxY = maxY;
        n.left = build(low, mid, mid);
        n.right = build(mid + 1, high, mid);
        refresh(n);
        return mid;
    }

    void refresh(Node& n) {
        n.first = live_[n.segment] ? n.segment : INT_MAX;
        n.last = live_[n.segment] ? n.segment : -1;
        for (int c : {n.left, n.right}) {
            if (c >= 0) {
                n.first = std::min(n.first, nodes_[c].first);
                n.last = std::max(n.last, nodes_[c].last);
            }
        }
    }

    // No point of the box is nearer than this. Rounding is monotonic, so the bound holds for
    // the distances computed to the points themselves.
    static double boxDistance(const Node& n, double px, double py) {
        const double dx = px < n.minX ? n.minX - px : (px > n.maxX ? px - n.maxX : 0.0);
        const double dy = py < n.minY ? n.minY - py : (py > n.maxY ? py - n.maxY : 0.0);
        return std::sqrt(dx * dx + dy * dy);
    }

    void nearestIn(int index, Search& s) const {
        const Node& n = nodes_[index];
        if (n.first >= s.limit)
            return;
        const double bound = boxDistance(n, s.px, s.py);
        if (bound > s.best || (bound == s.best && n.first >= s.position))
            return;
        if (live_[n.segment] && n.segment < s.limit) {
            const double d = distance(s.px, s.py, n.x, n.y);
            if (d < s.best || (d == s.best && n.segment < s.position)) {
                s.best = d;
                s.position = n.segment;
            }
        }
        int near = n.left;
        int far = n.right;
        if (near >= 0 && far >= 0 &&
            boxDistance(nodes_[far], s.px, s.py) < boxDistance(nodes_[near], s.px, s.py))
            std::swap(near, far);
        if (near >= 0)
            nearestIn(near, s);
        if (far >= 0)
            nearestIn(far, s);
    }

    void nearerIn(int index, double px, double py, double bound, int low, int high,
                  std::vector<int>& out) const {
        const Node& n = nodes_[index];
        if (n.first >= high || n.last <= low || !(boxDistance(n, px, py) < bound))
            return;
        if (live_[n.segment] && n.segment > low && n.segment < high &&
            distance(px, py, n.x, n.y) < bound)
            out.push_back(n.segment);
        if (n.left >= 0)
            nearerIn(n.left, px, py, bound, low, high, out);
        if (n.right >= 0)
            nearerIn(n.right, px, py, bound, low, high, out);
    }

    std::vector<Node> nodes_;
    std::vector<std::vector<int>> nodesOf_;
    std::vector<char> live_;
    int root_ = -1;
};

// The segments that can succeed in a pass from (px, py), in list order.
//
// A segment succeeds (lowers the best distance, becomes the pass's position, and may be
// reversed) exactly when the nearer of its end points beats the best distance at its turn. That
// best distance is the rounded distance of the nearest end point among the unvisited segments
// before it (or 1,000,000 when there is none): after the nearest segment k of a range the best
// holds nearest(its distance), and no earlier segment can hold it higher. So the range up to
// limit is settled by its nearest segment k: the segments between k and limit can succeed only
// when nearer than nearest(D), k itself perhaps, and those before k form the next range. The
// ranges end where nothing is left or nothing is nearer than 1,000,000.
std::vector<int> contenders(const EndPointTree& tree, double px, double py, int count) {
    std::vector<int> found;
    int limit = count;
    while (const auto nearestOne = tree.nearestBefore(px, py, limit)) {
        const auto [d, k] = *nearestOne;
        if (!(d < farthest))
            break;
        tree.nearerThan(px, py, std::min(farthest, nearest(d)), k, limit, found);
        found.push_back(k);
        limit = k;
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace

bool orderSegments(LineList& lineList, OrderingWalk walk) {
    const int count = static_cast<int>(lineList.size());
    std::optional<EndPointTree> tree;
    if (walk == OrderingWalk::Indexed)
        tree.emplace(lineList);

    LineList ordered;
    ordered.reserve(lineList.size());
    double px = 0;
    double py = 0;
    while (static_cast<int>(ordered.size()) < count) {
        Pass pass{px, py};
        if (tree) {
            for (int at : contenders(*tree, px, py, count))
                pass.test(*lineList[at], at);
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
