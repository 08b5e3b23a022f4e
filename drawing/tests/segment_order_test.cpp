/*
 * Tests the ordering of segments and the insertion of pen-up moves. Each OrderSegments test runs
 * under both the plain and the indexed walk, checking the nearest-end rules with their rounding,
 * ignored segments, the members kept by the reordered copies, and failure when a pass finds
 * nothing. AddPenUpMoves checks which gaps get a move and that ignored segments are dropped. The
 * last test builds random and tie-heavy drawings from a fixed seed and requires both walks to
 * agree on result, order, reversals and the old list's state.
 */
#include "drawing_test_support.h"
#include "segment_order.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Ends are compared exactly, so any change of order or reversal shows as a difference; pen-up
// lines print with an "up " prefix.
struct Ends {
    double x1, y1, x2, y2;
    bool drawing = true;
};

bool operator==(const Ends& a, const Ends& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.drawing == b.drawing;
}

std::ostream& operator<<(std::ostream& os, const Ends& e) {
    return os << (e.drawing ? "" : "up ") << '(' << e.x1 << ',' << e.y1 << ")-(" << e.x2 << ','
              << e.y2 << ')';
}

std::vector<Ends> endsOf(const LineList& lines) {
    std::vector<Ends> ends;
    for (const LineRef& l : lines)
        ends.push_back({l->x1, l->y1, l->x2, l->y2, l->drawing});
    return ends;
}

// Deep copies let two walks run on separate objects, so neither sees the other's reversals.
LineList copies(const LineList& lines) {
    LineList c;
    for (const LineRef& l : lines)
        c.push_back(std::make_shared<LineClass>(*l));
    return c;
}

class OrderSegments : public ::testing::TestWithParam<OrderingWalk> {
protected:
    // Takes the list by value and requires the walk to report success before reading the ends.
    std::vector<Ends> order(LineList lines) {
        EXPECT_TRUE(orderSegments(lines, GetParam()));
        return endsOf(lines);
    }
};

INSTANTIATE_TEST_SUITE_P(Walks, OrderSegments,
                         ::testing::Values(OrderingWalk::Plain, OrderingWalk::Indexed),
                         [](const auto& info) {
                             return info.param == OrderingWalk::Plain ? "Plain" : "Indexed";
                         });

} // namespace

TEST_P(OrderSegments, FollowsTheNearestEndWithItsRoundingRules) {
    // From the origin, (10,10)-(1,0) has its start at 14.1 and its end at 1, so it is reversed.
    // With equal distances both starts lie 5 away and the first wins; then, from (40,30), the
    // second's (30,40) at 14.1 beats (3,4) at 45.2, so it is reversed.
    const struct {
        const char* rule;
        LineList input;
        std::vector<Ends> ordered;
    } cases[] = {
        {"empty", {}, {}},
        {"an end nearer than the start reverses the segment",
         {segment(10, 10, 1, 0)},
         {{1, 0, 10, 10}}},
        {"the end is tested against the start's rounded distance (2.6 sets 3, 2.9 beats it)",
         {segment(2.6, 0, 0, 2.9)},
         {{0, 2.9, 2.6, 0}}},
        {"a later segment must beat the whole number held (5.3 sets 5; 5.1 does not win)",
         {segment(5.3, 0, 50, 0), segment(0, 5.1, 0, 50)},
         {{5.3, 0, 50, 0}, {0, 5.1, 0, 50}}},
        {"4.9 beats the 5 set by 5.3",
         {segment(5.3, 0, 50, 0), segment(0, 4.9, 0, 50)},
         {{0, 4.9, 0, 50}, {5.3, 0, 50, 0}}},
        {"once the best is 0, not even a segment at distance 0 wins",
         {segment(0.4, 0, 10, 0), segment(0, 0, 0, 10)},
         {{0.4, 0, 10, 0}, {0, 0, 0, 10}}},
        {"at equal distances the first in the list wins",
         {segment(4, 3, 40, 30), segment(3, 4, 30, 40)},
         {{4, 3, 40, 30}, {30, 40, 3, 4}}},
        {"a reversal made in a pass that another segment wins stays for the later passes",
         {segment(10, 2.9, 7.4, 0), segment(1, 0, 10, 0)},
         {{1, 0, 10, 0}, {10, 2.9, 7.4, 0}}},
    };
    // In the last case the first pass flips the first segment, whose end at 7.4 beats its start's
    // 10.41 rounded to 10, and then (1,0) wins at 1. From (10,0) the flipped start lies 2.6 away,
    // rounded to 3, and its end at 2.9 beats that, so it flips back; had the first flip been
    // undone, it would end as (7.4,0)-(10,2.9).
    for (const auto& c : cases)
        EXPECT_EQ(order(c.input), c.ordered) << c.rule;
}

TEST_P(OrderSegments, IgnoredSegmentsAreOrderedButDoNotMoveTheRobot) {
    // The ignored segment at distance 1 is taken first but leaves the robot at the origin, so
    // (5,0) at 5 then beats (20,0) at 20.
    LineList lines{segment(20, 0, 30, 0), segment(1, 0, 1.2, 0), segment(5, 0, 10, 0)};
    lines[1]->ignored = true;
    const LineList old = lines;
    ASSERT_TRUE(orderSegments(lines, GetParam()));
    // From the origin the ignored one is nearest; the robot then still stands at the origin.
    EXPECT_EQ(endsOf(lines), std::vector<Ends>({{1, 0, 1.2, 0}, {5, 0, 10, 0}, {20, 0, 30, 0}}));
    EXPECT_TRUE(lines[0]->ignored);
    // Every new and old line is marked mapped, and no new line is any of the old objects.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i]->mapped);
        EXPECT_TRUE(old[i]->mapped);
        EXPECT_NE(lines[i], old[0]);
        EXPECT_NE(lines[i], old[1]);
        EXPECT_NE(lines[i], old[2]);
    }
}

// Curve members and pen state carry into the copy, while x1Real, length and the card list start
// over.
TEST_P(OrderSegments, CopiesCarryThePlannedMembersOnly) {
    auto line = segment(1, 2, 3, 4);
    line->x1Curve = 5;
    line->y1Curve = 6;
    line->x2Curve = 7;
    line->y2Curve = 8;
    line->x1Real = 9;
    line->length = 10;
    line->move_Card_List.append(std::make_shared<CardClass>());
    LineList lines{line};
    ASSERT_TRUE(orderSegments(lines, GetParam()));
    const LineClass& copy = *lines[0];
    EXPECT_EQ(std::vector<double>({copy.x1Curve, copy.y1Curve, copy.x2Curve, copy.y2Curve}),
              std::vector<double>({5, 6, 7, 8}));
    EXPECT_TRUE(copy.drawing);
    EXPECT_TRUE(copy.mapped);
    EXPECT_EQ(copy.x1Real, 0);
    EXPECT_EQ(copy.length, 0);
    EXPECT_TRUE(copy.move_Card_List.isEmpty());
}

TEST_P(OrderSegments, APassThatFindsNothingEndsTheWalk) {
    // After (1,0)-(2,0) the remaining segment starts 1,000,000 from (2,0), so the pass finds
    // nothing, the walk returns false and the list keeps its old objects.
    LineList lines{segment(1, 0, 2, 0), segment(1000002, 0, 1000003, 0)};
    const LineList old = lines;
    EXPECT_FALSE(orderSegments(lines, GetParam()));
    EXPECT_EQ(lines, old);
}

// Gaps are measured from the previous kept segment's end, with the origin before the first, and
// only gaps above 0.5 get a move. The ignored segment is dropped, so the move goes straight from
// (9,0) to (21,0).
TEST(AddPenUpMoves, BridgesGapsOfMoreThanHalfACentimetre) {
    LineList lines{segment(0.3, 0.4, 5, 0), // 0.5 from the origin: no move
                   segment(5.5, 0, 8, 0),   // 0.5 gap: no move
                   segment(8.51, 0, 9, 0),  // 0.51 gap: a move
                   segment(20, 0, 21, 0), segment(21, 0, 22, 0)};
    lines[3]->ignored = true;
    const LineList kept{lines[0], lines[1], lines[2], lines[4]};
    addPenUpMoves(lines);
    EXPECT_EQ(endsOf(lines), std::vector<Ends>({{0.3, 0.4, 5, 0},
                                                {5.5, 0, 8, 0},
                                                {8, 0, 8.51, 0, false},
                                                {8.51, 0, 9, 0},
                                                {9, 0, 21, 0, false},
                                                {21, 0, 22, 0}}));
    // Kept segments stay the same objects; each move is a new line that is not mapped, not ignored
    // and pen up, with its curve members at zero.
    EXPECT_EQ(lines[0], kept[0]);
    EXPECT_EQ(lines[3], kept[2]);
    EXPECT_EQ(lines[5], kept[3]);
    const LineClass& move = *lines[2];
    EXPECT_FALSE(move.mapped || move.ignored || move.drawing);
    EXPECT_EQ(move.x1Curve, 0);

    // orderSegments reverses this segment to start at (1,0), 1 from the origin, so a move from
    // (0,0) comes first.
    LineList first{segment(10, 10, 1, 0)};
    ASSERT_TRUE(orderSegments(first));
    addPenUpMoves(first);
    EXPECT_EQ(endsOf(first), std::vector<Ends>({{0, 0, 1, 0, false}, {1, 0, 10, 10}}));

    LineList none;
    addPenUpMoves(none);
    EXPECT_TRUE(none.empty());
}

// The indexed walk must give the plain walk's result on any input: the same order, the same
// reversals (of winners and of segments that only beat the best of their moment), and the same
// state of the old list.
TEST(OrderingWalks, GiveTheSameResultOnRandomAndAdversarialDrawings) {
    // The fixed seed makes every run build the same drawings, so a failure can be repeated.
    QRandomGenerator random(777);
    const auto uniform = [&](double low, double high) {
        return low + (high - low) * random.generateDouble();
    };
    // Returns a multiple of step from 0 to cells·step, so endpoints repeat and distances tie.
    const auto grid = [&](int cells, double step) {
        return step * random.bounded(cells + 1);
    };
    using Maker = std::function<LineRef(int)>;
    const struct {
        const char* kind;
        int count;
        Maker make;
    } kinds[] = {
        {"uniform", 400,
         [&](int) {
             return segment(uniform(0, 30), uniform(0, 30), uniform(0, 30), uniform(0, 30));
         }},
        {"short strokes", 600,
         [&](int) {
             const double x = uniform(0, 30), y = uniform(0, 30);
             return segment(x, y, x + uniform(-1, 1), y + uniform(-1, 1));
         }},
        {"whole-number grid (ties, duplicates)", 400,
         [&](int) {
             return segment(grid(6, 1), grid(6, 1), grid(6, 1), grid(6, 1));
         }},
        {"half-unit grid (distances on halves)", 400,
         [&](int) {
             return segment(grid(8, 0.5), grid(8, 0.5), grid(8, 0.5), grid(8, 0.5));
         }},
        {"rings of equal distances", 300,
         [&](int) {
             // Every point lies 5 from the centre (cx, cy), so many distances are equal.
             static const double ring[][2] = {{3, 4}, {4, 3}, {5, 0}, {0, 5}, {-3, 4}, {4, -3}};
             const auto* a = ring[random.bounded(6)];
             const auto* b = ring[random.bounded(6)];
             const double cx = grid(3, 5), cy = grid(3, 5);
             return segment(cx + a[0], cy + a[1], cx + b[0], cy + b[1]);
         }},
        {"polylines", 500,
         [&](int i) {
             // Static, so each segment starts where the previous one ended, across calls and
             // rounds, with a fresh random start every 25 segments.
             static double x = 0, y = 0;
             if (i % 25 == 0) {
                 x = uniform(0, 30);
                 y = uniform(0, 30);
             }
             const double x0 = x, y0 = y;
             x += uniform(-2, 2);
             y += uniform(-2, 2);
             return segment(x0, y0, x, y);
         }},
        {"one segment many times", 200,
         [&](int) {
             return segment(3, 4, 6, 8);
         }},
        {"some out of reach", 300,
         [&](int) {
             // About one segment in ten sits near x = 999999.5, so a walk may fail, and both walks
             // must then return the same.
             const double far = random.bounded(10) == 0 ? 999999.5 : 0;
             return segment(far + grid(4, 1), grid(4, 1), far + grid(4, 1), grid(4, 1));
         }},
    };
    for (const auto& kind : kinds) {
        for (int round = 0; round < 6; ++round) {
            LineList lines;
            for (int i = 0; i < kind.count; ++i) {
                lines.push_back(kind.make(i));
                // About a quarter of the segments are marked ignored.
                lines.back()->ignored = random.bounded(100) < 25;
            }
            LineList plain = copies(lines);
            LineList indexed = copies(lines);
            // These keep the pre-walk lists, so comparing their ends afterwards checks the
            // reversals each walk leaves on the old segments.
            const LineList plainOld = plain;
            const LineList indexedOld = indexed;
            ASSERT_EQ(orderSegments(plain, OrderingWalk::Plain),
                      orderSegments(indexed, OrderingWalk::Indexed))
                << kind.kind;
            ASSERT_EQ(endsOf(plain), endsOf(indexed)) << kind.kind << " round " << round;
            ASSERT_EQ(endsOf(plainOld), endsOf(indexedOld)) << kind.kind << " round " << round;
            for (size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(plain[i]->ignored, indexed[i]->ignored) << kind.kind;
        }
    }
}
