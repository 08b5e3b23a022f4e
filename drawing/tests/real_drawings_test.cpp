/*
 * Checks conversions of the shared real drawings in three ways. Where the automatic choice is the
 * strict reader, its drawn lines must lie within a millimetre of the full reader's. The card lists
 * of the strict folder must hash to fixed SHA-256 values under the shipped settings. Each
 * original's planned lines must fall on the outlines that Qt SVG renders. Two helpers do the
 * measuring: coverage paints a file's outlines into a preview-sized image and counts the samples
 * along the planned lines that find ink nearby, and farthestFrom gives the largest distance from
 * one plan's drawn lines to another's.
 */
#include "card_list.h"
#include "drawing_test_support.h"
#include "preview.h"
#include "process.h"
#include "shared_drawings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The catalogue of the settings file shipped with the program, at the nominal steps.
class ShippedCatalogue {
public:
    // The settings file named by RUVO_SHIPPED_SETTINGS is copied into a fresh temporary folder,
    // and cardListClass reads that copy with a callback that always returns false.
    ShippedCatalogue() {
        QFile::copy(QStringLiteral(RUVO_SHIPPED_SETTINGS), dir_.filePath("Ruvo Manager.ini"));
        cards_ = std::make_unique<cardListClass>(dir_.filePath("Ruvo Manager.ini"), dir_.path(),
                                                 [] { return false; });
    }
    const CardCollection& listByName() const { return cards_->listByName(); }

private:
    // Declared before cards_, so the folder exists when cards_ is built, and since members are
    // destroyed in reverse order it is removed only after cards_ is gone.
    QTemporaryDir dir_;
    std::unique_ptr<cardListClass> cards_;
};

// The share of the planned lines (sampled every half pixel) that lie within reach pixels of the
// outlines of the file as Qt SVG paints it (every shape it fills or strokes, traced one pixel
// wide), both drawn at the preview's scale.
double coverage(const QString& path, const LineList& planned, double minX, double minY,
                double extent, double size, double reach) {
    constexpr int side = previewAreaSide;
    // With size 30 the margin is round(0.6) = 1 cm on each side, so the 32 cm square spans side
    // pixels, side/32 to the centimetre.
    const double margin = std::round(size * 2 / 100);
    const double pixels = side / (size + 2 * margin); // per centimetre
    const double scale = size / extent;               // centimetres per file unit

    QImage ink(side, side, QImage::Format_ARGB32_Premultiplied);
    // Starting fully transparent means only pixels that the outlines paint carry alpha for the
    // test below.
    ink.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    // A cosmetic pen stays one pixel wide whatever the transform's scale, so outlines are traced
    // thin at any drawing extent.
    pen.setCosmetic(true);
    painter.setPen(pen);
    // File units (y downwards) to the preview's pixels.
    const QTransform toPreview(scale * pixels, 0, 0, scale * pixels,
                               (margin - minX * scale) * pixels,
                               (margin + size + minY * scale) * pixels);
    // QTransform products apply left to right, so each outline's own transform runs first and
    // toPreview second. toPreview sends x to (margin + (x − minX)·scale)·pixels, the same column
    // the planned lines' x reaches below.
    for (const SvgOutline& o : recordOutlines(renderer, renderer.viewBoxF()).outlines) {
        painter.setTransform(o.transform * toPreview);
        painter.drawPath(o.path);
    }
    painter.end();

    const auto inked = [&](QPointF p) {
        // reach is rounded up to bound the square searched. A pixel counts only if its centre lies
        // within reach of p and its alpha is at least 32 of 255, so the faintest antialiased
        // fringe does not count.
        const int r = static_cast<int>(std::ceil(reach));
        for (int y = int(p.y()) - r; y <= int(p.y()) + r; ++y)
            for (int x = int(p.x()) - r; x <= int(p.x()) + r; ++x) {
                // Pixels beyond the image are skipped rather than read.
                if (x < 0 || y < 0 || x >= side || y >= side)
                    continue;
                if (std::hypot(x + 0.5 - p.x(), y + 0.5 - p.y()) <= reach &&
                    qAlpha(ink.pixel(x, y)) >= 32)
                    return true;
            }
        return false;
    };
    int samples = 0;
    int covered = 0;
    for (const LineRef& l : planned) {
        // Pen-up moves are not sampled, but every drawing line is, including ignored ones.
        if (!l->drawing)
            continue;
        // Planned y runs upwards, so it is subtracted from margin + size to give the image row,
        // while x only gains the margin.
        const QPointF a((margin + l->x1) * pixels, (margin + size - l->y1) * pixels);
        const QPointF b((margin + l->x2) * pixels, (margin + size - l->y2) * pixels);
        // Twice the pixel length puts a sample every half pixel. The n + 1 samples include both
        // ends, and a line under half a pixel long still gets its two ends.
        const int n = std::max(1, static_cast<int>(QLineF(a, b).length() * 2));
        for (int i = 0; i <= n; ++i) {
            ++samples;
            covered += inked(a + (b - a) * (double(i) / n)) ? 1 : 0;
        }
    }
    // With no drawn lines the share is 0 rather than a division by zero.
    return samples ? double(covered) / samples : 0;
}

// The farthest that a point of one plan's drawn lines (sampled every millimetre) lies from the
// other plan's drawn lines, in centimetres.
double farthestFrom(const LineList& from, const LineList& to) {
    std::vector<QLineF> lines;
    // Only pen-down lines that are not ignored take part, on either side.
    for (const LineRef& l : to) {
        if (l->drawing && !l->ignored)
            lines.emplace_back(l->x1, l->y1, l->x2, l->y2);
    }
    double farthest = 0;
    for (const LineRef& l : from) {
        if (!l->drawing || l->ignored)
            continue;
        const QLineF line(l->x1, l->y1, l->x2, l->y2);
        // Ten steps per centimetre puts a sample every millimetre; a zero-length line gets n = 1,
        // so its one point is sampled twice.
        const int n = std::max(1, static_cast<int>(line.length() * 10));
        for (int i = 0; i <= n; ++i) {
            const QPointF p = line.pointAt(double(i) / n);
            // If `to` holds no drawn lines, nearest stays infinite and so does the result.
            double nearest = HUGE_VAL;
            for (const QLineF& m : lines) {
                const QPointF d = m.p2() - m.p1();
                const double squared = QPointF::dotProduct(d, d);
                // Clamping the projection to [0,1] gives the nearest point on the segment rather
                // than on its infinite line, and a zero-length segment uses its single point.
                const double t =
                    squared > 0 ? std::clamp(QPointF::dotProduct(p - m.p1(), d) / squared, 0.0, 1.0)
                                : 0;
                nearest = std::min(nearest, QLineF(p, m.p1() + t * d).length());
            }
            // The result is one-sided: a line of `to` far from every line of `from` does not raise
            // it, which is why the test below takes both directions.
            farthest = std::max(farthest, nearest);
        }
    }
    return farthest;
}

} // namespace

// Converts each drawing in "strict", then in "originals", with processImage's default reader. Only
// where that conversion reports the Strict reader does it convert again with the Full reader and
// require the two plans to be within 0.1 cm of each other both ways.
TEST(RealDrawings, WhereAutoChoosesTheStrictReaderItDrawsWhatTheFullOneDraws) {
    const QString folder = sharedDrawingsFolder();
    if (!QDir(folder + "/strict").exists())
        GTEST_SKIP() << "no drawings in " << folder.toStdString();
    TestCatalogue catalogue;
    int strict = 0;
    for (const char* kind : {"strict", "originals"}) {
        for (const QString& name :
             QDir(folder + u'/' + kind).entryList({"*.svg"}, QDir::Files, QDir::Name)) {
            SCOPED_TRACE((kind + ('/' + name)).toStdString());
            const QString path = folder + u'/' + kind + u'/' + name;
            const Result<ImageConversion> automaticConversion =
                processImage(path, "30", QLocale::c(), catalogue.listByName());
            ASSERT_TRUE(worked(automaticConversion));
            const ImageConversion& automatic = *automaticConversion;
            if (automatic.reader != DrawingReader::Strict)
                continue;
            ++strict;
            const Result<ImageConversion> fullConversion =
                processImage(path, "30", QLocale::c(), catalogue.listByName(), DrawingReader::Full);
            ASSERT_TRUE(worked(fullConversion));
            const ImageConversion& full = *fullConversion;
            const double apart = std::max(farthestFrom(automatic.lineList, full.lineList),
                                          farthestFrom(full.lineList, automatic.lineList));
            std::printf("auto strict %-40s %.3f cm apart\n", qPrintable(name), apart);
            EXPECT_LE(apart, 0.1);
        }
    }
    // The printed count shows how many drawings the comparison actually covered.
    std::printf("auto chose the strict reader for %d drawings\n", strict);
}

// Each strict file is converted with the Strict reader and the shipped catalogue. Its report is
// then normalised, CRLF to LF and the quoted absolute path to "strict/NAME", so the hash does not
// depend on where the folder lies.
TEST(RealDrawings, StrictFilesGiveTheCardListsTheyGaveBefore) {
    const QString folder = sharedDrawingsFolder();
    if (!QDir(folder + "/strict").exists())
        GTEST_SKIP() << "no drawings in " << folder.toStdString();
    // SHA-256 of the card lists that "ruvo-manager convert strict/NAME.svg --size 30
    // --no-corrections --reader strict" printed in the C locale, with the shipped settings file,
    // before the full reader existed.
    const std::map<QString, QByteArray> before = {
        {"adwaita_parental_controls",
         "b3d57f8bbf79f4cb01ff675a530a09252cfff6c1826afee16252235eb42f2710"},
        {"feather_aperture", "322f73e617ca83bc5f50ffe902afcd30e00a8d2c7e3a50c7ee9631b8ba2ff860"},
        {"feather_compass", "d6dc78a4e373acd4b6c098437c73e7f62f1be714bbd34c30eb95b687bf4f7da3"},
        {"feather_feather", "7dc3785b2cccbf466ef9629e05aa5f349d3cdc0184b6ca85135dfb99a7a17420"},
        {"feather_umbrella", "cdcd3ca13c7de38bfcc2038233f9d7888694b4d1ed484b3b57205b2604cbb420"},
        {"glyph_sundae_8", "77afa483a4164673b35c810d7b66df4fed20d60efb641731d3dd8885430e1459"},
        {"glyph_sundae_A", "6d4b8df317020dfb8ef856266ee06c3aff1df74707a127486464351fd311f679"},
        {"glyph_sundae_R", "fa7d3912af20ef8342ea5a6c8f13852733947022b0d6e04e1c5d8c72479ba582"},
        {"glyph_sundae_amp", "c85a19fe79c3ffce0c5e9a7b6b403d91027a44c1730a92928f87256d18c28920"},
        {"kanjivg_latin_A", "242d5eaaba01a446ed730628d8689db8da18e53295575dea234a35aa716247bc"},
        {"kanjivg_latin_g", "03df0937b0a6081851039a1232c68fc961839b79e4a8332b115c362c3856ba30"},
        {"kanjivg_ryu", "8858f4fc9b994901b82bc711e5e26be7e06bfefc1c024d2a04eb08487bea3a9a"},
        {"kanjivg_sho", "34faabfea73660e77c8e5dff03720b948d03d2f7510e618ff38de56dad0b82fe"},
        {"kanjivg_utsu", "3b060627e3ea5b39cc73d93ebadd402cd3ef709ee2506b420394186097c9f5ff"},
        {"lucide_anchor", "5bf2345a9502612c893e2f0f0a42936518fcba67fe7b3a291b74a2ec0f5ad22a"},
        {"lucide_bike", "138362b669742e738fe84bf948b6e51b107528d8202a46884e9bab96f133759d"},
        {"lucide_flower", "46a4fa285ce13956252eb5129700a301200d110939dcf3ff0a0ec70669477785"},
        {"lucide_heart", "f5e19c90a127f14993bb103f795cd5a093398b6d044b9ede34f1686870f641fd"},
        {"lucide_house", "e07517bbaf212b88e1ebc00ddc201f3fed1e244b7a769dcf49d144f5b030ec5c"},
        {"lucide_map_pin", "7488f2fcd533875e1a78b3b98eaf58866423a058cf7a568f9eb6835832598ad7"},
        {"lucide_rabbit", "32689244008c48894b7801ad1ce3291e9202278d3bf0917ae6b112830306984f"},
        {"lucide_sailboat", "7e468e24ddbff9692bc160fe6306a13cce4d72794a5251826b1f178d468f22a3"},
        {"map_colorado", "31098d18dbbc2dd9c83cce52c042ba44826f18510b4c11b1f6e78289b16c862e"},
        {"map_greece", "1abc8a2134ecfcf1798f99156f607ed6eaaf3d49648aceb31fe5c9953cea89eb"},
        {"map_iceland", "8685cb83694d5ca2958634acc425a5b040a8f7a8c815cc4310dbdd027907a0f9"},
        {"map_world_states", "c9f44253f3b904ff7c078e03bbd9413500f28cb51be371b1e654dd2ffb7b9c97"},
        {"openmoji_bicycle", "41b2b017e3ef9b9db62e74cdf0b52e2f0ea14fc8af1fbd6834ea1a6d216649bb"},
        {"openmoji_dharma_wheel",
         "37589db2b3230ae43fce7a91c99b28a31dff5fd5346e5ff9e0b5f12d3177e73a"},
        {"openmoji_lady_beetle",
         "19422259a79ff77cc65a23b81156b67345c51a916e7e156666352da926f8d8aa"},
        {"simpleicons_express", "c8fcb716e5a02f9b9d177582a2e7b0cb53bcbcec112e120667255b3c237db4db"},
        {"simpleicons_googlegemini",
         "2a1f914d0bea2c30fc83828578a4a24228e415e2cefe2e2f5cad089a2cd1b246"},
        {"simpleicons_opengl", "c8edd98b9bd87bbc76e4acce51a7cd55956b70c31e609cf7625e39d36e7279ac"},
        {"simpleicons_tidyverse",
         "6c1b4e9f2021c493e7bdd578c691473070784402eaba685519e00e2e32ef2e12"},
        {"tabler_accessible_off",
         "013d1ea30675e71bb8013d7348eb8e109f19daf67b846146cb8ec42cc620490d"},
        {"tabler_bike", "f7605cdc789444556acfd59d5e908c796a9857e9cffb2afd2db30e0ba9ffebbd"},
        {"w3c_arcs01", "a192c4095b15b81ce30179b5692a57bdf69cb5d52ef0438a55fd947a6ece3d87"},
        {"w3c_cubic01", "70a98caa2515092d8383089e43e4c10e2d31b6e780836743806b06e42992faee"},
        {"w3c_ellipse01", "dd92c01cbc4851275a6e7b2119ed157a81f8a5c75af2aa7915fe0d3f928eb9f1"},
        {"w3c_nested_transforms",
         "9aa4acac6096e16be43af4474ff48f40015bca2738d4d75544be857cfeef0a55"},
        {"w3c_quad01", "83bdeb8f10e97ac9e82347685a44369086608e312ae9019203edf0a737604119"},
        {"w3c_rect02", "cd8852d13f5f7f363fa8840dd8f13b0588f398e6e1396e48fa42491459745384"},
        {"w3c_skew", "820e051f4b4362136aeea02ff2f3503791fe2dfb1168ab7451c6d398b70f2eda"},
    };
    ShippedCatalogue catalogue;
    const QStringList names =
        QDir(folder + "/strict").entryList({"*.svg"}, QDir::Files, QDir::Name);
    // The folder must hold exactly one file per table entry, so an added or removed drawing fails
    // before any hash is compared.
    ASSERT_EQ(names.size(), qsizetype(before.size()));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + "/strict/" + name;
        const Result<ImageConversion> conversion =
            processImage(path, "30", QLocale::c(), catalogue.listByName(), DrawingReader::Strict);
        ASSERT_TRUE(worked(conversion));
        const ImageConversion& c = *conversion;
        const QString printed = QString(c.report)
                                    .replace("\r\n", "\n")
                                    .replace(u'"' + path + u'"', "\"strict/" + name + u'"');
        // completeBaseName drops ".svg" to match the table's keys.
        const auto it = before.find(QFileInfo(name).completeBaseName());
        ASSERT_NE(it, before.end());
        EXPECT_EQ(QCryptographicHash::hash(printed.toUtf8(), QCryptographicHash::Sha256).toHex(),
                  it->second);
    }
}

// Each original must give cards and a consistent report. It is then read again with the Full
// reader, traced at 30 and scaled, and the lines are measured against the SVG rendering with a
// reach of 7 pixels.
TEST(RealDrawings, EveryOriginalConvertsAndLiesOnItsRendering) {
    const QString folder = sharedDrawingsFolder() + "/originals";
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no drawings in " << folder.toStdString();
    TestCatalogue catalogue;
    const QStringList names = QDir(folder).entryList({"*.svg"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + u'/' + name;
        const Result<ImageConversion> conversion =
            processImage(path, "30", QLocale::c(), catalogue.listByName());
        ASSERT_TRUE(worked(conversion));
        const ImageConversion& c = *conversion;
        EXPECT_GT(c.cardCount, 0);
        expectReportMatchesLists(c.report, c.lineList, c.cardCount);

        // The planned lines, as the preview draws them, against the outlines Qt SVG paints.
        Result<ImageReading> read = readImage(path, DrawingReader::Full);
        ASSERT_TRUE(worked(read));
        ImageReading& reading = *read;
        ASSERT_TRUE(worked(traceImage(reading, 30)));
        // The extent and minimum corner passed to coverage come from this reading, the same values
        // scaleSegments uses, so the outlines and the planned lines land in one frame.
        const double extent = drawingExtent(reading.minX, reading.maxX, reading.minY, reading.maxY);
        LineList planned = reading.lineList;
        scaleSegments(planned, reading.minX, reading.maxX, reading.minY, reading.maxY, 30);
        const double share = coverage(path, planned, reading.minX, reading.minY, extent, 30, 7);
        std::printf("coverage %-32s %6.2f %%\n", qPrintable(name), 100 * share);
        // Curves are followed within 1 mm and pieces merged within 2 mm: 3 mm, 5.5 pixels at this
        // scale, and a pixel and a half for the drawing of both. Pieces forced longer than the
        // details they stand for (under half a centimetre) may stray further: a few samples.
        EXPECT_GE(share, 0.995);
    }
}
