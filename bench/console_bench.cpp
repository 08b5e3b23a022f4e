// The main window while it converts a large drawing ("Generer commandes"), drawn off screen: how
// long the conversion takes as the user waits for it, and the longest time the window's event
// loop stood still meanwhile (it paints, moves and takes the stop only when its loop runs). And
// how soon a cancelled conversion gives way to the next one.

#include "bench_main.h"
#include "console_fakes.h"
#include "console_state.h"
#include "drawing_requests.h"
#include "lateness_probe.h"
#include "main_window.h"
#include "recording_prompts.h"
#include "test_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A drawing of count elements, each made by element(i), in a file written once for the run.
QString drawingFile(const char* name, int count, const QByteArray& root,
                    const std::function<QByteArray(int)>& element) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("%1%2.svg").arg(name).arg(count));
    if (!QFile::exists(path)) {
        QByteArray svg = root;
        for (int i = 0; i < count; ++i)
            svg += element(i);
        writeFileBytes(path, svg + "</svg>");
    }
    return path;
}

const QByteArray svgRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\">";

// count straight paths of the strict dialect, crossing a 1000 x 1000 box.
QString strictPaths(int count) {
    return drawingFile("paths", count, svgRoot, [](int i) {
        return "<path d=\"M " + QByteArray::number(i % 997) + ",0 L " +
               QByteArray::number((i * 7) % 1000) + ",1000\" fill=\"none\"/>";
    });
}

// count filled and stroked squares, each over those before it: the full reader and its hidden
// lines.
QString overlappingSquares(int count) {
    return drawingFile("squares", count,
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1000\">",
                       [](int i) {
                           return "<rect x=\"" + QByteArray::number((i * 37) % 960) + "\" y=\"" +
                                  QByteArray::number((i * 91) % 960) +
                                  "\" width=\"40\" height=\"40\" fill=\"white\" stroke=\"black\"/>";
                       });
}

// count small squares in rows, outlined: more than a drawing may have, refused once they are
// traced, after seconds of reading and drawing.
QString manySquares(int count) {
    return drawingFile("rects", count, svgRoot, [](int i) {
        return "<rect x=\"" + QByteArray::number(i % 400 * 5) + "\" y=\"" +
               QByteArray::number(i / 400 * 5) + "\" width=\"5\" height=\"5\"/>";
    });
}

QString worldMap() {
    const QString shared = qEnvironmentVariable("RUVO_SHARED_DRAWINGS", RUVO_SHARED_DRAWINGS);
    return shared + QStringLiteral("/originals/map_world_states.svg");
}

struct Console {
    explicit Console(const QString& drawing, const QString& size) {
        window.show();
        window.findChild<QAbstractButton*>(QStringLiteral("UseCorrections"))->click();
        window.findChild<QLineEdit*>(QStringLiteral("Size"))->setText(size);
        window.findChild<QLineEdit*>(QStringLiteral("imagePath"))->setText(drawing);
        QCoreApplication::processEvents();
    }
    void generate() {
        window.findChild<QAbstractButton*>(QStringLiteral("Generate_Command_List"))->click();
    }
    // Runs the event loop until the conversion has ended and its result is shown; the largest
    // lateness of the loop until the conversion ended, in ms (what showing it takes aside).
    std::optional<double> waitForEnd(const LatenessProbe& probe) {
        QEventLoop loop;
        std::optional<double> converting;
        QObject::connect(&window.drawings(), &DrawingRequests::convertingChanged, &loop,
                         [&](bool on) {
                             if (on)
                                 return;
                             converting = probe.worstMs();
                             // After the card list and the preview are shown.
                             QTimer::singleShot(0, &loop, &QEventLoop::quit);
                         });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        return converting;
    }

    TestSettings settings;
    ConsoleState state{settings.path(), settings.folder()};
    RecordingPrompts prompts;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    RecordingSender sender;
    Ruvo_Manager window{state, {prompts, dialogs, launcher, sender}};
};

void generateInTheWindow(benchmark::State& state, const std::function<QString()>& drawing,
                         const QString& size) {
    const QString path = drawing();
    if (!QFile::exists(path)) {
        state.SkipWithError("no such drawing");
        return;
    }
    Console console(path, size);
    double converting = 0;
    double shown = 0;
    for (auto _ : state) {
        const LatenessProbe probe;
        console.generate();
        const std::optional<double> stall = console.waitForEnd(probe);
        if (!stall) {
            state.SkipWithError("the conversion did not end");
            return;
        }
        converting = std::max(converting, *stall);
        shown = std::max(shown, probe.worstMs());
    }
    if (!console.prompts.errors.isEmpty()) {
        state.SkipWithError(console.prompts.errors.first().toStdString().c_str());
        return;
    }
    state.counters["cards"] = static_cast<double>(cardsToSend(console.state.lineList).size());
    // The longest the event loop stood still while the drawing converted, and until its card
    // list and preview were shown: what the user sees of the conversion.
    state.counters["stall_converting_ms"] = converting;
    state.counters["stall_until_shown_ms"] = shown;
}

// A conversion cancelled half-way, then a small one: from the cancel to the small one's card
// list, the time the cancelled conversion's thread needs to stop.
void BM_CancelThenConvertAgain(benchmark::State& state) {
    TestSettings settings;
    cardListClass cards(settings.path(), settings.folder());
    if (!cards.init()) {
        state.SkipWithError("the catalogue cannot be loaded");
        return;
    }
    DrawingRequests requests(cards);
    const QString large = manySquares(150000);
    const QString small = strictPaths(10);
    ConversionDisplay display;
    double longest = 0;
    for (auto _ : state) {
        requests.start(requests.order(large, QStringLiteral("30"), QLocale::c()), display, {});
        QTest::qWait(static_cast<int>(state.range(0)));
        QElapsedTimer clock;
        clock.start();
        requests.cancel();
        bool delivered = false;
        requests.start(requests.order(small, QStringLiteral("30"), QLocale::c()), display,
                       [&](Result<ImageConversion>) { delivered = true; });
        if (!QTest::qWaitFor([&] { return delivered; }, 60000)) {
            state.SkipWithError("the next conversion did not come");
            return;
        }
        longest = std::max(longest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    state.counters["cancel_to_next_ms"] = longest;
}

} // namespace

BENCHMARK_CAPTURE(
    generateInTheWindow, strict_4000_paths, [] { return strictPaths(4000); }, QStringLiteral("30"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(
    generateInTheWindow, full_6000_squares, [] { return overlappingSquares(6000); },
    QStringLiteral("30"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(generateInTheWindow, world_map_200cm, worldMap, QStringLiteral("200"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// Cancelled after this many milliseconds: while it reads, while Qt SVG reads the scene, while
// it traces.
BENCHMARK(BM_CancelThenConvertAgain)
    ->ArgName("cancel_after_ms")
    ->Arg(200)
    ->Arg(1500)
    ->Arg(2500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
