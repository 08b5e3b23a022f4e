// A conversion that runs on a thread of its own: every step of the pipeline stops once it is
// cancelled, the progress only goes forward, and what Qt SVG says stays with the thread that
// reads.

#include "card_decomposition.h"
#include "card_list_report.h"
#include "conversion_control.h"
#include "drawing_test_support.h"
#include "hidden_lines.h"
#include "outline_tracing.h"
#include "process.h"
#include "sax_reader.h"
#include "segment_order.h"
#include "svg_document.h"
#include "svg_outlines.h"

#include <QLoggingCategory>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using Step = ConversionControl::Step;

// Whether the work threw ConversionCancelled on a thread whose conversion is cancelled.
bool stopsOnceCancelled(const std::function<void()>& work) {
    ConversionControl control;
    control.cancel();
    const ConversionScope scope(control);
    try {
        work();
    } catch (const ConversionCancelled&) {
        return true;
    }
    return false;
}

// count filled squares of 50 units, each a little further along a diagonal than the one before,
// so that every square but the last hides part of the one before it.
QByteArray overlappingSquares(int count) {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2000 2000\">";
    for (int i = 0; i < count; ++i)
        svg += "<rect x=\"" + QByteArray::number(i % 1900) + "\" y=\"" +
               QByteArray::number((i * 7) % 1900) +
               "\" width=\"50\" height=\"50\" fill=\"white\" stroke=\"black\"/>";
    return svg + "</svg>";
}

} // namespace

TEST(ConversionControl, EveryStepOfThePipelineStopsOnceCancelled) {
    TestCatalogue catalogue;
    SvgFiles files;
    const QString path = files.drawing("square.svg", {"M 0,0 L 100,0 L 100,100"});
    SvgDocumentHandler handler;
    ASSERT_TRUE(parseXmlFile(path, handler));
    const SvgScene scene = *handler.scene();
    const SvgDrawing drawing = *drawScene(scene);
    const auto lines = [] {
        return LineList{segment(0, 0, 10, 0), segment(10, 0, 10, 10)};
    };
    std::vector<FlatOutline> flat(2);
    flat[0].polylines = {QPolygonF(QList<QPointF>{{0, 0}, {10, 10}})};
    flat[1].polylines = {QPolygonF(QList<QPointF>{{0, 0}, {20, 0}, {20, 20}, {0, 20}})};
    flat[1].hides = true;

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"the conversion",
         [&] {
             (void)processImage(path, "30", QLocale::c(), catalogue.listByName());
         }},
        {"the reading",
         [&] {
             SvgDocumentHandler reading;
             (void)parseXmlFile(path, reading);
         }},
        {"the drawing",
         [&] {
             (void)drawScene(scene);
         }},
        {"the tracing",
         [&] {
             (void)traceOutlines(drawing, 30);
         }},
        {"the hidden lines",
         [&] {
             removeHiddenLines(flat);
         }},
        {"the ordering",
         [&] {
             LineList l = lines();
             orderSegments(l);
         }},
        {"the cards",
         [&] {
             LineList l = lines();
             (void)buildMoveCardLists(l, catalogue.listByName());
         }},
        {"the card list",
         [&] {
             LineList l = lines();
             (void)writeCardListReport(l, catalogue.listByName(), path, QLocale::c());
         }},
    };
    for (const auto& [name, work] : steps)
        EXPECT_TRUE(stopsOnceCancelled(work)) << name;

    // Qt SVG draws on: the paint engine that it calls records nothing more.
    QSvgRenderer renderer(scene.documents.front());
    ConversionControl control;
    control.cancel();
    const ConversionScope scope(control);
    EXPECT_TRUE(recordOutlines(renderer, scene.viewport).outlines.empty());
}

// A conversion cancelled from another thread in the middle of a long step stops in that step;
// until then its progress only goes forward.
TEST(ConversionControl, ACancelStopsALongStepWhereItIs) {
    TestCatalogue catalogue;
    SvgFiles files;
    QByteArray manyPaths = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    for (int i = 0; i < 40000; ++i)
        manyPaths += "<path d=\"M " + QByteArray::number(i % 997) + ",0 L 0,10\"/>";
    const struct {
        const char* name;
        QString path;
        Step step;
    } cases[] = {
        {"reading", files.write("paths.svg", manyPaths + "</svg>"), Step::Reading},
        {"hidden lines", files.write("squares.svg", overlappingSquares(6000)), Step::HiddenLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionControl control;
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
        std::thread converting([&] {
            const ConversionScope scope(control);
            try {
                (void)processImage(c.path, "30", QLocale::c(), catalogue.listByName());
                finished = true;
            } catch (const ConversionCancelled&) {
                cancelled = true;
            }
        });
        int seen = 0;
        bool backwards = false;
        while (control.step() < c.step && !finished) {
            backwards = backwards || control.permille() < seen;
            seen = control.permille();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        control.cancel();
        converting.join();
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(finished);
        EXPECT_EQ(control.step(), c.step);
        EXPECT_FALSE(backwards);
    }
}

// Conversions on several threads at once each list what Qt SVG said of their own drawing, and a
// message of another thread goes its usual way, also while they read.
TEST(FullReader, WhatQtSvgSaysIsKeptByTheThreadThatReadsIt) {
    TestCatalogue catalogue;
    SvgFiles files;
    const QString path =
        files.write("duplicate.svg",
                    "<svg xmlns=\"http://www.w3.org/2000/svg\">"
                    "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\"/>"
                    "</linearGradient><linearGradient id=\"g\"/>"
                    "<rect width=\"100\" height=\"100\" fill=\"url(#g)\" stroke=\"black\"/></svg>");
    static std::mutex mutex;
    static QStringList heard;
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            const std::lock_guard lock(mutex);
            heard.append(text);
        });
    const QString said = "Non tracé : ce que le lecteur SVG signale : Duplicate unique style id: "
                         "\"g\"";
    std::atomic<int> listed{0};
    std::atomic<int> strayed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                const Result<ImageConversion> c =
                    processImage(path, "30", QLocale::c(), catalogue.listByName());
                listed += c->report.count(said);
                strayed += c->report.count("main thread");
            }
        });
    }
    const QLoggingCategory category("qt.svg.test");
    for (int i = 0; i < 200; ++i)
        qCWarning(category) << "main thread";
    for (std::thread& t : threads)
        t.join();
    qInstallMessageHandler(before);
    EXPECT_EQ(listed, 40);
    EXPECT_EQ(strayed, 0);
    const std::lock_guard lock(mutex);
    EXPECT_EQ(heard.count("main thread"), 200);
    EXPECT_EQ(heard.filter("Duplicate").size(), 0);
}
