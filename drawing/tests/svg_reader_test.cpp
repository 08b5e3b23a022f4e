/*
 * Checks path reading: splitPathData against literalSplit, a literal restatement of its rule, on a
 * table and on random strings; parsePathNumber on number notation; and parseXmlFile, which turns
 * each path's data into segments of an SvgFileClass. readFile runs parseXmlFile and keeps its
 * error text beside the result, empty on success, and segmentsOf reduces the lines to their end
 * points so whole lists compare with ==. The error tests pin the wording that names the path, its
 * line and the bad piece.
 */
#include "drawing_test_support.h"
#include "sax_reader.h"
#include "svg_file.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// The splitting rule word for word: cut the piece at each command letter in turn, searching
// from its second character; drop the character in front of the cut. A piece cut to nothing
// drops the first character of the rest instead.
QStringList literalSplit(QString rest) {
    QStringList pieces;
    while (!rest.isEmpty()) {
        QString piece = rest;
        // Letters are tried in turn on a shrinking piece, so the piece ends up cut at the earliest
        // command letter past its first character. For "M10,20L30,40", L is at index 6, the piece
        // becomes left(5) = "M10,2", and the 0 in front of L is lost.
        for (QChar letter : QStringLiteral("MmZzLlHhVvCcSsQqTtAa")) {
            const qsizetype at = piece.indexOf(letter, 1); // 1-based position at + 1
            if (at >= 0)
                piece = piece.left(at - 1);
        }
        if (piece.isEmpty()) {
            rest = rest.mid(1);
            continue;
        }
        pieces.append(piece);
        // Skip the piece and the dropped character after it; when nothing follows them the split
        // is done. Continuing the example, rest becomes mid(6) = "L30,40".
        rest = rest.size() > piece.size() + 1 ? rest.mid(piece.size() + 1) : QString();
    }
    return pieces;
}

// Holds one parse: error is empty when parseXmlFile succeeded, as the tests compare it with an
// empty QString.
struct Read {
    QString error;
    SvgFileClass svg;
};

std::unique_ptr<Read> readFile(const QString& path) {
    auto r = std::make_unique<Read>();
    r->error = parseXmlFile(path, r->svg).error();
    return r;
}

struct Segment {
    double x1, y1, x2, y2;
};

std::vector<Segment> segmentsOf(const LineList& lines) {
    std::vector<Segment> s;
    for (const LineRef& l : lines)
        s.push_back({l->x1, l->y1, l->x2, l->y2});
    return s;
}

// Exact comparison of all four coordinates; 0 and −0 compare equal.
bool operator==(const Segment& a, const Segment& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Lets gtest print segments when a list differs.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
    return os << '(' << s.x1 << ',' << s.y1 << ")-(" << s.x2 << ',' << s.y2 << ')';
}

} // namespace

// Each row is checked against both splitPathData and literalSplit, so one table pins both.
TEST(PathSplitting, CutsAtCommandLettersAndDropsTheCharacterInFront) {
    const struct {
        const char* data;
        QStringList pieces;
    } cases[] = {
        {"M 10.5,20 L 30,-40", {"M 10.5,20", "L 30,-40"}},
        {"M 0,0 C 1,2 3,4 5,6", {"M 0,0", "C 1,2 3,4 5,6"}},
        {"M10,20L30,40", {"M10,2", "L30,40"}},                // the 0 in front of L is lost
        {"M 1,1 L 2,2 zM 5,5", {"M 1,1", "L 2,2 ", "M 5,5"}}, // z dropped as a separator
        {"M 1,1 L 2,2 Mz 5,5", {"M 1,1", "L 2,2", "z 5,5"}},  // M cut to nothing, dropped
        {" M 1,1 L 2,2", {"M 1,1", "L 2,2"}},                 // leading blank
        {"MZ", {"Z"}},
        {"M 1,1 Zl 2,2", {"M 1,1", "l 2,2"}},
        {"M 1,1 ", {"M 1,1 "}},
        {"M 1,1  L 2,2", {"M 1,1 ", "L 2,2"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitPathData(QString::fromLatin1(c.data)), c.pieces) << c.data;
        EXPECT_EQ(literalSplit(QString::fromLatin1(c.data)), c.pieces) << c.data;
    }
}

TEST(PathSplitting, AgreesWithTheRuleWordForWordOnRandomData) {
    // A fixed seed makes every run draw the same 20,000 strings, so a failure repeats; lengths run
    // from 0 to 39 and the three alphabets rotate, each rich in command letters and so in cuts.
    // ASSERT stops at the first disagreement and prints its data.
    QRandomGenerator random(20240611);
    const QString alphabets[] = {QStringLiteral("MLCZzml 1,."), QStringLiteral("MmZzLlCcAaTt 1"),
                                 QStringLiteral("MZLzlAa")};
    for (int round = 0; round < 20000; ++round) {
        const QString& alphabet = alphabets[round % 3];
        QString data;
        const int length = random.bounded(0, 40);
        for (int i = 0; i < length; ++i)
            data += alphabet.at(random.bounded(static_cast<int>(alphabet.size())));
        ASSERT_EQ(splitPathData(data), literalSplit(data)) << data.toStdString();
    }
}

// The exponent needs digits, the decimal mark is a full stop only, and hex, inf, nan, blanks
// inside and doubled signs are refused.
TEST(PathNumbers, FollowTheUsualNotationWithAFullStop) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"10", 10},
        {" -2.25 ", -2.25},
        {"+3", 3},
        {"3e1", 30},
        {"1.5E-1", 0.15},
        {".5", 0.5},
        {"5.", 5},
        {"", {}},
        {" ", {}},
        {"1 2", {}},
        {"1,5", {}},
        {"abc", {}},
        {"inf", {}},
        {"nan", {}},
        {"0x10", {}},
        {"1e", {}},
        {"-", {}},
        {".", {}},
        {"1e999", {}},
        {"--1", {}},
        // Too small for a double: 0. Too large: no value.
        {"1e-400", 0},
        {"-0.00001e-99999999999999999999", 0},
        {"1e-310", 1e-310},
        {"0.001e311", 1e308},
        {"100000e-400", 0},
        {"1000e306", {}},
        {"0.1e310", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePathNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // The sign of an underflowed value is kept, so "-1e-400" gives −0, not +0.
    EXPECT_TRUE(std::signbit(*parsePathNumber(u"-1e-400")));
}

// y is negated, so "M 10,20 L 30,40" gives (10,−20)−(30,−40). Z closes nothing: the square case
// yields two segments, not three. "l 2,2" is passed over without moving the current point, so the
// next L starts at (1,1); a leading L starts from (0,0); the last case, made only of other
// commands, yields no segment.
TEST(SvgReader, MakesOneSegmentPerLineOrCurveWithYUpwards) {
    const struct {
        const char* data;
        std::vector<Segment> segments;
    } cases[] = {
        {"M 10,20 L 30,40", {{10, -20, 30, -40}}},
        {"M 0,0 L 10,0 L 10,10 Z", {{0, 0, 10, 0}, {10, 0, 10, -10}}},
        {"M10,20L30,40", {{10, -2, 30, -40}}},
        {"M 1,1 l 2,2 L 3,3", {{1, -1, 3, -3}}},
        {"M 1,1 L 2,2 zM 5,5 L 6,6", {{1, -1, 2, -2}, {5, -5, 6, -6}}},
        {"M 1.5,-2.25 L 3e1,4", {{1.5, 2.25, 30, -4}}},
        {"L 5,5", {{0, 0, 5, -5}}},
        {"M 1 , 2 L  3,4 ", {{1, -2, 3, -4}}},
        {"M 1e-400,2 L 3,-4e-999", {{0, -2, 3, 0}}},
        {"m 1,1 c 1,1 2,2 3,3 h 4 v 5 H 1 V 2 S 1,1 2,2 Q 1,1 2,2 T 3,3 A 1,1 0 0 1 2,2", {}},
    };
    SvgFiles files;
    for (const auto& c : cases) {
        const auto r = readFile(files.drawing(QStringLiteral("d.svg"), {c.data}));
        ASSERT_EQ(r->error, QString()) << c.data;
        EXPECT_EQ(segmentsOf(r->svg.lineList), c.segments) << c.data;
        for (const LineRef& l : r->svg.lineList) {
            EXPECT_TRUE(l->drawing);
            EXPECT_FALSE(l->mapped || l->ignored);
            // Straight segments carry no control points: the curve fields stay 0.
            EXPECT_EQ(l->x1Curve, 0);
            EXPECT_EQ(l->y2Curve, 0);
        }
    }
}

TEST(SvgReader, KeepsCurveControlPointsAsWrittenAndBoundsOnlyEndPoints) {
    SvgFiles files;
    const auto r = readFile(files.drawing("c.svg", {"M 10,20 L 30,40", "C 100,-200 300,400 5,6"}));
    ASSERT_EQ(r->error, QString());
    ASSERT_EQ(r->svg.lineList.size(), 2u);
    // The C piece makes one segment from the current point (30,40) to its end (5,6), y negated
    // like every end point, while its control points are stored as written, unnegated: 100,−200
    // and 300,400. Bounds come from end points only, x 5 to 30 and y −40 to −6, although the
    // control points reach 300 and −200.
    const LineClass& curve = *r->svg.lineList[1];
    EXPECT_EQ(segmentsOf({r->svg.lineList[1]}), std::vector<Segment>({{30, -40, 5, -6}}));
    EXPECT_EQ(curve.x1Curve, 100);
    EXPECT_EQ(curve.y1Curve, -200);
    EXPECT_EQ(curve.x2Curve, 300);
    EXPECT_EQ(curve.y2Curve, 400);
    EXPECT_EQ(r->svg.minX, 5);
    EXPECT_EQ(r->svg.maxX, 30);
    EXPECT_EQ(r->svg.minY, -40);
    EXPECT_EQ(r->svg.maxY, -6);

    // Moves alone make no segment, and the bounds keep their starting values of ±1,000,000,
    // minimum above maximum.
    const auto empty = readFile(files.drawing("m.svg", {"M 5,5 m 1,1"}));
    EXPECT_TRUE(empty->svg.lineList.empty());
    EXPECT_EQ(empty->svg.minX, 1000000);
    EXPECT_EQ(empty->svg.minY, 1000000);
    EXPECT_EQ(empty->svg.maxX, -1000000);
    EXPECT_EQ(empty->svg.maxY, -1000000);
}

TEST(SvgReader, ReadsEveryPathElementOfAnyDocumentAndNothingElse) {
    SvgFiles files;
    const QString path = files.write("doc.svg", R"svg(<?xml version="1.0"?>
<drawing xmlns:svg="http://www.w3.org/2000/svg" xmlns:x="urn:other">
  <svg:defs><svg:path d="M 5,5 L 6,6"/></svg:defs>
  <g transform="scale(10) rotate(45)"><g><g><path d="L 7,7" transform="translate(3,3)"/></g></g></g>
  <line x1="0" y1="0" x2="100" y2="100"/>
  <rect width="50" height="50"/>
  <Path d="L 100,100"/><PATH d="L 100,100"/>
  <x:path d="L 8,8"/>
  <path x:d="L 9,9" d="L 10,10" style="stroke:red"/>
  <?pi data?><!-- comment --> text
</drawing>
)svg");
    // The root need not be svg and namespaces are not checked: svg:path inside defs and x:path of
    // another namespace are read, while Path and PATH differ in case and are not. line and rect
    // are not paths, transforms are ignored (L 7,7 stays at 7,7), and only the unprefixed d is
    // used, so the last path goes to 10,10 and not 9,9.
    const auto r = readFile(path);
    ASSERT_EQ(r->error, QString());
    // The current point carries over from one path to the next.
    EXPECT_EQ(
        segmentsOf(r->svg.lineList),
        std::vector<Segment>({{5, -5, 6, -6}, {6, -6, 7, -7}, {7, -7, 8, -8}, {8, -8, 10, -10}}));
}

TEST(SvgReader, AttributeValuesAreNormalisedAndEntitiesExpanded) {
    SvgFiles files;
    const QString path =
        files.write("entities.svg", "<!DOCTYPE svg [<!ENTITY next \"L 3,3\">]>\n"
                                    "<svg><path d=\"M 1,1\n\tL 2,2 &next;\"/></svg>");
    // Attribute normalisation turns the newline and tab into blanks and &next; expands to "L 3,3",
    // so the one path yields two segments.
    const auto r = readFile(path);
    ASSERT_EQ(r->error, QString());
    EXPECT_EQ(segmentsOf(r->svg.lineList), std::vector<Segment>({{1, -1, 2, -2}, {2, -2, 3, -3}}));

    // The usual DOCTYPE of SVG files names an external DTD, which is not loaded.
    const auto withDtd = readFile(files.write(
        "dtd.svg", "<?xml version=\"1.0\" standalone=\"no\"?>\n"
                   "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                   "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0,0 L 1,1\"/></svg>"));
    EXPECT_EQ(withDtd->error, QString());
    EXPECT_EQ(withDtd->svg.lineList.size(), 1u);

    // A drawing saved in the Windows code page.
    const auto cp1252 = readFile(files.write(
        "cp1252.svg", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                      "<svg><title>\xE9t\xE9 \x80</title><path d=\"M 0,0 L 1,1\"/></svg>"));
    EXPECT_EQ(cp1252->error, QString());
    EXPECT_EQ(cp1252->svg.lineList.size(), 1u);
}

TEST(SvgReader, PathDataUsingAnEntityOfAnUnreadDtdIsRefused) {
    // An external DTD may declare entities, but it is not read: path data that uses one is
    // refused, whether it uses it directly or through an entity of the file, whether the path is
    // written in the file or brought by an entity, and whatever the file's encoding. Other
    // attributes may use them.
    SvgFiles files;
    const QByteArray dtd = "<!DOCTYPE svg SYSTEM \"drawing.dtd\" [\n"
                           "<!ENTITY first \"M 0,0\">\n<!ENTITY outline \"&first; &shape;\">\n]>\n";
    // In the first case id uses &name; and a:id uses &first;, which other attributes may do, so
    // only d is refused. &#38;first; is a character reference, a plain ampersand in the value, so
    // the second case fails on shape reached through outline. The last case, whose d uses only the
    // declared first, must read without error.
    const struct {
        QByteArray file;
        const char* error;
    } external[] = {
        {dtd + "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<path d=\"M 0,0 L 1,1\"/>\n"
               "<path id=\"&name;\" xmlns:a=\"urn:a\" a:id=\"&first;\"\n d=\"&shape;\"/>\n</svg>",
         "path 2 (line 7): its data uses the entity \"shape\", which the drawing does not declare "
         "(declarations in an external DTD are not read)"},
        {dtd + "<svg>\n<path d=\"&#38;first; &amp; &outline;\"/></svg>",
         "path 1 (line 6): its data uses the entity \"shape\""},
        {"<!DOCTYPE svg [<!ENTITY % more SYSTEM \"more.dtd\"> %more;]>\n"
         "<svg><path d='&lt; &first;'/></svg>",
         "path 1 (line 2): its data uses the entity \"first\""},
        {QStringLiteral("<!DOCTYPE svg SYSTEM \"s.dtd\">\n<svg><title>é</title><path d=\"&é;\"/>"
                        "</svg>")
             .toUtf8(),
         "path 1 (line 2): its data uses the entity \"é\""},
        {"<!DOCTYPE svg SYSTEM \"s.dtd\" [<!ENTITY p '<path "
         "d=\"&#38;shape;\"/>'>]>\n<svg>\n&p;</svg>",
         "path 1 (line 3): its data uses the entity \"shape\""},
        {dtd + "<svg><path id=\"&name;\" d=\"&first; L 1,1\"/></svg>", ""},
    };
    for (const auto& c : external) {
        // Each file is read once as UTF-8 and once as UTF-16 after the FF FE byte order mark, and
        // both must give the same verdict.
        for (const auto& [encoding, file] :
             {std::pair{"UTF-8", c.file},
              std::pair{"UTF-16", QByteArray("\xFF\xFE") +
                                      QByteArray(reinterpret_cast<const char*>(
                                                     QString::fromUtf8(c.file).utf16()),
                                                 2 * QString::fromUtf8(c.file).size())}}) {
            const auto r = readFile(files.write("external.svg", file));
            // An empty expected error means the read must succeed; otherwise the error must begin
            // with the given text.
            EXPECT_TRUE(QByteArray(c.error).isEmpty()
                            ? r->error.isEmpty()
                            : r->error.startsWith(QString::fromUtf8(c.error)))
                << encoding << ": " << r->error.toStdString();
        }
    }
}

TEST(SvgReader, APathInsideAPathReadsTheInnerPiecesTwice) {
    // Each path start makes a new piece list and each path end reads the current one: the
    // outer path's own pieces are lost and the inner one's are read at both ends.
    SvgFiles files;
    const auto r = readFile(files.write(
        "nested.svg", R"(<svg><path d="M 0,0 L 1,1"><path d="M 5,5 L 6,6"/></path></svg>)"));
    ASSERT_EQ(r->error, QString());
    EXPECT_EQ(segmentsOf(r->svg.lineList), std::vector<Segment>({{5, -5, 6, -6}, {5, -5, 6, -6}}));
}

TEST(SvgReader, BadPathDataNamesThePathItsLineAndThePiece) {
    const struct {
        const char* data;
        const char* piece;
        const char* problem;
    } cases[] = {
        {"M 0,0 L 2,2 3,3", "\"L 2,2 3,3\"", "is not a valid coordinate pair"},
        {"M 1 1", "\"M 1 1\"", "is not a valid coordinate pair"},
        {"M 0,0 C 1,2,3,4,5,6", "\"C 1,2,3,4,5,6\"",
         "is not a valid curve (three coordinate pairs)"},
        {"M 0,0 C 1, 2 3,4 5,6", "\"C 1, 2 3,4 5,6\"",
         "is not a valid curve (three coordinate pairs)"},
        {"M 0,0 C 1,2 3,4", "\"C 1,2 3,4\"", "is not a valid curve (three coordinate pairs)"},
        {"M", "\"M\"", "is not a valid coordinate pair"},
        {"L ,1", "\"L ,1\"", "is not a valid coordinate pair"},
        {"L 1,", "\"L 1,\"", "is not a valid coordinate pair"},
        {"L 1,2x", "\"L 1,2x\"", "is not a valid coordinate pair"},
        {"L 1e999,0", "\"L 1e999,0\"", "is not a valid coordinate pair"},
    };
    SvgFiles files;
    for (const auto& c : cases) {
        const QString path =
            files.write("bad.svg", QByteArray("<svg>\n<path d=\"M 0,0\"/>\n\n<path\n d=\"") +
                                       c.data + "\"/>\n</svg>");
        const auto r = readFile(path);
        EXPECT_EQ(r->error, QStringLiteral("path 2 (line 4): %1 %2").arg(c.piece, c.problem))
            << c.data;
    }

    const auto noData =
        readFile(files.write("nod.svg", "<svg>\n<path d=''/>\n<path id='a'/></svg>"));
    EXPECT_EQ(noData->error, QStringLiteral("path 2 (line 3) has no \"d\" attribute"));

    // A long piece is shown cut short.
    const QByteArray longPiece = "L 1," + QByteArray(500, '9') + " 2";
    const auto tooLong =
        readFile(files.write("long.svg", "<svg><path d=\"" + longPiece + "\"/></svg>"));
    EXPECT_TRUE(tooLong->error.contains(QStringLiteral("…\" is not a valid coordinate pair")))
        << tooLong->error.toStdString();
    EXPECT_LT(tooLong->error.size(), 200);
}

TEST(SvgReader, FilesThatCannotBeParsedSayWhy) {
    SvgFiles files;
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {files.folder() + "/missing.svg", "cannot be read ("},
        {files.folder(), "cannot be read (it is a folder)"},
        {files.write("empty.svg", ""), "not well-formed XML at line 1"},
        {files.write("tags.svg", "<svg>\n<path d='M 0,0'>\n</svg>"),
         "not well-formed XML at line 3"},
        {files.write("text.svg", "M 0,0 L 1,1"), "not well-formed XML"},
        {files.write("prefix.svg", "<svg><a:path d='L 1,1'/></svg>"), "unbound prefix"},
        {files.write("entity.svg", "<svg><path d='L 1,1 &undeclared;'/></svg>"),
         "undefined entity"},
    };
    for (const auto& c : cases) {
        const auto r = readFile(c.path);
        EXPECT_TRUE(r->error.contains(QString::fromUtf8(c.says))) << r->error.toStdString();
    }
}
