#include "preview_window.h"
#include "recording_prompts.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

LineRef segment(double x1, double y1, double x2, double y2, bool drawing, bool ignored = false) {
    auto line = std::make_shared<LineClass>();
    line->x1 = x1;
    line->y1 = y1;
    line->x2 = x2;
    line->y2 = y2;
    // The robot misses each planned point by a little.
    line->x1Real = x1 + 0.25;
    line->y1Real = y1;
    line->x2Real = x2 + 0.25;
    line->y2Real = y2;
    line->drawing = drawing;
    line->ignored = ignored;
    return line;
}

const QColor black(0, 0, 0), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);

PreviewPicture plan(const LineList& lines, const QString& size, PreviewLayers layers = {}) {
    auto planned = planPreview(lines, size, QLocale::c(), layers);
    EXPECT_TRUE(std::holds_alternative<PreviewPicture>(planned));
    return std::get<PreviewPicture>(planned);
}

} // namespace

TEST(Preview, LinesOfASmallDrawing) {
    const LineList lines = {segment(0, 0, 10, 0, false), segment(10, 0, 10, 20, true),
                            segment(10, 20, 10, 20.4, true, true)};
    const PreviewPicture picture = plan(lines, "50");
    EXPECT_EQ(picture.margin, 1);
    EXPECT_EQ(picture.scale(), 52);
    const std::vector<std::pair<QLineF, QColor>> expected = {
        {{1, 51, 1, 1}, blue},       {{1, 1, 51, 1}, blue},     {{51, 1, 51, 51}, blue},
        {{51, 51, 1, 51}, blue},     {{11, 51, 11, 31}, black}, {{11.25, 51, 11.25, 31}, red},
        {{11, 31, 11, 30.6}, black}, // an ignored segment keeps its planned line only
    };
    EXPECT_EQ(picture.lines, expected);
}

TEST(Preview, MarginsAndLayers) {
    EXPECT_EQ(plan({}, "20").margin, 0);
    EXPECT_EQ(plan({}, "20").scale(), 20);
    EXPECT_EQ(plan({}, "100").margin, 2);
    EXPECT_EQ(plan({}, "100").scale(), 104);
    EXPECT_EQ(plan({}, "25").margin, 0); // 0.5 rounds to even
    EXPECT_EQ(plan({}, "75").margin, 2); // 1.5 rounds to even
    EXPECT_EQ(plan({}, "20").lines.size(), 4u);

    const LineList lines = {segment(0, 0, 5, 0, false), segment(5, 0, 5, 5, true)};
    const auto colours = [&](PreviewLayers layers) {
        std::vector<QColor> seen;
        for (const auto& [line, colour] : plan(lines, "30", layers).lines)
            if (colour != blue)
                seen.push_back(colour);
        return seen;
    };
    EXPECT_EQ(colours({true, true, false}), std::vector<QColor>({black, red}));
    EXPECT_EQ(colours({false, false, true}), std::vector<QColor>({green}));
    EXPECT_EQ(colours({true, false, true}), std::vector<QColor>({green, black}));
    EXPECT_TRUE(colours({false, false, false}).empty());
}

TEST(Preview, SizesThatCannotBePreviewedGiveAMessage) {
    for (const char* size : {"abc", "", "0", "-5", "16384", "1e9"}) {
        const auto planned = planPreview({}, size, QLocale::c(), {});
        ASSERT_TRUE(std::holds_alternative<QString>(planned)) << size;
        EXPECT_TRUE(std::get<QString>(planned).contains(size)) << size;
    }
    EXPECT_EQ(plan({}, "16383").margin, 328);
    EXPECT_EQ(plan({}, "29.6").size, 30);
}

TEST(Preview, TheWindowRedrawsOnClicksAndKeepsItsPicture) {
    LineList lines = {segment(0, 0, 10, 0, false), segment(10, 0, 10, 20, true)};
    QString size = "20";
    RecordingPrompts prompts;
    Preview window(
        lines, [&] { return size; }, prompts);
    window.show();
    window.drawPreview(lines);
    ASSERT_TRUE(window.zone()->picture());

    // The real path is painted red: read it back from the window's pixels.
    const auto pixelAt = [&](double x, double y) {
        const QImage shot = window.zone()->grab().toImage();
        const double unit = shot.width() / 20.0;
        return shot.pixelColor(int(x * unit), int((20 - y) * unit));
    };
    EXPECT_EQ(pixelAt(10.25, 5), red);

    auto* real = window.findChild<QCheckBox*>("CheckReal");
    QTest::mouseClick(real, Qt::LeftButton);
    EXPECT_FALSE(real->isChecked());
    EXPECT_EQ(pixelAt(10.25, 5), QColor(Qt::white));
    EXPECT_EQ(pixelAt(10, 5), black);

    // A new size shows only after a click; a size that cannot be previewed keeps the picture.
    size = "40";
    EXPECT_EQ(window.zone()->picture()->size, 20);
    QTest::mouseClick(window.zone(), Qt::LeftButton);
    EXPECT_EQ(window.zone()->picture()->size, 40);
    size = "quarante";
    QTest::mouseClick(window.zone(), Qt::LeftButton);
    EXPECT_EQ(window.zone()->picture()->size, 40);
    EXPECT_EQ(prompts.errors.size(), 1);
}

TEST(Preview, TheLayerBoxesAreTheLegend) {
    LineList lines;
    RecordingPrompts prompts;
    Preview window(
        lines, [] { return QString("20"); }, prompts);
    window.show();
    // Each box's background, beside its caption, is the colour of the lines it switches on.
    const auto background = [&](const char* name) {
        auto* box = window.findChild<QCheckBox*>(name);
        const QImage shot = box->grab().toImage();
        return shot.pixelColor(shot.width() - 2, shot.height() / 2);
    };
    EXPECT_EQ(background("CheckReal"), red);
    EXPECT_EQ(background("CheckInterLine"), green);
    EXPECT_EQ(background("CheckImage"), window.palette().color(QPalette::Window));
}
