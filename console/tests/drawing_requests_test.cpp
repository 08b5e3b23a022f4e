#include "drawing_requests.h"

#include "test_settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What a display was told, in order: "on", "off", and the thousandths of each progress.
struct RecordingDisplay : ConversionDisplay {
    void setConverting(bool converting) override { told.append(converting ? "on" : "off"); }
    void setConversionProgress(const QString& text, int permille) override {
        EXPECT_TRUE(text.startsWith("Converting the drawing: ")) << text.toStdString();
        told.append(QString::number(permille));
        progress.append(permille);
    }
    // What it was told but the progress.
    QStringList changes() const {
        QStringList c = told;
        c.removeIf([](const QString& t) { return t != "on" && t != "off"; });
        return c;
    }
    QStringList told;
    QList<int> progress;
};

struct DrawingRequestsTest : ::testing::Test {
    DrawingRequestsTest() {
        settings.set("transformation", "size", "30");
        EXPECT_TRUE(cards.init());
    }
    QString drawing(const QString& name, int paths) {
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
        for (int i = 0; i < paths; ++i)
            svg += "<path d=\"M " + QByteArray::number(i % 997) + ",0 L 0," +
                   QByteArray::number(10 + i % 13) + "\"/>";
        const QString path = dir.filePath(name);
        writeFileBytes(path, svg + "</svg>");
        return path;
    }
    DrawingOrder order(const QString& path) const {
        return requests->order(path, "30", QLocale::c());
    }
    // Runs the event loop until nothing converts.
    void waitForEnd() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !requests->isConverting(); }, 60000));
    }

    TestSettings settings;
    cardListClass cards{settings.path(), "/opt/ruvo"};
    QTemporaryDir dir;
    std::unique_ptr<DrawingRequests> requests = std::make_unique<DrawingRequests>(cards);
    RecordingDisplay display;
    QList<Result<ImageConversion>> delivered;
    DrawingRequests::Converted keep = [this](Result<ImageConversion> c) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        EXPECT_EQ(display.told.last(), "off") << "the display is told first";
        delivered.append(std::move(c));
    };
};

} // namespace

// While the drawing converts, the asking thread goes on (it shows the progress as it comes);
// then it gets the conversion the command line gets.
TEST_F(DrawingRequestsTest, DeliversOnTheAskingThreadWhatTheCommandLineGets) {
    const QString path = drawing("paths.svg", 20000);
    requests->start(order(path), display, keep);
    EXPECT_TRUE(requests->isConverting());
    waitForEnd();
    ASSERT_EQ(delivered.size(), 1);
    const Result<ImageConversion> direct = DrawingRequests::convert(order(path));
    ASSERT_TRUE(direct) << direct.error().toStdString();
    ASSERT_TRUE(delivered[0]) << delivered[0].error().toStdString();
    EXPECT_EQ(delivered[0]->report, direct->report);
    EXPECT_EQ(delivered[0]->cardCount, direct->cardCount);
    EXPECT_EQ(delivered[0]->lineList.size(), direct->lineList.size());
    EXPECT_EQ(display.changes(), QStringList({"on", "off"}));
    EXPECT_GE(display.progress.size(), 3);
    EXPECT_TRUE(std::is_sorted(display.progress.begin(), display.progress.end()));
    EXPECT_GT(display.progress.last(), display.progress.first());

    // A failed conversion is delivered with its message.
    requests->start(order(dir.filePath("missing.svg")), display, keep);
    waitForEnd();
    ASSERT_EQ(delivered.size(), 2);
    EXPECT_TRUE(delivered[1].error().contains("missing.svg")) << delivered[1].error().toStdString();
}

TEST_F(DrawingRequestsTest, ACancelledOrSupersededConversionNeverDelivers) {
    const QString large = drawing("large.svg", 20000);
    const QString small = drawing("small.svg", 3);

    // Cancelled: its display ends at once; the next conversion waits for its thread to stop.
    requests->start(order(large), display, keep);
    requests->cancel();
    EXPECT_FALSE(requests->isConverting());
    EXPECT_EQ(display.changes(), QStringList({"on", "off"}));
    requests->start(order(small), display, keep);
    waitForEnd();
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_TRUE(delivered[0]->report.contains("small.svg"));

    // Superseded on the same display, which goes on showing a conversion: the small drawing's
    // result comes first, while the large one converts, and is dropped.
    delivered.clear();
    display.told.clear();
    requests->start(order(small), display, keep);
    requests->start(order(large), display, keep);
    waitForEnd();
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_TRUE(delivered[0]->report.contains("large.svg"));
    EXPECT_EQ(display.changes(), QStringList({"on", "off"}));

    // Superseded from another display: the first one is told it has ended.
    delivered.clear();
    display.told.clear();
    RecordingDisplay other;
    requests->start(order(large), other, [](Result<ImageConversion>) { ADD_FAILURE(); });
    requests->start(order(small), display, keep);
    EXPECT_EQ(other.changes(), QStringList({"on", "off"}));
    waitForEnd();
    EXPECT_EQ(delivered.size(), 1);

    // Gone while converting: its thread stops, nothing is delivered.
    requests->start(order(large), display, [](Result<ImageConversion>) { ADD_FAILURE(); });
    requests.reset();
    QCoreApplication::processEvents();
}
