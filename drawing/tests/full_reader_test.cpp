#include "drawing_test_support.h"
#include "outline_tracing.h"
#include "path_data.h"
#include "process.h"
#include "sax_reader.h"
#include "svg_document.h"
#include "svg_outlines.h"

#include <QLineF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The subpaths a file's outlines make, in file units (y downwards), curves flattened finely.
struct Outlines {
    // Set only when reading fails; subpaths and skipped then stay empty.
    QString error;
    QList<QPolygonF> subpaths;
    std::vector<SkippedContent> skipped;
};

// The SvgFiles folder lives only for this call, so the written file goes away once the outlines
// are returned.
Outlines outlinesOf(const QByteArray& svg) {
    SvgFiles files;
    const Result<SvgDrawing> read = readFullSvg(files.write("drawing.svg", svg));
    Outlines o;
    if (!read) {
        o.error = read.error();
        return o;
    }
    const SvgDrawing& drawing = *read;
    o.skipped = drawing.skipped;
    // 1,000 units to the file unit: curves within a thousandth of a unit.
    const QTransform fine = QTransform::fromScale(1000, 1000);
    for (const SvgOutline& outline : drawing.outlines) {
        // Each outline's own transform is applied before the scale and the inverse of fine removes
        // only the scale, so points come back in file units, placed where the file puts them.
        for (const QPolygonF& p : outline.path.toSubpathPolygons(outline.transform * fine))
            o.subpaths.append(fine.inverted().map(p));
    }
    return o;
}

QByteArray svg(const QByteArray& body, const QByteArray& root = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           root + ">\n" + body + "\n</svg>\n";
}

QByteArray path(const QByteArray& d) {
    return svg("<path d=\"" + d + "\"/>");
}

// Plain distance between the two points, checked against a millionth of a unit unless told
// otherwise.
bool near(QPointF a, QPointF b, double within = 1e-6) {
    return QLineF(a, b).length() <= within;
}

// The point of the subpath farthest from the line through its ends.
QPointF farthestFromChord(const QPolygonF& p) {
    const QLineF chord(p.first(), p.last());
    QPointF best = p.first();
    // Starting below zero makes the first point the candidate even if every point lies on the
    // chord; the strict comparison keeps the earliest of equally far points.
    double bestDistance = -1;
    for (const QPointF& q : p) {
        // The cross product of the chord with the vector to q, divided by the chord's length, is
        // q's distance from the line through the ends.
        const double d =
            std::abs((chord.dx() * (q.y() - chord.y1()) - chord.dy() * (q.x() - chord.x1())) /
                     chord.length());
        if (d > bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

// Text for failure messages: each subpath in brackets, each point with std::to_string's six
// decimals.
std::string text(const QList<QPolygonF>& subpaths) {
    std::string s;
    for (const QPolygonF& p : subpaths) {
        s += '[';
        for (const QPointF& q : p)
            s += '(' + std::to_string(q.x()) + ',' + std::to_string(q.y()) + ')';
        s += ']';
    }
    return s;
}

} // namespace

// A number ends where the next cannot continue it: in "74.006.02" the second dot starts .02, and
// in "011" each arc flag is one digit. Coordinates after a move without a new letter repeat as
// lines, L after M and l after m.
TEST(PathData, ReadsEveryCommandInTheCompactSyntax) {
    const struct {
        const char* data;
        const char* commands; // letter and numbers of each command, separated by "|"
    } cases[] = {
        {"M 10,20 L 30,40", "M 10 20|L 30 40"},
        {"M74.006.02l1-2", "M 74.006 0.02|l 1 -2"},
        {"m1e-3,2E2-.5.5", "m 0.001 200|l -0.5 0.5"},
        // Too small for a double: 0, as the strict reader reads it.
        {"M1e-400 -4e-999", "M 0 0"},
        {"M0 0 10 0 10,10", "M 0 0|L 10 0|L 10 10"},
        {"M0 0h5v5H0V0z", "M 0 0|h 5|v 5|H 0|V 0|z"},
        {"M0,0C1,2,3,4,5,6S7,8,9,10", "M 0 0|C 1 2 3 4 5 6|S 7 8 9 10"},
        {"M0 0q1 2 3 4t5 6", "M 0 0|q 1 2 3 4|t 5 6"},
        {"M0 0a25,25 -30 0,1 50,-25", "M 0 0|a 25 25 -30 0 1 50 -25"},
        {"M0 0a1 1 0 011 1", "M 0 0|a 1 1 0 0 1 1 1"},
        {"  M 1 1 Z m 2 2 z  ", "M 1 1|Z|m 2 2|z"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const QString data = QString::fromLatin1(c.data);
        PathDataReader reader(data);
        QStringList commands;
        // next() yields commands until the data ends or fails; the error is checked afterwards, so
        // a case that stopped halfway fails on it.
        while (const auto command = reader.next()) {
            QString s(QChar(command->letter));
            for (int i = 0; i < command->count; ++i)
                s += u' ' + formatSvgNumber(command->args[static_cast<size_t>(i)]);
            commands.append(s);
        }
        EXPECT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
        EXPECT_EQ(commands.join(u'|'), QString::fromLatin1(c.commands));
    }
}

// Each message quotes the data from the command that failed onwards. 1e999 overflows and is
// refused as a missing number, unlike 1e-400 above, which reads as 0.
TEST(PathData, SaysWhatIsWrong) {
    const struct {
        const char* data;
        const char* error;
    } cases[] = {
        {"L 1 1", "it must start with a move (\"M\" or \"m\"), not \"L\" (at \"L 1 1\")"},
        {"10 10", "it must start with a move (\"M\" or \"m\") (at \"10 10\")"},
        {"M 0,0 L 1", "\"L\" needs 2 numbers (at \"L 1\")"},
        {"M 0,0 X 3 4", "\"X\" is not a path command (at \"X 3 4\")"},
        {"M 0 0 A 1 1 0 2 0 5 5", "the flags of an arc must be 0 or 1 (at \"A 1 1 0 2 0 5 5\")"},
        {"M 0 0 L 1,,2", "\"L\" needs 2 numbers (at \"L 1,,2\")"},
        {"M 0 0 Z 5", "a closing \"Z\" takes no number (at \"Z 5\")"},
        {"M 0 0 L 1e999 0", "\"L\" needs 2 numbers (at \"L 1e999 0\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const QString data = QString::fromLatin1(c.data);
        PathDataReader reader(data);
        // The reader is drained first, since its error is read once next() stops.
        while (reader.next()) {
        }
        EXPECT_EQ(reader.error(), QString::fromLatin1(c.error));
    }
}

// The through points are the curves' midpoints: the cubic 0,0 0,10 10,10 10,0 at t = 0.5 lies at
// 0.375 × 10 + 0.125 × 10 = 5 across and 0.375 × 10 + 0.375 × 10 = 7.5 down, and the quadratic 0,0
// 10,20 20,0 at 10,10. In "s 10 -10 10 0" with no cubic before, the first control point is the
// current point 10,0, which gives 15,−3.75.
TEST(FullReader, PathCommandsAbsoluteAndRelative) {
    const struct {
        const char* d;
        std::vector<std::vector<QPointF>> ends; // first and last point of each subpath
        std::optional<QPointF> through;         // a point the first curve passes
    } cases[] = {
        {"M 10 20 L 30 40", {{{10, 20}, {30, 40}}}, {}},
        {"m 10 20 l 20 20", {{{10, 20}, {30, 40}}}, {}},
        {"M 10 20 H 30 V 40 h -10 v -10", {{{10, 20}, {20, 30}}}, {}},
        {"M 0 0 C 0 10 10 10 10 0", {{{0, 0}, {10, 0}}}, QPointF(5, 7.5)},
        {"m 0 0 c 0 10 10 10 10 0", {{{0, 0}, {10, 0}}}, QPointF(5, 7.5)},
        // The second curve's first control point mirrors the first curve's last: (10, -10).
        {"M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0", {{{0, 0}, {20, 0}}}, QPointF(5, 7.5)},
        {"M 10 0 s 10 -10 10 0", {{{10, 0}, {20, 0}}}, QPointF(15, -3.75)},
        {"M 0 0 Q 10 20 20 0", {{{0, 0}, {20, 0}}}, QPointF(10, 10)},
        {"M 0 0 q 10 20 20 0 t 20 0", {{{0, 0}, {40, 0}}}, QPointF(10, 10)},
        // A half circle around (10, 0), clockwise on the page: through (10, -10).
        {"M 0 0 A 10 10 0 0 1 20 0", {{{0, 0}, {20, 0}}}, QPointF(10, -10)},
        {"M 0 0 a 10 10 0 0 0 20 0", {{{0, 0}, {20, 0}}}, QPointF(10, 10)},
        // The large arc of a circle of radius 10 through (0, 0) and (10, 10): centre (0, 10).
        {"M 0 0 A 10 10 0 1 0 10 10", {{{0, 0}, {10, 10}}}, QPointF(-10, 10)},
        {"M 0 0 L 10 0 L 10 10 z m 5 5 l 1 0", {{{0, 0}, {0, 0}}, {{5, 5}, {6, 5}}}, {}},
        {"M 0 0 10 0 10 10", {{{0, 0}, {10, 10}}}, {}},
        {"m 1 1 10 0 0 10", {{{1, 1}, {11, 11}}}, {}},
        {"M74.006.02l1-2", {{{74.006, 0.02}, {75.006, -1.98}}}, {}},
    };
    // After z the current point returns to the subpath's start, so "m 5 5" in the closing case
    // starts at 5,5, not at 15,15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        const Outlines o = outlinesOf(path(c.d));
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        // The count must match before points are compared, since the loop indexes o.subpaths by
        // the expected list.
        ASSERT_EQ(o.subpaths.size(), qsizetype(c.ends.size())) << text(o.subpaths);
        for (size_t i = 0; i < c.ends.size(); ++i) {
            EXPECT_TRUE(near(o.subpaths[qsizetype(i)].first(), c.ends[i][0])) << text(o.subpaths);
            EXPECT_TRUE(near(o.subpaths[qsizetype(i)].last(), c.ends[i][1])) << text(o.subpaths);
        }
        // Either check is enough. For the large arc, whose centre 0,10 is 7.07 from its chord, the
        // farthest point is about 17.07 out at −7.07,17.07, not −10,10, so the search over every
        // point carries that case; for the S curve the two humps tie at 7.5 and the earlier one,
        // 5,7.5, is kept.
        if (c.through) {
            // The first curve: up to the first control point it was drawn from.
            EXPECT_TRUE(near(farthestFromChord(o.subpaths[0]), *c.through, 0.01) ||
                        std::any_of(o.subpaths[0].begin(), o.subpaths[0].end(),
                                    [&](QPointF p) { return near(p, *c.through, 0.01); }))
                << text(o.subpaths);
        }
    }
}

// Bounds are x, y, width, height, so the line from 1,2 to 3,4 has bounds 1, 2, 2, 2. A rectangle
// starts at its x, y corner and runs along the top first back to that corner; a polygon returns to
// its first point, while a polyline stays open even when filled. 1cm is 96 / 2.54 user units, and
// 1in and 72pt are both 96.
TEST(FullReader, ShapesBecomeTheirOutlines) {
    const struct {
        const char* element;
        QRectF bounds;
        std::vector<QPointF> points; // points of the outline, in order; empty: not checked
        bool closed;
    } cases[] = {
        {"<rect x='10' y='20' width='30' height='40'/>",
         {10, 20, 30, 40},
         {{10, 20}, {40, 20}, {40, 60}, {10, 60}, {10, 20}},
         true},
        {"<rect x='10' y='20' width='30' height='40' rx='5'/>", {10, 20, 30, 40}, {}, true},
        {"<circle cx='50' cy='50' r='10'/>", {40, 40, 20, 20}, {}, true},
        {"<ellipse cx='50' cy='50' rx='20' ry='10'/>", {30, 40, 40, 20}, {}, true},
        {"<line x1='1' y1='2' x2='3' y2='4'/>", {1, 2, 2, 2}, {{1, 2}, {3, 4}}, false},
        {"<polyline points='0,0 10,0 10,10'/>", {0, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}}, false},
        {"<polyline points='0,0 10,0 10,10' fill='red' stroke='blue'/>",
         {0, 0, 10, 10},
         {{0, 0}, {10, 0}, {10, 10}},
         false},
        {"<polygon points='0 0 10 0 10 10'/>",
         {0, 0, 10, 10},
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
         true},
        {"<rect x='1cm' y='0' width='1in' height='72pt'/>", {96 / 2.54, 0, 96, 96}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const Outlines o = outlinesOf(svg(c.element));
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        // Every shape, rounded or not, gives exactly one subpath.
        ASSERT_EQ(o.subpaths.size(), 1) << text(o.subpaths);
        const QPolygonF& p = o.subpaths[0];
        const QRectF b = p.boundingRect();
        EXPECT_NEAR(b.left(), c.bounds.left(), 1e-3);
        EXPECT_NEAR(b.top(), c.bounds.top(), 1e-3);
        EXPECT_NEAR(b.width(), c.bounds.width(), 1e-3);
        EXPECT_NEAR(b.height(), c.bounds.height(), 1e-3);
        // Closed means the first and last points coincide within a millionth.
        EXPECT_EQ(near(p.first(), p.last()), c.closed) << text(o.subpaths);
        if (!c.points.empty()) {
            ASSERT_EQ(p.size(), qsizetype(c.points.size())) << text(o.subpaths);
            for (size_t i = 0; i < c.points.size(); ++i)
                EXPECT_TRUE(near(p[qsizetype(i)], c.points[i])) << text(o.subpaths);
        }
    }
    // A rounded corner cuts the corner of the rectangle.
    const Outlines rounded = outlinesOf(svg("<rect width='30' height='40' rx='5'/>"));
    // With rx 5 the corner arc is centred at 5,5 with radius 5, so its nearest point to 0,0 is 5√2
    // − 5 ≈ 2.07 away; a sharp corner would put a point at distance 0.
    for (const QPointF& q : rounded.subpaths[0])
        EXPECT_GT(QLineF(q, QPointF(0, 0)).length(), 1);
}

// In the nested case the outer translate(10,0) comes last: scale(2) makes 0..5 into 0..10, then
// 10..20; rotate(90) takes 5,0 to 0,5, then 10,5; rotate(90 5 0) takes 0,0 to 5,−5, then 15,−5;
// skewX(45) takes 0,10 to 10,10, then 20,10; matrix(0 1 −1 0 3 4) maps x, y to 3 − y, x + 4, so
// 1,0 goes to 3,5, then 13,5.
TEST(FullReader, PlacesWhatItDrawsAsTheFileSays) {
    const struct {
        const char* what;
        QByteArray file;
        std::vector<QLineF> lines; // first and last point of each subpath
    } cases[] = {
        {"nested transforms",
         svg("<g transform='translate(10,0)'><g transform='scale(2)'>"
             "<line x1='0' y1='0' x2='5' y2='0'/></g>"
             "<line x1='0' y1='0' x2='5' y2='0' transform='rotate(90)'/>"
             "<line x1='0' y1='0' x2='5' y2='0' transform='rotate(90 5 0)'/>"
             "<line x1='0' y1='0' x2='0' y2='10' transform='skewX(45)'/>"
             "<line x1='0' y1='0' x2='1' y2='0' transform='matrix(0 1 -1 0 3 4)'/></g>"),
         {{10, 0, 20, 0}, {10, 0, 10, 5}, {15, -5, 15, 0}, {10, 0, 20, 10}, {13, 4, 13, 5}}},
        {"a root viewBox with an offset: the file's units are kept",
         svg("<line x1='100' y1='100' x2='150' y2='150'/>",
             "viewBox='100 100 50 50' width='10cm' height='10cm'"),
         {{100, 100, 150, 150}}},
        {"a nested viewport with an offset viewBox",
         svg("<svg x='10' y='10' width='20' height='20' viewBox='100 100 10 10'>"
             "<line x1='100' y1='100' x2='110' y2='110'/></svg>"
             "<line x1='0' y1='0' x2='1' y2='0'/>"),
         {{10, 10, 30, 30}, {0, 0, 1, 0}}},
        {"preserveAspectRatio",
         svg("<svg width='40' height='20' viewBox='0 0 10 10'><line x1='0' y1='0' x2='10' y2='10'/>"
             "</svg>"
             "<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='none'>"
             "<line x1='0' y1='0' x2='10' y2='10'/></svg>"
             "<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='xMinYMin slice'>"
             "<line x1='0' y1='0' x2='10' y2='10'/></svg>"),
         {{10, 0, 30, 20}, {0, 0, 40, 20}, {0, 0, 40, 40}}},
        {"a root viewBox stretched by preserveAspectRatio none",
         svg("<line x1='0' y1='0' x2='100' y2='100'/>",
             "width='200' height='100' viewBox='0 0 100 100' preserveAspectRatio='none'"),
         {{0, 0, 100, 50}}},
        {"use and defs",
         svg("<defs><path id='p' d='M 0 0 L 10 0'/></defs>"
             "<use href='#p' x='5' y='5'/>"
             "<use xlink:href='#p' transform='translate(0,20)' x='1'/>"),
         {{5, 5, 15, 5}, {1, 20, 11, 20}}},
        {"symbol",
         svg("<symbol id='s' viewBox='0 0 10 10'><line x1='0' y1='0' x2='10' y2='10'/></symbol>"
             "<use href='#s' x='100' y='0' width='20' height='20'/>"),
         {{100, 0, 120, 20}}},
        {"what is not shown",
         svg("<path d='M 0 1 L 10 1' display='none'/>"
             "<path d='M 0 2 L 10 2' visibility='hidden'/>"
             "<path d='M 0 3 L 10 3' style='fill:red; display : none'/>"
             "<g display='none'><path d='M 0 4 L 10 4'/></g>"
             "<g visibility='hidden'><path d='M 0 5 L 10 5'/>"
             "<path d='M 0 55 L 10 55' visibility='visible'/></g>"
             "<defs><path d='M 0 6 L 10 6'/></defs>"
             "<clipPath id='c'><path d='M 0 7 L 10 7'/></clipPath>"
             "<mask id='m'><path d='M 0 8 L 10 8'/></mask>"
             "<marker id='k'><path d='M 0 9 L 10 9'/></marker>"
             "<pattern id='t'><path d='M 0 10 L 10 10'/></pattern>"
             "<symbol id='y'><path d='M 0 11 L 10 11'/></symbol>"
             "<style>.gone { display: none }</style><path class='gone' d='M 0 12 L 10 12'/>"
             "<metadata><path d='M 0 13 L 10 13'/></metadata>"
             "<f:path xmlns:f='urn:other' d='M 0 14 L 10 14'/>"
             "<switch><path d='M 0 15 L 10 15'/><path d='M 0 16 L 10 16'/></switch>"
             "<path d='M 0 0 L 10 0' clip-path='url(#c)'/>"),
         {{0, 55, 10, 55}, {0, 15, 10, 15}, {0, 0, 10, 0}}},
    };
    // A viewBox of 10 shown in 20 scales by 2, so 100..110 at x 10 becomes 10..30; the default
    // alignment in 40 by 20 scales by the smaller ratio 2 and centres, 10 across; none scales by 4
    // and 2; xMinYMin slice scales by the larger ratio 4 from the corner. The root's viewBox and
    // size leave x in file units, and its stretch of 2 across and 1 down shows as y halved, 100 to
    // 50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outlines o = outlinesOf(c.file);
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        ASSERT_EQ(o.subpaths.size(), qsizetype(c.lines.size())) << text(o.subpaths);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // Every case draws straight lines only, so nothing is flattened and 1e-9 covers
            // floating-point slack alone. Of the hidden-content case only three subpaths survive,
            // in file order: the line made visible inside a hidden group, the first child of the
            // switch, and the clipped path at its full length.
            EXPECT_TRUE(near(o.subpaths[qsizetype(i)].first(), c.lines[i].p1(), 1e-9))
                << text(o.subpaths);
            EXPECT_TRUE(near(o.subpaths[qsizetype(i)].last(), c.lines[i].p2(), 1e-9))
                << text(o.subpaths);
        }
    }
}

// Worked arrow: a viewBox of 10 shown 4 × stroke width 2 = 8 wide scales by 0.8; refX 10, refY 5
// puts the tip on the vertex 0,100; orient auto turns the marker's x axis down the line, so the
// corner 0,0, relative −10,−5, becomes −8,−4, turned to 4,−8, and lands at 4,92.
TEST(FullReader, MarkersAreDrawnAtTheVerticesOfTheirPaths) {
    // An arrow head: a triangle of 10 by 10 in its viewBox, shown 4 stroke widths wide, its tip
    // at the vertex.
    const QByteArray arrow = "<marker id='a' viewBox='0 0 10 10' refX='10' refY='5' "
                             "markerWidth='4' markerHeight='4' orient='auto'>"
                             "<path d='M 0 0 L 10 5 L 0 10 Z'/></marker>";
    // A stroke of 5 units along the marker's x axis, from the vertex.
    const auto tick = [](const char* id, const char* more) {
        return QByteArray("<marker id='") + id + "' " + more +
               "><line x1='0' y1='0' x2='5' y2='0' stroke='black'/></marker>";
    };
    // h is each leg of a 5-unit tick at 45°: the mid marker at 10,0 bisects 0° coming in and 90°
    // going out, and the polygon's start and end bisect the closing side going up and the first
    // side going right, so −45° gives h, −h.
    const double h = 5 / std::sqrt(2.0);
    const struct {
        const char* what;
        QByteArray file;
        std::vector<QPolygonF> markers; // the subpaths after the shape's own
    } cases[] = {
        {"an arrow head at the end of a line going down, scaled by the stroke width",
         svg(arrow + "<line x1='0' y1='0' x2='0' y2='100' stroke='black' stroke-width='2' "
                     "marker-end='url(#a)'/>"),
         {QPolygonF(QList<QPointF>{{4, 92}, {0, 100}, {-4, 92}, {4, 92}})}},
        {"a mid marker on a polyline, along the bisector, in user units",
         svg(tick("m", "markerUnits='userSpaceOnUse' orient='auto'") +
             "<polyline points='0,0 10,0 10,10' fill='none' stroke='black' stroke-width='3' "
             "marker-mid='url(#m)'/>"),
         {QPolygonF(QList<QPointF>{{10, 0}, {10 + h, h}})}},
        {"markers from the style and from a group, at the stroke width they inherit",
         svg(tick("s", "orient='auto'") + tick("r", "orient='auto-start-reverse'") +
             "<g stroke-width='2' style='marker-start:url(#r)'>"
             "<path d='M 0 0 L 10 0' stroke='black' style='marker-end:url(#s)'/></g>"),
         {QPolygonF(QList<QPointF>{{0, 0}, {-10, 0}}),
          QPolygonF(QList<QPointF>{{10, 0}, {20, 0}})}},
        {"the marker shorthand on a closed polygon: at every vertex, the start and end "
         "halfway between the closing side and the first",
         svg(tick("t", "orient='auto' markerUnits='userSpaceOnUse'") +
             "<polygon points='0,0 10,0 10,10 0,10' fill='none' stroke='black' "
             "marker='url(#t)'/>"),
         {QPolygonF(QList<QPointF>{{0, 0}, {h, -h}}),
          QPolygonF(QList<QPointF>{{10, 0}, {10 + h, h}}),
          QPolygonF(QList<QPointF>{{10, 10}, {10 - h, 10 + h}}),
          QPolygonF(QList<QPointF>{{0, 10}, {-h, 10 - h}}),
          QPolygonF(QList<QPointF>{{0, 0}, {h, -h}})}},
        {"a fixed angle, placed by refX and refY through a use's copy",
         svg(tick("f", "orient='90' refX='1' markerUnits='userSpaceOnUse'") +
             "<defs><path id='p' d='M 0 0 L 10 0' stroke='black' marker-start='url(#f)'/></defs>"
             "<use href='#p' x='100'/>"),
         {QPolygonF(QList<QPointF>{{100, -1}, {100, 4}})}},
    };
    // auto-start-reverse turns the start tick back to 180°, and the inherited stroke width 2
    // doubles both ticks to 10; orient 90 with refX 1 puts the marker's point 1,0 on 100,0 and
    // turns its x axis down, so that tick runs from 100,−1 to 100,4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outlines o = outlinesOf(c.file);
        ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        // The shape's own outline comes first, then one subpath per placed marker in path order;
        // the polygon gets five, the last back at its start.
        ASSERT_EQ(o.subpaths.size(), qsizetype(c.markers.size() + 1)) << text(o.subpaths);
        for (size_t i = 0; i < c.markers.size(); ++i) {
            const QPolygonF& got = o.subpaths[qsizetype(i + 1)];
            ASSERT_EQ(got.size(), c.markers[i].size()) << text(o.subpaths);
            for (qsizetype k = 0; k < got.size(); ++k)
                EXPECT_TRUE(near(got[k], c.markers[i][k], 1e-6)) << text(o.subpaths);
        }
        EXPECT_TRUE(o.skipped.empty());
    }

    // A marker that names nothing is said, once for its shape; one inside its own content is
    // refused as the copies of a use that draws itself are.
    const Outlines missing = outlinesOf(svg("<path d='M 0 0 L 10 0 L 20 0' stroke='black'\n"
                                            "marker='url(#nothing)'/>"));
    ASSERT_EQ(missing.skipped.size(), size_t{1});
    EXPECT_EQ(missing.skipped[0].name(), QStringLiteral("marqueur"));
    EXPECT_EQ(missing.skipped[0].lines, std::vector<qint64>{2});
    const Outlines loop = outlinesOf(svg("<marker id='l'><path d='M 0 0 L 1 1' stroke='black' "
                                         "marker-end='url(#l)'/></marker>"
                                         "<path d='M 0 0 L 10 0' marker-end='url(#l)'/>"));
    // A marker that places itself fails the whole reading, and the message names the marker's
    // line.
    EXPECT_EQ(loop.error, QStringLiteral("the <marker> at line 2 draws itself again and again"));
    // The same marker that no drawn shape places is only a definition: nothing of it is drawn,
    // and its loop is never followed.
    const Outlines unplaced = outlinesOf(svg("<marker id='u'><path d='M 0 0 L 1 1' stroke='black' "
                                             "marker-end='url(#u)'/></marker>"
                                             "<path d='M 0 0 L 10 0' stroke='black'/>"));
    ASSERT_TRUE(unplaced.error.isEmpty()) << unplaced.error.toStdString();
    EXPECT_EQ(unplaced.subpaths.size(), 1);
}

TEST(FullReader, TextAndPicturesAreLeftOutAndNamed) {
    const Outlines o = outlinesOf(svg("<text x='0' y='0'>A<tspan>B</tspan></text>\n"
                                      "<g display='none'><text>hidden</text></g>\n"
                                      "<image href='a.png' width='5' height='5'/>\n"
                                      "<path d='M 0 0 L 10 0'/>\n"
                                      "<text>C</text>"));
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    EXPECT_EQ(o.subpaths.size(), 1);
    ASSERT_EQ(o.skipped.size(), 2u);
    EXPECT_EQ(o.skipped[0].kind, "texte");
    EXPECT_EQ(o.skipped[0].lines, std::vector<qint64>({2, 6}));
    EXPECT_EQ(o.skipped[1].kind, "image");
    EXPECT_EQ(o.skipped[1].lines, std::vector<qint64>({4}));
    EXPECT_EQ(fullReadingNotes(SvgDrawing{{}, o.skipped, {}}),
              QStringList({QString::fromUtf8("Lu par le lecteur complet"),
                           QString::fromUtf8("Non tracé : 2 textes (lignes 2, 6)"),
                           QString::fromUtf8("Non tracé : 1 image (ligne 4)")}));
}

// Each expected text needs only to appear within the error. A use of a missing target, texts and a
// path holding only a move leave nothing to draw, and the message lists what was left out instead;
// a hidden path leaves the message bare.
TEST(FullReader, ErrorsNameTheElementAndItsLine) {
    const struct {
        QByteArray file;
        const char* error;
    } cases[] = {
        {path("M 0 0 L 5"),
         "the <path> at line 2 cannot be read: its data \"L\" needs 2 numbers (at \"L 5\")"},
        {svg("<g transform='translate(1,2'><path d='M 0 0 L 1 1'/></g>"),
         "the <g> at line 2 cannot be read: \"translate\" lacks its closing bracket"},
        {svg("<g transform='spin(3)'/>"), "the <g> at line 2 cannot be read: \"spin\" is not a "
                                          "transform"},
        {svg("<rect width='-3' height='2'/>"),
         "the <rect> at line 2 cannot be read: its width is negative"},
        {svg("<circle r='big'/>"),
         "the <circle> at line 2 cannot be read: its r \"big\" is not a length"},
        {svg("<polygon points='0,0 1'/>"),
         "the <polygon> at line 2 cannot be read: its points have an odd number of coordinates"},
        {svg("<use href='#nowhere'/>"),
         "there is nothing to draw: the file shows no line or shape, only 1 use of nothing (line "
         "2), which the robot does not draw"},
        {svg("<use href='other.svg#a'/>"),
         "the <use> at line 2 refers to \"other.svg#a\" in another file, which is not read"},
        {svg("<g id='a'><path d='M 0 0 L 1 1'/><use href='#b'/></g>\n<g id='b'><use href='#a'/>"
             "</g>"),
         "draws itself again and again"},
        {svg("<svg viewBox='0 0 -1 1'/>"),
         "the <svg> at line 2 cannot be read: its viewBox \"0 0 -1 1\" is not four numbers"},
        {"<html><path d='M 0 0 L 1 1'/></html>",
         "it is not an SVG drawing (its first element is <html>)"},
        {svg(""), "there is nothing to draw: the file shows no line or shape"},
        {svg("<text>A</text>\n<text>B</text><path d='M 1 1'/>"),
         "there is nothing to draw: the file shows no line or shape, only 2 texts (lines 2, 3), "
         "which the robot does not draw"},
        {svg("<path d='M 0 0 L 1 1' display='none'/>"),
         "there is nothing to draw: the file shows no line or shape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const Outlines o = outlinesOf(c.file);
        EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.error))) << o.error.toStdString();
    }
}

// Ten levels of ten uses give 10^10 copies of u0, four orders of magnitude past the 1000000 named
// in the message.
TEST(FullReader, CopiesThatMultiplyBeyondMeasureAreRefused) {
    // Ten levels of ten copies each: ten billion lines.
    QByteArray body = "<defs><path id='u0' d='M 0 0 L 1 1'/>";
    for (int level = 1; level <= 10; ++level) {
        body += "<g id='u" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i)
            body += "<use href='#u" + QByteArray::number(level - 1) + "'/>";
        body += "</g>";
    }
    body += "</defs><use href='#u10'/>";
    EXPECT_TRUE(outlinesOf(svg(body)).error.contains("would draw more than 1000000 shapes"));
}

// Content reached only from definitions or from a symbol that nothing uses must raise neither a
// loop nor a count error, and the only outline is the path outside them.
TEST(FullReader, CopiesAmongTheDefinitionsThatNothingDrawsAreNotWrittenOut) {
    // A group that copies itself and ten levels of ten copies, in definitions no use reaches:
    // nothing of them is drawn, and they neither loop nor multiply.
    QByteArray body = "<defs><g id='pair'><path d='M 0 0 L 1 1'/><use href='#pair' y='2'/></g>"
                      "<path id='u0' d='M 0 0 L 1 1'/>";
    for (int level = 1; level <= 10; ++level) {
        body += "<g id='u" + QByteArray::number(level) + "'>";
        for (int i = 0; i < 10; ++i)
            body += "<use href='#u" + QByteArray::number(level - 1) + "'/>";
        body += "</g>";
    }
    body += "</defs><symbol id='s'><use href='#s'/><use href='#u10'/></symbol>"
            "<path d='M 0 0 L 10 0'/>";
    const Outlines o = outlinesOf(svg(body));
    EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    EXPECT_EQ(o.subpaths, QList<QPolygonF>({QPolygonF(QList<QPointF>{{0, 0}, {10, 0}})}));
}

namespace {

// Everything of a drawing that Qt SVG painted and said, exactly: each outline's elements, its
// transform and how it is painted, what was left out, and the messages.
QString paintedAsText(const Result<SvgDrawing>& drawing) {
    // A failed reading returns its error text, so two failures compare by their messages.
    if (!drawing)
        return drawing.error();
    QString text;
    for (const SvgOutline& o : drawing->outlines) {
        const QTransform& t = o.transform;
        // Each outline is one line: the six transform entries, the hides flag and dash offset, its
        // dash lengths each followed by '-', then every element's type and coordinates; any
        // difference in painting yields a different text.
        text += QStringLiteral("[%1 %2 %3 %4 %5 %6 %7 %8]")
                    .arg(t.m11())
                    .arg(t.m12())
                    .arg(t.m21())
                    .arg(t.m22())
                    .arg(t.dx())
                    .arg(t.dy())
                    .arg(o.hides)
                    .arg(o.dashOffset);
        for (const qreal d : o.dashes)
            text += QString::number(d) + u'-';
        for (int i = 0; i < o.path.elementCount(); ++i) {
            const QPainterPath::Element e = o.path.elementAt(i);
            text += QStringLiteral(" %1:%2,%3").arg(int(e.type)).arg(e.x).arg(e.y);
        }
        text += u'\n';
    }
    for (const SkippedContent& k : drawing->skipped) {
        text += QStringLiteral("left out: %1 %2 at").arg(k.count()).arg(k.kind);
        for (const qint64 line : k.lines)
            text += u' ' + QString::number(line);
        text += u'\n';
    }
    // The warnings, what Qt SVG said, come last, so a change in them also shows as a difference.
    return text + drawing->warnings.join(u'\n');
}

// What Qt SVG paints of the file's scene written as the options say.
QString paintedAsText(const QString& path, const SceneOptions& options) {
    // Parses, builds the scene with the given options, then paints it; the first failure's text is
    // returned instead.
    SvgDocumentHandler handler;
    if (Result<void> parsed = parseXmlFile(path, handler); !parsed)
        return parsed.error();
    const Result<SvgScene> scene = handler.scene(options);
    return scene ? paintedAsText(drawScene(*scene)) : scene.error();
}

} // namespace

// The scene leaves out what Qt SVG neither paints nor reads, and Qt SVG reads it in pieces:
// neither changes anything that Qt SVG paints or says, even when every piece holds one element.
TEST(FullReader, WhatTheSceneLeavesOutAndItsPiecesChangeNothingThatIsPainted) {
    // A 4 by 4 square with its reference point at the centre, placed by the hidden path's
    // marker-end further on.
    const QByteArray marker = "<marker id='m' markerWidth='4' markerHeight='4' refX='2' refY='2'>"
                              "<rect width='4' height='4' fill='none' stroke='black'/></marker>";
    // Shapes of every kind and paint, some alike, one after another; groups that move, hide or
    // paint what they hold; a switch whose first choice is hidden.
    QByteArray mixed;
    const QByteArray shapes[] = {
        "<rect x='%1' y='5' width='8' height='6'/>",
        "<rect x='%1' y='5' width='8' height='6'/>", // the same again
        "<rect x='%1' y='5' width='8' height='6' fill='none'/>",
        "<circle cx='%1' cy='20' r='4' fill='none' stroke='black'/>",
        "<polyline points='%1,30 40,35 50,30' fill='white' stroke='black'/>",
        "<path d='M %1 40 l 10 0 c 5 5 10 -5 10 5 z' opacity='0'/>",
        "<line x1='%1' y1='50' x2='60' y2='55' stroke='black' stroke-dasharray='3 2'/>",
        "<ellipse cx='%1' cy='60' rx='5' ry='3' display='none'/>",
        "<rect x='%1' y='70' width='5' height='5' visibility='hidden' stroke='black'/>",
    };
    const QByteArray groups[] = {
        "<g transform='translate(3 4) rotate(10)'>",
        "<g fill='none' stroke='blue'>",
        "<g opacity='0.5'>",
        "<g display='none'>",
        "<g visibility='hidden'>",
        "<svg x='10' y='10' width='50' height='50' viewBox='0 0 100 100'>"};
    for (int i = 0; i < 120; ++i) {
        // Groups cycle with i, so i = 7 uses the second; shapes are taken four in a row from
        // position i, so every shape meets every kind of group across the 120 rounds.
        const QByteArray& group = groups[i % std::size(groups)];
        mixed += group;
        for (int j = 0; j < 4; ++j)
            mixed +=
                QString::fromLatin1(shapes[(i + j) % std::size(shapes)]).arg(i % 50).toLatin1();
        // The nested viewport needs its own closing tag rather than the groups' one.
        mixed += group.startsWith("<svg") ? "</svg>" : "</g>";
        // Rounds 0, 17, …, 119 add eight switches whose first choice is hidden.
        if (i % 17 == 0)
            mixed += "<switch><rect width='3' height='3' display='none' stroke='black'/>"
                     "<circle cx='5' cy='5' r='2' stroke='black'/>"
                     "<rect x='7' width='3' height='3' stroke='black'/></switch>";
    }
    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"shapes, groups and switches", mixed},
        {"definitions, and hidden elements that hold what Qt SVG reads",
         marker +
             "<defs><path d='M 0 0 L 5 5'><rect width='1' height='1'/></path>"
             "<rect width='9' height='9' stroke='black'/></defs>"
             "<g display='none'><rect width='2' height='2'/><rect width='1' height='1'>"
             "<circle r='1'/></rect></g>"
             "<path d='M 0 80 L 40 80' stroke='black' display='none' marker-end='url(#m)'/>" +
             mixed},
        {"paint servers among the definitions and hidden elements",
         "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient>"
         "</defs><g display='none'><radialGradient id='h'/><rect width='2' height='2'/></g>" +
             mixed +
             "<rect x='20' width='9' height='9' fill='url(#g)'/>"
             "<circle cx='50' cy='50' r='9' fill='url(#h)' stroke='black'/>"},
        {"elements shown among hidden ones, which show those",
         "<g visibility='hidden'><defs><rect visibility='visible' width='3' height='3'/></defs>"
         "<rect x='10' width='9' height='9'/></g>" +
             mixed +
             "<g visibility='hidden'><g display='none' visibility='visible'/>"
             "<rect x='30' width='9' height='9'/></g>"},
        {"copies of hidden elements and hidden copies",
         "<g display='none'><rect id='r' width='9' height='9' stroke='black'/>"
         "<use href='#r' x='10'/></g><use href='#r' x='30'/><use href='#r' x='50' display='none'/>"
         "<symbol id='s' viewBox='0 0 10 10'><circle cx='5' cy='5' r='4' stroke='black'/>"
         "</symbol><use href='#s' x='70' width='20' height='20'/>"},
        {"a style sheet whose rules follow siblings",
         "<style>circle + rect { display: none } rect ~ ellipse { fill: none }</style>"
         "<rect width='9' height='9'/><circle r='3' display='none'/><rect x='20' width='9' "
         "height='9'/>" +
             mixed},
        {"a style sheet that shows elements among hidden ones",
         "<style>circle { visibility: visible }</style>"
         "<g visibility='hidden'><defs><circle r='3'/></defs><rect width='9' height='9'/></g>"
         "<g visibility='hidden'><g display='none'><circle r='3'/></g>"
         "<rect x='20' width='9' height='9'/></g>"},
    };
    SvgFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = files.write("drawing.svg", svg(c.body));
        // {0, false} gives the reference text; the other two options must give it back character
        // for character.
        const QString whole = paintedAsText(path, {0, false});
        // Each outline line begins with '[', so the reference must hold a real drawing, not an
        // error text the others could equal.
        ASSERT_TRUE(whole.contains(u'[')) << whole.toStdString();
        EXPECT_EQ(paintedAsText(path, {}), whole);
        EXPECT_EQ(paintedAsText(path, {1, true}), whole);
    }
}

TEST(MergeShortPieces, KeepsCornersAndTheShapeAndDrawsEveryPiece) {
    const auto merged = [](const QPolygonF& p) {
        // 0.5 is the shortest piece and 0.2 the tolerance, as the circle checks below hold them.
        // In the last-piece case the dropped point 3,0 lies about 0.30 from the joined piece 0,0
        // to 3,0.3, beyond the tolerance, so a piece shorter than 0.5 is merged even at that cost.
        return mergeShortPieces(p, 0.5, 0.2);
    };
    // A straight run of short steps becomes one piece.
    QPolygonF straight;
    for (int i = 0; i <= 100; ++i)
        straight << QPointF(i * 0.1, 0);
    // 101 points 0.1 apart from 0 to 10 on one line leave only their ends.
    EXPECT_EQ(merged(straight), QPolygonF(QList<QPointF>{{0, 0}, {10, 0}}));
    // A corner stays a corner.
    EXPECT_EQ(merged(QPolygonF(QList<QPointF>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}})),
              QPolygonF(QList<QPointF>{{0, 0}, {3, 0}, {3, 2}}));
    // A spike that comes back is not cut off.
    EXPECT_EQ(merged(QPolygonF(QList<QPointF>{{0, 0}, {2, 0}, {4, 0}, {1, 0}, {1, 3}})),
              QPolygonF(QList<QPointF>{{0, 0}, {4, 0}, {1, 0}, {1, 3}}));
    // Wiggles within the tolerance vanish.
    EXPECT_EQ(merged(QPolygonF(QList<QPointF>{{0, 0}, {1, 0.1}, {2, -0.1}, {3, 0}, {3.3, 0}})),
              QPolygonF(QList<QPointF>{{0, 0}, {3.3, 0}}));
    // A last piece too short to draw joins the one before.
    EXPECT_EQ(merged(QPolygonF(QList<QPointF>{{0, 0}, {3, 0}, {3, 0.3}})),
              QPolygonF(QList<QPointF>{{0, 0}, {3, 0.3}}));
    // A detail smaller than the shortest piece becomes one piece long enough to draw.
    EXPECT_EQ(merged(QPolygonF(
                  QList<QPointF>{{0, 0}, {0.2, 0.4}, {0.4, 0}, {0.2, -0.4}, {0.6, 0}, {5, 0}})),
              QPolygonF(QList<QPointF>{{0, 0}, {0.6, 0}, {5, 0}}));

    // A circle of radius 3 in 1,000 steps: pieces longer than the shortest, and no point of the
    // circle farther from them than the tolerance.
    QPolygonF circle;
    // 1000 steps of about 0.019 around radius 3; the ends coincide at angles 0 and 2π.
    for (int i = 0; i <= 1000; ++i)
        circle << QPointF(3 * std::cos(i * 2 * M_PI / 1000), 3 * std::sin(i * 2 * M_PI / 1000));
    const QPolygonF pieces = merged(circle);
    // A chord whose middle stays within 0.2 of radius 3 spans about 0.73 radians and is about 2.15
    // long, so some nine pieces would do and 40 is a loose bound.
    EXPECT_LT(pieces.size(), 40);
    EXPECT_EQ(pieces.first(), circle.first());
    EXPECT_EQ(pieces.last(), circle.last());
    for (qsizetype i = 1; i < pieces.size(); ++i)
        EXPECT_GT(QLineF(pieces[i - 1], pieces[i]).length(), 0.5);
    for (const QPointF& q : circle) {
        double nearest = 1e9;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QLineF piece(pieces[i - 1], pieces[i]);
            // The projection of q on the piece, clamped to 0..1, gives the nearest point of the
            // segment rather than of its infinite line.
            const double t =
                std::clamp(((q - piece.p1()).x() * piece.dx() + (q - piece.p1()).y() * piece.dy()) /
                               (piece.length() * piece.length()),
                           0.0, 1.0);
            nearest = std::min(nearest, QLineF(q, piece.pointAt(t)).length());
        }
        EXPECT_LE(nearest, 0.2 + 1e-9);
    }
}

// The circle keeps radius 1 in the traced lines, which the check on each end's distance from the
// centre relies on; radius 1 stands for size / 2 cm, so (1 − middle) × size / 2 is a chord's gap
// from the circle in centimetres.
TEST(TraceOutlines, FollowsCurvesWithinAMillimetreAtTheDrawingSize) {
    SvgFiles files;
    // A circle filling the drawing: at 30 cm, a radius of 15 cm.
    const Result<SvgDrawing> read =
        readFullSvg(files.write("c.svg", svg("<circle cx='0' cy='0' r='1'/>")));
    ASSERT_TRUE(worked(read));
    TracingRule rule;
    rule.merge = false;
    for (const double size : {30.0, 300.0}) {
        const Result<TracedDrawing> traced = traceOutlines(*read, size, rule);
        ASSERT_TRUE(worked(traced));
        const LineList& lines = traced->lineList;
        double worst = 0;
        for (const LineRef& l : lines) {
            // The middle of a chord lies farthest inside the circle.
            const double middle = std::hypot((l->x1 + l->x2) / 2, (l->y1 + l->y2) / 2);
            worst = std::max(worst, (1 - middle) * size / 2);
            EXPECT_NEAR(std::hypot(l->x1, l->y1), 1, 1e-3);
        }
        // The gap stays between 0.01 and 0.1 cm at both 30 and 300 cm; at 300 cm that needs chords
        // ten times finer relative to the circle, so the tracing follows the drawing size.
        EXPECT_LE(worst, 0.1) << size;
        EXPECT_GT(worst, 0.01) << size; // not needlessly fine
    }
}

// Only files whose every drawn part the strict reader covers stay Strict, and outlines is filled
// exactly when the full reader was used.
TEST(AutomaticReader, TheStrictReaderOnlyWhenItReadsTheWholeDrawing) {
    const struct {
        const char* what;
        QByteArray file;
        DrawingReader reader;
    } cases[] = {
        {"absolute M, L and C", path("M 10,20 L 30,40 C 1,2 3,4 5,6"), DrawingReader::Strict},
        {"text beside them, shown or hidden",
         svg("<path d='M 0,0 L 1,1'/><text transform='matrix(1 0 0 1 5 5)'>1</text>"
             "<g display='none'><text>2</text></g>"),
         DrawingReader::Strict},
        {"a closing Z that draws nothing", path("M 0,0 L 1,0 L 0,0 Z"), DrawingReader::Strict},
        {"a viewBox that only moves and scales evenly",
         path("M 0,0 L 1,1").replace("<svg ", "<svg viewBox='5 5 10 10' width='10cm' "),
         DrawingReader::Strict},
        {"hidden shapes", svg("<path d='M 0,0 L 1,1'/><rect display='none' width='1' height='1'/>"),
         DrawingReader::Strict},
        {"a relative command", path("M 0,0 l 1,1"), DrawingReader::Full},
        {"a closing Z that draws a line", path("M 0,0 L 1,0 L 1,1 Z"), DrawingReader::Full},
        {"data the strict reader misreads", path("M10,20L30,40"), DrawingReader::Full},
        {"data the strict reader refuses", path("M 1 1 L 2 2"), DrawingReader::Full},
        {"a shape", svg("<path d='M 0,0 L 1,1'/><circle r='1'/>"), DrawingReader::Full},
        {"a use", svg("<path id='p' d='M 0,0 L 1,1'/><use href='#p' x='3'/>"), DrawingReader::Full},
        {"a transform", svg("<g transform='translate(1)'><path d='M 0,0 L 1,1'/></g>"),
         DrawingReader::Full},
        {"a hidden path", svg("<path d='M 0,0 L 1,1'/><path d='M 5,5 L 6,6' display='none'/>"),
         DrawingReader::Full},
        {"a path in defs", svg("<path d='M 0,0 L 1,1'/><defs><path d='M 5,5 L 6,6'/></defs>"),
         DrawingReader::Full},
        {"a path outside SVG",
         svg("<path d='M 0,0 L 1,1'/><x:path xmlns:x='urn:x' d='M 5,5 L 6,6'/>"),
         DrawingReader::Full},
        {"a nested viewport", svg("<svg x='5'><path d='M 0,0 L 1,1'/></svg>"), DrawingReader::Full},
        {"a stretched viewBox",
         path("M 0,0 L 1,1")
             .replace(
                 "<svg ",
                 "<svg viewBox='0 0 10 10' width='20' height='10' preserveAspectRatio='none' "),
         DrawingReader::Full},
        {"a style sheet that hides",
         svg("<style>.h { display: none }</style><path class='h' d='M 0,0 L 1,1'/>"
             "<path d='M 0,0 L 2,2'/>"),
         DrawingReader::Full},
    };
    SvgFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<ImageReading> r =
            readImage(files.write("d.svg", c.file), DrawingReader::Automatic);
        ASSERT_TRUE(worked(r));
        EXPECT_EQ(r->reader, c.reader);
        EXPECT_EQ(r->outlines.has_value(), c.reader == DrawingReader::Full);
    }

    // The strict reader's reading is taken as it is; a file that draws nothing is said so.
    const QString strict = files.write("s.svg", path("M 10,20 L 30,40"));
    const Result<ImageReading> automatic = readImage(strict, DrawingReader::Automatic);
    ASSERT_TRUE(worked(automatic));
    ASSERT_EQ(automatic->lineList.size(), 1u);
    // The strict reader turns y upwards: 40 becomes −40, and maxY is the larger of −20 and −40.
    EXPECT_EQ(automatic->lineList[0]->y2, -40);
    EXPECT_EQ(automatic->maxY, -20);
    // The full reader's refusal, which the strict reader (below) has no reason for.
    const Result<ImageReading> empty =
        readImage(files.write("e.svg", svg("")), DrawingReader::Automatic);
    // The empty file that Automatic refuses is accepted by the Strict reader alone; e.svg is
    // written again with the same text.
    EXPECT_FALSE(empty.ok());
    EXPECT_TRUE(empty.error().contains("nothing to draw")) << empty.error().toStdString();
    EXPECT_TRUE(worked(readImage(files.write("e.svg", svg("")), DrawingReader::Strict)));
}

TEST(FullReader, HostileFilesAreRefusedWithoutHarm) {
    SvgFiles files;
    QByteArray bomb = "<!DOCTYPE svg [\n<!ENTITY a0 \"M 0 0 L 1 1 \">\n";
    // Twelve levels of eight references each make a12 expand to 8^12, about 69 billion copies of
    // a0, so the expansion has to be refused.
    for (int i = 1; i <= 12; ++i)
        bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                    .arg(i)
                    .arg(i - 1)
                    .toLatin1();
    bomb += "]>\n<svg><path d=\"&a12;\"/></svg>";
    // The file holds readable path data, so an external entity that was followed would give a
    // drawable path instead of an error.
    const QString secret = files.write("secret.txt", "M 0 0 L 9 9");
    const struct {
        QByteArray file;
        const char* error;
    } cases[] = {
        {bomb, "entities expand too much"},
        {"<!DOCTYPE svg [<!ENTITY ext SYSTEM \"file://" + secret.toUtf8() +
             "\">]>\n<svg><path d=\"&ext;\"/></svg>",
         "external entit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Both readers must refuse; the text "external entit" matches the singular and the plural.
        for (const DrawingReader reader : {DrawingReader::Automatic, DrawingReader::Full}) {
            const Result<ImageReading> r = readImage(files.write("hostile.svg", c.file), reader);
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.error().contains(c.error)) << r.error().toStdString();
        }
    }

    // Nesting that the strict reader takes in its stride is refused by the full one, whose copy
    // of the document is walked recursively.
    const QString deep = files.write(
        "deep.svg", "<svg>" + QByteArray("<g>").repeated(100000) + "<path d=\"M 0,0 L 1,1\"/>" +
                        QByteArray("</g>").repeated(100000) + "</svg>");
    EXPECT_EQ(readImage(deep, DrawingReader::Full).error(),
              "its elements are nested more than 1000 deep (line 1)");
    const Result<ImageReading> strict = readImage(deep, DrawingReader::Automatic);
    ASSERT_TRUE(worked(strict));
    EXPECT_EQ(strict->reader, DrawingReader::Strict);
    EXPECT_EQ(strict->lineList.size(), 1u);
}
