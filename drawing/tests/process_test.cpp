/*
 * Tests the conversion from an SVG file to a card list. scaleSegments and markEmptySegments are
 * checked on hand-built segments, and processImage end to end on drawings that SvgFiles writes and
 * TestCatalogue's cards. The processImage tests check the French report, the card count and each
 * line's command list, how the size string is read in a locale, the message for each kind of bad
 * input, and the cards a catalogue must hold. They also check that the plain and indexed ordering
 * walks agree, on small drawings and on the shared real drawings when those are present.
 */
#include "drawing_test_support.h"
#include "process.h"
#include "shared_drawings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

// Each case moves the bounding box's minimum corner to the origin and scales by size over the
// larger side. In the first case both sides are 20, so the factor is 30/20 = 1.5 and (10,-20)
// becomes (0, (-20+40)·1.5) = (0,30).
TEST(ScaleSegments, MovesToTheOriginAndScalesTheLargerSide) {
    // In case two the width of 100 sets the factor 0.3. In case three the factor is 30/200 = 0.1,
    // which puts (200,100) at (20,10). A size of 0 sends every point to the origin.
    const struct {
        double x1, y1, x2, y2; // as read
        double minX, maxX, minY, maxY;
        double size;
        double sx1, sy1, sx2, sy2; // scaled
    } cases[] = {
        {10, -20, 30, -40, 10, 30, -40, -20, 30, 0, 30, 30, 0},
        {0, 0, 100, 0, 0, 100, 0, 0, 30, 0, 0, 30, 0}, // the height 0 is not larger
        {0, 0, 200, 100, 0, 200, 0, 100, 20, 0, 0, 20, 10},
        {5, 5, 6, 6, 0, 100, 0, 100, 0, 0, 0, 0, 0}, // size 0
    };
    for (const auto& c : cases) {
        auto line = segment(c.x1, c.y1, c.x2, c.y2);
        // The curve members get values that no case's scaling would produce, so the checks below
        // would show any change to them.
        line->x1Curve = 7;
        line->y2Curve = -8;
        LineList lines{line};
        scaleSegments(lines, c.minX, c.maxX, c.minY, c.maxY, c.size);
        EXPECT_DOUBLE_EQ(line->x1, c.sx1);
        EXPECT_DOUBLE_EQ(line->y1, c.sy1);
        EXPECT_DOUBLE_EQ(line->x2, c.sx2);
        EXPECT_DOUBLE_EQ(line->y2, c.sy2);
        EXPECT_EQ(line->x1Curve, 7);
        EXPECT_EQ(line->y2Curve, -8);
    }
}

TEST(MarkEmptySegments, MarksWhatRoundsToZero) {
    // The lengths are 0.5, 0.5 (the 0.3–0.4 diagonal), 0.51, 1.5 and 0: a length of 0.5 is marked
    // empty while 0.51 is not.
    LineList lines{segment(0, 0, 0.5, 0), segment(0, 0, 0.3, 0.4), segment(1, 1, 1.51, 1),
                   segment(0, 0, 1.5, 0), segment(2, 2, 2, 2)};
    markEmptySegments(lines);
    std::vector<bool> ignored;
    for (const LineRef& l : lines)
        ignored.push_back(l->ignored);
    EXPECT_EQ(ignored, std::vector<bool>({true, true, false, false, true}));
}

// A size of 24.7487373415292 on a drawing one unit wide and high makes the diagonal √2 × 24.7487…
// = 35 cm. That is written as 20 + 10 + five 1s, and with TG_45 and B_C this gives the 9 commands
// counted.
TEST(ProcessImage, ConvertsADrawingIntoItsCardList) {
    // One line at 45 degrees whose scaled length is 35 cm.
    TestCatalogue catalogue;
    SvgFiles files;
    const QString path = files.drawing("diagonal.svg", {"M 0,0 L 1,-1"});
    const Result<ImageConversion> c =
        processImage(path, "24.7487373415292", QLocale::c(), catalogue.listByName());
    ASSERT_TRUE(worked(c));
    const QString expected =
        QStringLiteral("Liste des cartes à insèrer pour tracer :\r\n"
                       "\"%1\"\r\n"
                       "_____________________________\r\n"
                       "\r\n"
                       "Tourner gauche 45, crayon levé:\r\n"
                       "TG_45 (45)\r\n"
                       "B_C\r\n"
                       "Avancer 35, crayon baissé:\r\n"
                       "AV_20 (20)\r\n"
                       "AV_10 (10)\r\n"
                       "AV_1 (1)\r\nAV_1 (1)\r\nAV_1 (1)\r\nAV_1 (1)\r\nAV_1 (1)\r\n"
                       "\r\n"
                       "_____________________________\r\n"
                       "9 commandes\r\n"
                       "35 cm de translation\r\n"
                       "45 ° de rotation\r\n")
            .arg(path);
    EXPECT_EQ(c->report, expected);
    EXPECT_EQ(c->cardCount, 9);
    ASSERT_EQ(c->lineList.size(), 1u);
    // commandLists gives one space-separated string per line, so the single diagonal yields one
    // entry.
    EXPECT_EQ(commandLists(c->lineList),
              QStringList({"TG_45 B_C AV_20 AV_10 AV_1 AV_1 AV_1 AV_1 AV_1"}));
}

// Under the Strict reader, a file holding only a circle and one whose path uses only lowercase
// commands both give no segments, yet the conversion succeeds with all-zero totals.
TEST(ProcessImage, ADrawingWithoutSegmentsGivesAnEmptyCardList) {
    TestCatalogue catalogue;
    SvgFiles files;
    for (const QString& path : {files.write("none.svg", "<svg><circle r='5'/></svg>"),
                                files.drawing("relative.svg", {"m 1,1 l 5,5 c 1,1 2,2 3,3"})}) {
        const Result<ImageConversion> c =
            processImage(path, "30", QLocale::c(), catalogue.listByName(), DrawingReader::Strict);
        ASSERT_TRUE(worked(c));
        EXPECT_EQ(c->cardCount, 0);
        EXPECT_TRUE(c->lineList.empty());
        EXPECT_TRUE(c->report.endsWith("\r\n\r\n_____________________________\r\n0 commandes\r\n"
                                       "0 cm de translation\r\n0 ° de rotation\r\n"));
    }
}

// In the French locale, "12,5" is read with its decimal comma as 12.5 cm across a drawing ten
// units wide.
TEST(ProcessImage, ReadsTheSizeAndWritesNumbersInTheLocale) {
    TestCatalogue catalogue;
    SvgFiles files;
    const QString path = files.drawing("line.svg", {"M 0,0 L 10,0"});
    const QLocale french(QLocale::French, QLocale::France);
    const Result<ImageConversion> c = processImage(path, "12,5", french, catalogue.listByName());
    ASSERT_TRUE(worked(c));
    // 12.5 cm straight ahead: AV_10 and two AV_1 (the half rounds to even), 12 cm really.
    EXPECT_EQ(commandLists(c->lineList), QStringList({"B_C AV_10 AV_1 AV_1"}));
    EXPECT_TRUE(c->report.contains("Avancer 12, crayon baissé:\r\n"));
    EXPECT_TRUE(c->report.contains("\r\n12 cm de translation\r\n"));

    // "0,75" still yields one AV_1, so a size under a centimetre gives a drawn card.
    const Result<ImageConversion> tenths =
        processImage(path, "0,75", french, catalogue.listByName());
    ASSERT_TRUE(worked(tenths));
    EXPECT_EQ(commandLists(tenths->lineList), QStringList({"B_C AV_1"}));
}

// Every message starts with the quoted path in native separators, then ": ", then the fault.
TEST(ProcessImage, ErrorsNameTheFileAndWhatIsWrong) {
    TestCatalogue catalogue;
    SvgFiles files;
    // For huge.svg the width 1e308 − (−1e308) = 2e308 exceeds the largest double. For point.svg
    // every point is (3,3), so both sides are 0. In far.svg, 1e7 over an extent of 2 units makes
    // each unit 5,000,000 cm.
    const struct {
        QString path;
        const char* size;
        const char* says;
    } cases[] = {
        {files.folder() + "/missing.svg", "30", "cannot be read"},
        {files.write("broken.svg", "<svg><path d='L 1,1'></svg>"), "30", "not well-formed XML"},
        {files.drawing("size.svg", {"M 0,0 L 1,1"}), "big", "the size \"big\" is not a number"},
        {files.write("nodata.svg", "<svg><path/></svg>"), "30", "path 1 (line 1) has no \"d\""},
        {files.drawing("number.svg", {"M 0,0 L 1,x"}), "30",
         "path 1 (line 2): \"L 1,x\" is not a valid coordinate pair"},
        {files.drawing("point.svg", {"M 3,3 L 3,3 L 3,3"}), "30", "the drawing has no extent"},
        {files.drawing("huge.svg", {"M -1e308,0 L 1e308,1"}), "30", "coordinates are too large"},
        {files.drawing("far.svg", {"M 0,0 L 1,1", "M 1,0 L 2,1"}), "1e7", "1,000,000 cm or more"},
    };
    for (const auto& c : cases) {
        const Result<ImageConversion> r = processImage(
            c.path, c.size, QLocale::c(), catalogue.listByName(), DrawingReader::Strict);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error().startsWith(u'"' + QDir::toNativeSeparators(c.path) + "\": "))
            << r.error().toStdString();
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(c.says))) << r.error().toStdString();
    }
}

// Each named card in turn is left out of a copy of the full catalogue, and the failure must quote
// that card's name.
TEST(ProcessImage, ACatalogueLackingADrawingCardIsNamed) {
    TestCatalogue full;
    SvgFiles files;
    const QString path = files.drawing("line.svg", {"M 0,0 L 10,0"});
    for (const char* missing : {"TD_1", "RE_20", "B_C", "L_C"}) {
        CardCollection partial;
        for (const CardRef& card : full.listByName()) {
            if (card->name != QLatin1String(missing))
                partial.add(card->name, card);
        }
        const Result<ImageConversion> r = processImage(path, "30", QLocale::c(), partial);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("\"%1\"").arg(missing)))
            << r.error().toStdString();
    }
}

// Both walks must give identical reports, and the indexed report must agree with its own line
// lists and card count.
TEST(ProcessImage, BothWalksGiveTheSameConversion) {
    TestCatalogue catalogue;
    SvgFiles files;
    const QString path = files.drawing("shapes.svg", {"M 0,0 L 10,0 L 10,10 L 0,10 L 0,0",
                                                      "M 20,20 C 25,25 30,30 35,20",
                                                      "M 5,5 L 5.2,5.1 L 30,2", "M 40,40 L 0,40"});
    const Result<ImageConversion> plain =
        processImage(path, "30", QLocale::c(), catalogue.listByName(), DrawingReader::Automatic,
                     OrderingWalk::Plain);
    const Result<ImageConversion> indexed =
        processImage(path, "30", QLocale::c(), catalogue.listByName(), DrawingReader::Automatic,
                     OrderingWalk::Indexed);
    ASSERT_TRUE(plain.ok() && indexed.ok());
    EXPECT_EQ(plain->report, indexed->report);
    expectReportMatchesLists(indexed->report, indexed->lineList, indexed->cardCount);
}

// Skips when no strict folder exists; each file there must convert with at least one card.
TEST(ProcessImage, ConvertsEveryRealDrawing) {
    const QString folder = sharedDrawingsFolder() + "/strict";
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no drawings in " << folder.toStdString();
    TestCatalogue catalogue;
    const QStringList names = QDir(folder).entryList({"*.svg"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + u'/' + name;
        const Result<ImageConversion> c =
            processImage(path, "30", QLocale::c(), catalogue.listByName());
        ASSERT_TRUE(worked(c));
        EXPECT_GT(c->cardCount, 0);
        expectReportMatchesLists(c->report, c->lineList, c->cardCount);
        // Only files under 60000 bytes also go through the plain walk, whose report must equal the
        // first conversion's.
        if (QFileInfo(path).size() < 60000) {
            const Result<ImageConversion> plain =
                processImage(path, "30", QLocale::c(), catalogue.listByName(),
                             DrawingReader::Automatic, OrderingWalk::Plain);
            ASSERT_TRUE(worked(plain));
            EXPECT_EQ(plain->report, c->report);
        }
    }
}
