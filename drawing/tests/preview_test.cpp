/*
 * Checks that planPreview turns lines and a size typed as text into a PreviewPicture. The checks
 * cover the frame, where each layer's lines land, how the margin rounds, and which sizes it
 * refuses with a message.
 */
#include "preview.h"
#include "preview_fixtures.h"

#include <gtest/gtest.h>

namespace {

// On an error the test fails, but an empty picture is still returned, so the caller's own checks
// still run.
PreviewPicture plan(const LineList& lines, const QString& size, PreviewLayers layers = {}) {
    Result<PreviewPicture> planned = planPreview(lines, size, QLocale::c(), layers);
    EXPECT_TRUE(planned.ok()) << planned.error().toStdString();
    return planned ? std::move(planned).value() : PreviewPicture();
}

} // namespace

TEST(Preview, LinesOfASmallDrawing) {
    const LineList lines = {previewSegment(0, 0, 10, 0, false), previewSegment(10, 0, 10, 20, true),
                            previewSegment(10, 20, 10, 20.4, true, true)};
    const PreviewPicture picture = plan(lines, "50");
    EXPECT_EQ(picture.margin, 1);
    EXPECT_EQ(picture.scale(), 52);
    // Points shift by the margin and y flips, so (10, 20) becomes (10+1, 50+1-20) = (11, 31); the
    // default layers show planned and real lines but not the pen-up move.
    const std::vector<std::pair<QLineF, QColor>> expected = {
        {{1, 51, 1, 1}, blue},       {{1, 1, 51, 1}, blue},     {{51, 1, 51, 51}, blue},
        {{51, 51, 1, 51}, blue},     {{11, 51, 11, 31}, black}, {{11.25, 51, 11.25, 31}, red},
        {{11, 31, 11, 30.6}, black}, // an ignored segment keeps its planned line only
    };
    EXPECT_EQ(picture.lines, expected);
}

TEST(Preview, MarginsAndLayers) {
    // The margins fit a fiftieth of the size, rounded half to even, and the scale adds both
    // margins: 100 gives 2 and 104.
    EXPECT_EQ(plan({}, "20").margin, 0);
    EXPECT_EQ(plan({}, "20").scale(), 20);
    EXPECT_EQ(plan({}, "100").margin, 2);
    EXPECT_EQ(plan({}, "100").scale(), 104);
    EXPECT_EQ(plan({}, "25").margin, 0); // 0.5 rounds to even
    EXPECT_EQ(plan({}, "75").margin, 2); // 1.5 rounds to even
    EXPECT_EQ(plan({}, "20").lines.size(), 4u);

    const LineList lines = {previewSegment(0, 0, 5, 0, false), previewSegment(5, 0, 5, 5, true)};
    const auto colours = [&](PreviewLayers layers) {
        std::vector<QColor> seen;
        for (const auto& [line, colour] : plan(lines, "30", layers).lines)
            if (colour != blue)
                seen.push_back(colour);
        return seen;
    };
    // Flags go planned, real, pen-up; colours follow segment order, so green precedes black.
    EXPECT_EQ(colours({true, true, false}), std::vector<QColor>({black, red}));
    EXPECT_EQ(colours({false, false, true}), std::vector<QColor>({green}));
    EXPECT_EQ(colours({true, false, true}), std::vector<QColor>({green, black}));
    EXPECT_TRUE(colours({false, false, false}).empty());
}

TEST(Preview, SizesThatCannotBePreviewedGiveAMessage) {
    for (const char* size : {"abc", "", "0", "-5", "16384", "1e9"}) {
        const Result<PreviewPicture> planned = planPreview({}, size, QLocale::c(), {});
        ASSERT_FALSE(planned.ok()) << size;
        EXPECT_TRUE(planned.error().contains(size)) << size;
    }
    // 16383 still plans, with 327.66 rounded to 328, while 16384 is refused; 29.6 rounds to 30.
    EXPECT_EQ(plan({}, "16383").margin, 328);
    EXPECT_EQ(plan({}, "29.6").size, 30);
}
