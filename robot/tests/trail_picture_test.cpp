/*
 * Checks the trail pictures. trailSvg gives one path per run of joined segments, in centimetres
 * with y flipped and a centimetre of margin. trailImage draws black on white and scales large
 * trails down. The write functions name the file when they fail and leave an existing file as it
 * was on a full disk.
 */
#include "file_system.h"
#include "robot_test_support.h"
#include "test_printers.h"
#include "trail_picture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns each line into a trail segment from p1 to p2, with 0 for the remaining field.
std::vector<TrailSegment> trailOf(std::initializer_list<QLineF> lines) {
    std::vector<TrailSegment> trail;
    for (const QLineF& l : lines)
        trail.push_back({l.p1(), l.p2(), 0});
    return trail;
}

} // namespace

TEST(TrailPicture, SvgHasOnePathOfAbsoluteLinesPerRunOfJoinedSegments) {
    const QString svg = trailSvg(
        trailOf({{0, 0, 10, 0}, {10, 0, 10, 2.5}, {20, 5, 20.123456, -3}, {20.123456, -3, 0, 0}}));
    QStringList paths;
    const QRegularExpression d(QStringLiteral("<path d=\"([^\"]*)\""));
    for (auto m = d.globalMatch(svg); m.hasNext();)
        paths.append(m.next().captured(1));
    // Y is negated, so 2.5 becomes -2.5, and coordinates keep six significant digits: 20.123456
    // gives 20.1235.
    EXPECT_EQ(paths, (QStringList{"M 0,0 L 10,0 L 10,-2.5", "M 20,-5 L 20.1235,3 L 0,0"}));
    // Centimetres, y downwards, a centimetre of margin.
    EXPECT_TRUE(svg.contains(
        QStringLiteral("width=\"22.1235cm\" height=\"10cm\" viewBox=\"-1 -6 22.1235 10\"")))
        << svg.toStdString();
}

TEST(TrailPicture, PngShowsTheTrailInBlackOnWhite) {
    const QImage image = trailImage(trailOf({{0, 0, 10, 0}, {10, 0, 10, 5}}));
    const int px = trailPngPixelsPerCm;
    // The trail spans 10 by 5 cm, and a centimetre of margin on each side makes 12 by 7 cm.
    ASSERT_EQ(image.size(), QSize(12 * px, 7 * px));
    // y up on the floor, down in the picture: the horizontal line is at the bottom.
    EXPECT_EQ(image.pixelColor(6 * px, 6 * px), QColor(Qt::black));
    // Picture x = 11 cm is floor x = 10 after the margin, where the vertical line runs.
    EXPECT_EQ(image.pixelColor(11 * px, 3 * px), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(6 * px, 3 * px), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));

    // A trail too big for the picture is scaled down; an empty one gives a blank floor.
    EXPECT_EQ(trailImage(trailOf({{0, 0, 1000, 0}})).width(), trailPngMaxSide);
    const QImage blank = trailImage({});
    EXPECT_EQ(blank.size(), QSize(22 * px, 22 * px));
    EXPECT_EQ(blank.pixelColor(11 * px, 11 * px), QColor(Qt::white));
}

TEST(TrailPicture, WritingReplacesTheFileOrNamesIt) {
    const QTemporaryDir dir;
    const auto trail = trailOf({{0, 0, 3, 4}});
    const QString png = dir.filePath("out.png");
    const QString svg = dir.filePath("out.svg");
    // A file is already there, so the write has to replace it.
    writeFileBytes(png, "old");
    EXPECT_TRUE(worked(writeTrailPng(trail, png)));
    EXPECT_EQ(QImage(png).size(), trailImage(trail).size());
    EXPECT_TRUE(worked(writeTrailSvg(trail, svg)));
    EXPECT_EQ(readFileBytes(svg), trailSvg(trail).toUtf8());

    const QString missing = dir.filePath("no/such/folder/out.png");
    const Result<void> refused = writeTrailPng(trail, missing);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().startsWith(
        QStringLiteral("The file \"%1\" cannot be written").arg(missing)))
        << refused.error().toStdString();
}

TEST(TrailPicture, AFullDiskKeepsThePreviousPicturesAndSaysSo) {
    SmallFileSystem disk(64);
    // When the small file system cannot be set up, the test is skipped with its reason.
    if (!disk.ok())
        GTEST_SKIP() << disk.skipReason();
    const auto trail = trailOf({{0, 0, 30, 40}});
    const QString png = disk.filePath("out.png");
    const QString svg = disk.filePath("out.svg");
    writeFileBytes(png, "old picture");
    writeFileBytes(svg, "old drawing");
    // The old contents are written before the disk is filled, so the checks below show that a
    // failed write leaves them as they were.
    disk.fill();
    EXPECT_EQ(
        writeTrailPng(trail, png).error(),
        QStringLiteral("The file \"%1\" cannot be written: No space left on device.").arg(png));
    EXPECT_EQ(
        writeTrailSvg(trail, svg).error(),
        QStringLiteral("The file \"%1\" cannot be written: No space left on device.").arg(svg));
    EXPECT_EQ(readFileBytes(png), "old picture");
    EXPECT_EQ(readFileBytes(svg), "old drawing");
}
