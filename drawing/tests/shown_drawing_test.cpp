// The full reader draws what the picture shows: nothing invisible, nothing hidden under fills,
// no path cut, every omission said; and the automatic choice takes the strict reader only when
// it draws the same.
#include "drawing_test_support.h"
#include "outline_tracing.h"
#include "process.h"
#include "svg_outlines.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray svg(const QByteArray& body, const QByteArray& root = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           root + ">\n" + body + "\n</svg>\n";
}

// A square outline, stroked and not filled: what every drawing here holds besides the case.
const QByteArray square = "<path d='M 10 10 H 90 V 90 H 10 Z' fill='none' stroke='black'/>";

// Runs the whole conversion on content written as drawing.svg, in the C locale, with the
// catalogue's list by name and the indexed ordering walk. The size is passed as text, 30 by
// default, so the refusal tests can hand over "-5" or "0"; reader and rule default to the
// automatic choice and a default TracingRule.
Result<ImageConversion> convert(SvgFiles& files, const QByteArray& content,
                                const QString& size = "30",
                                DrawingReader reader = DrawingReader::Automatic,
                                const TracingRule& rule = {}) {
    // Built on the first call and shared by every later one, so the catalogue is set up once for
    // the whole test program.
    static const TestCatalogue catalogue;
    return processImage(files.write("drawing.svg", content), size, QLocale::c(),
                        catalogue.listByName(), reader, OrderingWalk::Indexed, rule);
}

// The segments of a full reading traced at 100 cm, in file units (y downwards as in the file).
std::vector<QLineF> traced(const QByteArray& content, bool removeHidden = true) {
    SvgFiles files;
    // Reads with the full reader only, whatever the automatic choice would take, and traces at
    // 100. A failed read or trace is recorded with ADD_FAILURE and yields no segments, so the test
    // goes on and its length checks then fail against 0 instead of stopping here.
    const Result<SvgDrawing> read = readFullSvg(files.write("d.svg", content));
    if (!read) {
        ADD_FAILURE() << read.error().toStdString();
        return {};
    }
    TracingRule rule;
    rule.removeHidden = removeHidden;
    const Result<TracedDrawing> t = traceOutlines(*read, 100, rule);
    std::vector<QLineF> lines;
    if (!t) {
        ADD_FAILURE() << t.error().toStdString();
        return lines;
    }
    for (const LineRef& l : t->lineList)
        lines.emplace_back(l->x1, -l->y1, l->x2, -l->y2);
    return lines;
}

// Sums the segment lengths; an empty list, as traced returns on failure, gives 0.
double totalLength(const std::vector<QLineF>& lines) {
    double total = 0;
    for (const QLineF& l : lines)
        total += l.length();
    return total;
}

// Whether some segment passes through the point.
bool passesThrough(const std::vector<QLineF>& lines, QPointF p) {
    for (const QLineF& l : lines) {
        const QPointF d = l.p2() - l.p1();
        // t places the foot of the perpendicular from p along the segment, 0 at p1 and 1 at p2.
        // For (0,50)-(100,50) and p = (20,50): d = (100,0), t = 2000 / 10000 = 0.2, the foot is
        // (20,50) at distance 0, so it passes. A segment of no length divides by zero, giving t
        // infinite or NaN; no comparison then holds, so it never matches.
        const double t = QPointF::dotProduct(p - l.p1(), d) / QPointF::dotProduct(d, d);
        if (t >= 0 && t <= 1 && QLineF(l.p1() + t * d, p).length() < 1e-6)
            return true;
    }
    return false;
}

} // namespace

// Each case adds one shape to the square and compares with the square alone: a shape that is not
// shown must leave the card count unchanged and bring the report line "Non tracé : 1 forme
// invisible", while a shown one must change the count and bring no such line.
TEST(ShownDrawing, WhatThePictureDoesNotShowIsLeftOutAndCounted) {
    SvgFiles files;
    // The baseline: the square alone, in the same viewBox as every case.
    const Result<ImageConversion> alone = convert(files, svg(square, "viewBox='0 0 100 100'"));
    ASSERT_TRUE(alone.ok()) << alone.error().toStdString();
    const struct {
        const char* what;
        QByteArray shape;
        bool shown;
    } cases[] = {
        {"no fill, no stroke", "<circle cx='50' cy='50' r='20' fill='none'/>", false},
        {"none in the style", "<circle cx='50' cy='50' r='20' style='fill:none;stroke:none'/>",
         false},
        {"none from a style sheet",
         "<style>.n { fill: none }</style><circle class='n' cx='50' cy='50' r='20'/>", false},
        {"zero opacity", "<circle cx='50' cy='50' r='20' opacity='0' stroke='red'/>", false},
        {"a group of zero opacity",
         "<g opacity='0'><circle cx='50' cy='50' r='20' stroke='red'/></g>", false},
        {"a transparent fill alone", "<circle cx='50' cy='50' r='20' fill-opacity='0'/>", false},
        {"transparent fill and stroke",
         "<circle cx='50' cy='50' r='20' fill-opacity='0' stroke='red' stroke-opacity='0'/>",
         false},
        {"a stroke of no width",
         "<circle cx='50' cy='50' r='20' fill='none' stroke='red' stroke-width='0'/>", false},
        {"no size", "<circle cx='50' cy='50' r='0' stroke='red'/>", false},
        {"clipped away", "<clipPath id='c'/><circle cx='50' cy='50' r='20' clip-path='url(#c)'/>",
         false},
        {"masked away",
         "<mask id='m'></mask><g mask='url(#m)'><circle cx='50' cy='50' r='20'/></g>", false},
        {"a stroke only", "<circle cx='50' cy='50' r='20' fill='none' stroke='red'/>", true},
        {"half transparent", "<circle cx='50' cy='50' r='20' opacity='0.5'/>", true},
        {"a gradient",
         "<linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient>"
         "<circle cx='50' cy='50' r='20' fill='url(#g)'/>",
         true},
        {"a pattern", "<pattern id='p'/><circle cx='50' cy='50' r='20' fill='url(#p)'/>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<ImageConversion> r =
            convert(files, svg(square + c.shape, "viewBox='0 0 100 100'"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // Every case, shown or not, must go to the full reader under the automatic choice.
        EXPECT_EQ(r->reader, DrawingReader::Full);
        EXPECT_EQ(r->cardCount == alone->cardCount, !c.shown) << r->report.toStdString();
        EXPECT_EQ(r->report.contains(QString::fromUtf8("Non tracé : 1 forme invisible\r\n")),
                  !c.shown)
            << r->report.toStdString();
        EXPECT_FALSE(r->report.contains("lecteur SVG signale")) << r->report.toStdString();
    }

    // A file of invisible shapes alone draws nothing, and says why.
    const Result<ImageConversion> none =
        convert(files, svg("<rect width='5' height='5' fill='none'/>"));
    // With no viewBox and only a rect without fill, the conversion fails, and the error must end
    // by counting the invisible shapes, here 1.
    EXPECT_TRUE(none.error().endsWith("there is nothing to draw: the file shows no line or shape, "
                                      "only 1 invisible shape, which the robot does not draw"))
        << none.error().toStdString();
}

TEST(ShownDrawing, OpaqueFillsHideTheLinesBeneathThem) {
    // Lengths are the sum of what is traced: the line from (0,50) to (100,50) and the square's
    // outline of 4 × 40. A square drawn after the line hides x 30 to 70 of it, leaving 60; drawn
    // before, it hides nothing. The rect at x 80 reaches past the viewBox, hides 80 to 100 of the
    // line, and its whole 160 outline is still counted.
    const QByteArray line = "<path d='M 0 50 H 100' stroke='black'/>";
    const QByteArray cover = "<rect x='30' y='30' width='40' height='40'/>";
    // In the even-odd case the inner square, 40 to 60, is a hole: the line is hidden only over 30
    // to 40 and 60 to 70, so 100 − 20 remains, and both outlines are traced, 160 + 80. Half
    // transparent fills, gradients with a half transparent stop and unfilled strokes hide nothing.
    const QByteArray frame = "viewBox='0 0 100 100'";
    // The line, 100 long, and the square's outline, 160.
    const struct {
        const char* what;
        QByteArray body;
        double length;
    } cases[] = {
        {"a square over a line", line + cover, 60 + 160},
        {"a square under a line", cover + line, 100 + 160},
        {"half over the end", line + "<rect x='80' y='30' width='40' height='40'/>", 80 + 160},
        {"a transparent fill",
         line + "<rect x='30' y='30' width='40' height='40' "
                "fill-opacity='0.5'/>",
         100 + 160},
        {"a gradient with transparency",
         line + "<linearGradient id='g'><stop offset='0' stop-color='red' stop-opacity='0.5'/>"
                "</linearGradient><rect x='30' y='30' width='40' height='40' fill='url(#g)'/>",
         100 + 160},
        {"an unfilled stroke",
         line + "<rect x='30' y='30' width='40' height='40' fill='none' "
                "stroke='red'/>",
         100 + 160},
        {"a hole in the fill lets the line through",
         line + "<path d='M 30 30 H 70 V 70 H 30 Z M 40 40 V 60 H 60 V 40 Z' "
                "fill-rule='evenodd'/>",
         100 - 20 + 160 + 80},
        // Three squares, each over half of the one before: 160, less a quarter of its outline
        // under the next, twice.
        {"a stack of three",
         "<rect x='0' y='0' width='40' height='40'/><rect x='20' y='20' width='40' height='40'/>"
         "<rect x='40' y='40' width='40' height='40'/>",
         160 * 3 - 40 - 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(totalLength(traced(svg(c.body, frame))), c.length, 0.01);
    }
    // Besides the length, where the gap falls: x 50, under the square, is gone, while x 20 and 80,
    // outside it, remain.
    const std::vector<QLineF> hidden = traced(svg(line + cover, frame));
    EXPECT_FALSE(passesThrough(hidden, QPointF(50, 50)));
    EXPECT_TRUE(passesThrough(hidden, QPointF(20, 50)));
    EXPECT_TRUE(passesThrough(hidden, QPointF(80, 50)));
    // Kept on demand.
    const std::vector<QLineF> kept = traced(svg(line + cover, frame), false);
    EXPECT_NEAR(totalLength(kept), 100 + 160, 0.01);
    EXPECT_TRUE(passesThrough(kept, QPointF(50, 50)));
}

TEST(ShownDrawing, DashesAreDrawnWhereTheRobotCanDrawThem) {
    // A line 100 long at 100 cm: dashes of 10 cm, or of 5 mm, which the robot cannot draw.
    const QByteArray frame = "viewBox='0 0 100 100'";
    // The second path, from (0,0) to (100,0) to (100,100), adds 200 to every total, so the dashed
    // line is judged alone: dashes and gaps of 10 over 100 leave five dashes, 50 in all, with x 5
    // inside the first dash and x 15 in the first gap.
    const std::vector<QLineF> dashed =
        traced(svg("<path d='M 0 50 H 100' stroke='black' stroke-dasharray='10 10'/>"
                   "<path d='M 0 0 H 100 V 100' fill='none' stroke='black'/>",
                   frame));
    EXPECT_NEAR(totalLength(dashed), 50 + 200, 1e-6);
    EXPECT_TRUE(passesThrough(dashed, QPointF(5, 50)));
    EXPECT_FALSE(passesThrough(dashed, QPointF(15, 50)));
    // An offset moves the dashes along; a stroke width scales none of it.
    const std::vector<QLineF> offset = traced(
        svg("<path d='M 0 50 H 100' stroke='black' stroke-width='4' stroke-dasharray='10 10' "
            "stroke-dashoffset='10'/><path d='M 0 0 H 100 V 100' fill='none' stroke='black'/>",
            frame));
    // Shifted by 10, the pattern starts with a gap, so x 5 falls in a gap and x 15 in a dash; the
    // total stays 50, and the width of 4 changes neither dash nor gap.
    EXPECT_NEAR(totalLength(offset), 50 + 200, 1e-6);
    EXPECT_FALSE(passesThrough(offset, QPointF(5, 50)));
    EXPECT_TRUE(passesThrough(offset, QPointF(15, 50)));
    // A single value repeats as dash and gap of 0.5, 5 mm at this size; that is too fine, so the
    // line is traced whole: 100 + 200.
    const std::vector<QLineF> whole =
        traced(svg("<path d='M 0 50 H 100' stroke='black' stroke-dasharray='0.5'/>"
                   "<path d='M 0 0 H 100 V 100' fill='none' stroke='black'/>",
                   frame));
    EXPECT_NEAR(totalLength(whole), 100 + 200, 1e-6);
}

TEST(ShownDrawing, LongPathsAreDrawnWhole) {
    // A zigzag of 40,000 segments: 80,002 numbers, more than Qt SVG reads of one path.
    QByteArray d = "M 0 0";
    // Each L adds one point, alternating y 10 and 0, so the path holds one move and 40,000 lines,
    // 40,001 elements, and its bounds span 40,000 by 10.
    for (int i = 1; i <= 40000; ++i)
        d += " L " + QByteArray::number(i) + (i % 2 ? " 10" : " 0");
    // Once stroked without fill, once with a scale(2) transform; the transform must reach the
    // outline, doubling its bounds to 80,000 by 20.
    for (const QByteArray& attributes :
         {QByteArray("fill='none' stroke='black'"), QByteArray("transform='scale(2)'")}) {
        SvgFiles files;
        const Result<SvgDrawing> read =
            readFullSvg(files.write("long.svg", svg("<path " + attributes + " d='" + d + "'/>")));
        ASSERT_TRUE(worked(read));
        const SvgDrawing& drawing = *read;
        ASSERT_EQ(drawing.outlines.size(), 1u);
        EXPECT_EQ(drawing.outlines[0].path.elementCount(), 40001);
        const double scale = attributes.contains("scale") ? 2 : 1;
        EXPECT_EQ(drawing.bounds(), QRectF(0, 0, 40000 * scale, 10 * scale));
        EXPECT_TRUE(drawing.warnings.isEmpty()) << drawing.warnings.join('|').toStdString();
    }
}

TEST(ShownDrawing, CopiesOfNothingAreLeftOutAndCopiesOfCopiesDrawn) {
    SvgFiles files;
    const Result<ImageConversion> missing =
        convert(files, svg(square + "\n<use href='#gone'/>\n<use xlink:href='#gone' x='5'/>"));
    ASSERT_TRUE(missing.ok()) << missing.error().toStdString();
    EXPECT_TRUE(missing->report.contains(
        QString::fromUtf8("Non tracé : 2 copies sans original (lignes 3, 4)\r\n")))
        << missing->report.toStdString();

    // A grid of 1,024 squares, copies of copies five deep.
    QByteArray body = "<defs><rect id='c0' width='1' height='1' fill='none' stroke='black'/>";
    // Level L groups four copies of level L − 1 at offsets 0 and 2 × 2^(L−1) in x and y: level 1
    // places unit squares 2 apart, level 2 repeats that block 4 further on, and so on. Five levels
    // give 4^5 = 1,024 squares, a grid of 32 by 32.
    for (int level = 1; level <= 5; ++level) {
        const QByteArray step = QByteArray::number(1 << (level - 1)) + "";
        const QByteArray below = "#c" + QByteArray::number(level - 1);
        body += "<g id='c" + QByteArray::number(level) + "'>";
        body += "<use href='" + below + "'/>";
        body +=
            "<use href='" + below + "' x='" + QByteArray::number(2 * (1 << (level - 1))) + "'/>";
        body +=
            "<use href='" + below + "' y='" + QByteArray::number(2 * (1 << (level - 1))) + "'/>";
        body += "<use href='" + below + "' x='" + QByteArray::number(2 * (1 << (level - 1))) +
                "' y='" + QByteArray::number(2 * (1 << (level - 1))) + "'/></g>";
        (void)step;
    }
    // Only this use of c5 outside the defs draws anything, so exactly 1,024 outlines are expected
    // and the definitions themselves add none.
    body += "</defs><use href='#c5'/>";
    const Result<SvgDrawing> grid = readFullSvg(files.write("grid.svg", svg(body)));
    ASSERT_TRUE(worked(grid));
    EXPECT_EQ(grid->outlines.size(), 1024u);
}

TEST(ShownDrawing, TheStrictReaderOnlyWhenItDrawsWhatTheFullOneDraws) {
    // Plain lines and a curve whose control points lie on its chord must go to the strict reader;
    // a real curve, 100 tiny segments, a path with fill none and no stroke, a fill over a line and
    // a marker must each send the automatic choice to the full reader.
    const struct {
        const char* what;
        QByteArray file;
        DrawingReader reader;
    } cases[] = {
        {"lines", svg("<path d='M 0,0 L 100,0 L 100,100'/>"), DrawingReader::Strict},
        {"a curve as straight as its chord", svg("<path d='M 0,0 C 25,0 75,0 100,0 L 100,100'/>"),
         DrawingReader::Strict},
        {"a curve", svg("<path d='M 0,0 C 0,50 100,50 100,0 L 100,100'/>"), DrawingReader::Full},
        // Segments of 3 mm at 30 cm: the strict reader drops them all, the full one merges them.
        {"a coast of short segments",
         [] {
             // y alternates 1 and 0, so the path is a zigzag 100 wide and 1 high.
             QByteArray d = "M 0,0";
             for (int i = 1; i <= 100; ++i)
                 d += " L " + QByteArray::number(i) + "," + QByteArray::number(i % 2);
             return svg("<path d='" + d + "'/>");
         }(),
         DrawingReader::Full},
        {"an invisible path",
         svg("<path d='M 0,0 L 100,0 L 100,100'/><path fill='none' d='M 0,50 L 100,50'/>"),
         DrawingReader::Full},
        {"a filled square over a line",
         svg("<path stroke='black' d='M 0,50 L 100,50'/>"
             "<path d='M 30,30 L 70,30 L 70,70 L 30,70 L 30,30'/>"),
         DrawingReader::Full},
        {"markers", svg("<path d='M 0,0 L 100,0' marker-end='url(#m)'/>"), DrawingReader::Full},
    };
    SvgFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<ImageConversion> r = convert(files, c.file);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->reader, c.reader);
    }
    // With the hidden lines kept, the strict reader draws what the full one does.
    TracingRule keep;
    keep.removeHidden = false;
    // cases[5] is the filled square over a line; the index ties this check to the order of the
    // table above.
    EXPECT_EQ(convert(files, cases[5].file, "30", DrawingReader::Automatic, keep)->reader,
              DrawingReader::Strict);
}

TEST(ShownDrawing, DegenerateDrawingsAreRefusedWithTheirReason) {
    SvgFiles files;
    const QByteArray lines = "<path d='M 0,0 L 100,0 L 100,50'/>";
    const struct {
        const char* what;
        QByteArray file;
        const char* size;
        const char* error;
    } cases[] = {
        {"huge coordinates", svg("<path d='M 0,0 L 1e39,0 L 1e39,5'/>"), "30",
         "the drawing's coordinates are too large for the robot's plan"},
        {"large coordinates", svg("<path d='M 0,0 L 1e20,0 L 1e20,5'/>"), "30",
         "the drawing's coordinates are too large for the robot's plan"},

        {"a huge transform", svg("<g transform='scale(1e308)'>" + lines + "</g>"), "30",
         "the drawing's coordinates are too large for the robot's plan"},
        {"a transform to nothing", svg("<g transform='scale(0)'>" + lines + "</g>"), "30",
         "the drawing has no extent: all its points lie at one place"},
        {"a root viewBox of no size", svg(lines, "viewBox='0 0 0 0'"), "30",
         "there is nothing to draw"},
        {"a large viewBox, which the strict reader passes over",
         svg(lines + "<circle r='1'/>", "viewBox='0 0 1e12 1e12'"), "30",
         "the drawing's coordinates are too large for the robot's plan"},
        {"a negative size", svg(lines), "-5", "the size \"-5\" is not a positive number"},
        {"no size", svg(lines), "0", "the size \"0\" is not a positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each refusal must come out the same under the automatic choice and the full reader; the
        // expected text need only be contained in the error.
        for (const DrawingReader reader : {DrawingReader::Automatic, DrawingReader::Full}) {
            const Result<ImageConversion> r = convert(files, c.file, c.size, reader);
            EXPECT_TRUE(r.error().contains(QString::fromUtf8(c.error))) << r.error().toStdString();
        }
    }

    // Far from the origin, a drawing converts as it does there, with either reader.
    for (const DrawingReader reader :
         {DrawingReader::Automatic, DrawingReader::Strict, DrawingReader::Full}) {
        const Result<ImageConversion> near = convert(files, svg(lines), "30", reader);
        // The same L-shaped path, 100 by 50, moved to (2,000,000, 3,000,000), must give the same
        // non-zero card count and the same command lists under each of the three readers.
        const Result<ImageConversion> far =
            convert(files, svg("<path d='M 2000000,3000000 L 2000100,3000000 L 2000100,3000050'/>"),
                    "30", reader);
        ASSERT_TRUE(worked(near));
        ASSERT_TRUE(far.ok()) << far.error().toStdString();
        EXPECT_GT(far->cardCount, 0);
        EXPECT_EQ(far->cardCount, near->cardCount);
        EXPECT_EQ(commandLists(far->lineList), commandLists(near->lineList));
    }
}

TEST(ShownDrawing, AnArrowHeadIsDrawnAtTheEndOfItsLine) {
    SvgFiles files;
    const QByteArray line = "<path d='M 10 50 L 90 50' stroke='black' stroke-width='4' ";
    const Result<ImageConversion> plain = convert(files, svg(line + "/>"));
    // The arrow head is a marker on the line's end, turned along it; it must add cards over the
    // plain line, send the automatic choice to the full reader, and leave no "marqueur" note in
    // the report.
    const Result<ImageConversion> arrow =
        convert(files, svg("<marker id='a' viewBox='0 0 10 10' refX='10' refY='5' orient='auto'>"
                           "<path d='M 0 0 L 10 5 L 0 10 Z'/></marker>\n" +
                           line + "marker-end='url(#a)'/>"));
    ASSERT_TRUE(plain.ok() && arrow.ok()) << arrow.error().toStdString();
    EXPECT_EQ(arrow->reader, DrawingReader::Full);
    EXPECT_GT(arrow->cardCount, plain->cardCount);
    EXPECT_FALSE(arrow->report.contains(QStringLiteral("marqueur"))) << arrow->report.toStdString();
}

TEST(ShownDrawing, TheCardListSaysWhatIsNotDrawnOnceALine) {
    SvgFiles files;
    const Result<ImageConversion> r =
        convert(files, svg(square + "\n<text>A</text><text>B</text><text>C</text>\n<text>D</text>\n"
                                    "<path d='M 0 0 L 50 50' stroke='black' stroke-dasharray='2 2' "
                                    "marker-end='url(#arrow)'/>"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    for (const char* note :
         {"Non tracé : 4 textes (lignes 3, 4)\r\n", "Non tracé : 1 marqueur (ligne 5)\r\n",
          "Non tracé : 1 pointillé trop fin, tracé plein\r\n"})
        EXPECT_TRUE(r->report.contains(QString::fromUtf8(note))) << r->report.toStdString();
}
