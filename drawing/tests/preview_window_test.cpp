/*
 * Drives the Preview window through its widgets and checks the result in grabbed pixels. A picture
 * is planned from the lines and from a size read through a callback, then painted into the zone.
 * Layer boxes repaint on click, a click on the zone re-reads the size, and refused sizes are
 * reported through the prompts object.
 */
#include "preview_fixtures.h"
#include "preview_window.h"
#include "recording_prompts.h"

#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

TEST(Preview, TheWindowRedrawsOnClicksAndKeepsItsPicture) {
    LineList lines = {previewSegment(0, 0, 10, 0, false), previewSegment(10, 0, 10, 20, true)};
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
        // Size 20 has no margin, so the zone's width spans exactly 20 drawing units, and y is
        // flipped into image rows.
        const double unit = shot.width() / 20.0;
        return shot.pixelColor(int(x * unit), int((20 - y) * unit));
    };
    EXPECT_EQ(pixelAt(10.25, 5), red);

    auto* real = window.findChild<QCheckBox*>("CheckReal");
    QTest::mouseClick(real, Qt::LeftButton);
    EXPECT_FALSE(real->isChecked());
    // Unticking the real layer repaints at once: the red pixel turns white, while the planned line
    // at x 10 stays black.
    EXPECT_EQ(pixelAt(10.25, 5), QColor(Qt::white));
    EXPECT_EQ(pixelAt(10, 5), black);

    // A new size shows only after a click; a size that cannot be previewed keeps the picture.
    size = "40";
    EXPECT_EQ(window.zone()->picture()->size, 20);
    // The callback is read only on a click on the zone; "quarante" fails to plan, so the 40
    // picture stays and one error is recorded.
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
        // The sample is taken near the right edge at half height, away from the caption text.
        return shot.pixelColor(shot.width() - 2, shot.height() / 2);
    };
    EXPECT_EQ(background("CheckReal"), red);
    EXPECT_EQ(background("CheckInterLine"), green);
    // The image box has no line colour of its own, so it shows the window's background.
    EXPECT_EQ(background("CheckImage"), window.palette().color(QPalette::Window));
}

TEST(Preview, HiddenLinesAreAChoiceThatAsksForANewConversion) {
    LineList lines;
    RecordingPrompts prompts;
    Preview window(
        lines, [] { return QString("20"); }, prompts);
    window.show();
    auto* box = window.findChild<QCheckBox*>("CheckHiddenLines");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), QString::fromUtf8("Traits cachés"));
    EXPECT_FALSE(box->toolTip().isEmpty());
    EXPECT_FALSE(window.keepsHiddenLines());
    int asked = 0;
    // The count shows that one click flips keepsHiddenLines and emits hiddenLinesChanged exactly
    // once.
    QObject::connect(&window, &Preview::hiddenLinesChanged, [&] { ++asked; });
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(window.keepsHiddenLines());
    EXPECT_EQ(asked, 1);
}
