#include "bench_main.h"
#include "nominal_cards.h"
#include "outline_tracing.h"
#include "process.h"
#include "svg_outlines.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>

namespace {

// The drawing that make gives for count, written once into a file of its own and kept for the
// run: the benchmarks time the reading, not the making.
QString drawingFile(const QString& name, int count, const std::function<QByteArray(int)>& make) {
    static QTemporaryDir dir;
    static std::map<QString, QString> made;
    const QString file = QStringLiteral("%1%2.svg").arg(name).arg(count);
    if (const auto it = made.find(file); it != made.end())
        return it->second;
    const QString path = dir.filePath(file);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(make(count));
    made[file] = path;
    return path;
}

// A drawing of count segments in a 1000 x 1000 box, drawn at 30 cm: polylines of 40 segments
// from random places, most of their steps a few millimetres long (too short to draw, as in
// finely flattened curves) and about one in twelve between 0.6 and 3 cm.
QString generatedDrawing(int count) {
    return drawingFile(QStringLiteral("drawing"), count, [](int count) {
        QRandomGenerator random(static_cast<quint32>(count));
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
        double x = 0, y = 0;
        for (int i = 0; i < count; ++i) {
            if (i % 40 == 0) {
                if (i > 0)
                    svg += "\"/>\n";
                x = random.bounded(1000.0);
                y = random.bounded(1000.0);
                svg += "<path d=\"M " + QByteArray::number(x) + ',' + QByteArray::number(y);
            }
            const double step =
                random.bounded(12) == 0 ? 20 + random.bounded(80.0) : 2 + random.bounded(11.0);
            const double angle = random.bounded(6.2832);
            x = qBound(0.0, x + step * std::cos(angle), 1000.0);
            y = qBound(0.0, y + step * std::sin(angle), 1000.0);
            svg += " L " + QByteArray::number(x) + ',' + QByteArray::number(y);
        }
        svg += "\"/>\n</svg>\n";
        return svg;
    });
}

void convert(benchmark::State& state, const QString& path, OrderingWalk walk) {
    int cardCount = 0;
    size_t segments = 0;
    for (auto _ : state) {
        const Result<ImageConversion> c =
            processImage(path, "30", QLocale::c(), cards(), DrawingReader::Automatic, walk);
        if (!c) {
            state.SkipWithError(c.error().toStdString().c_str());
            return;
        }
        cardCount = c->cardCount;
        segments = c->lineList.size();
    }
    state.counters["cards"] = cardCount;
    state.counters["segments_after_pen_up_moves"] = static_cast<double>(segments);
}

void BM_ConvertGenerated(benchmark::State& state, OrderingWalk walk) {
    convert(state, generatedDrawing(static_cast<int>(state.range(0))), walk);
}

// The world map of the shared drawings, strict or original; empty after skipping the benchmark
// when the drawings are not there.
QString worldMap(benchmark::State& state, const char* kind) {
    const QString folder = qEnvironmentVariable("RUVO_SHARED_DRAWINGS", RUVO_SHARED_DRAWINGS);
    const QString path = folder + u'/' + QLatin1String(kind) + "/map_world_states.svg";
    if (QFile::exists(path))
        return path;
    state.SkipWithError("no shared drawings");
    return {};
}

void BM_ConvertWorldMap(benchmark::State& state, OrderingWalk walk) {
    if (const QString path = worldMap(state, "strict"); !path.isEmpty())
        convert(state, path, walk);
}

// The original world map (4,600 subpaths, 114,000 points, curves and relative commands): read
// with the full reader, flattened, merged and converted at 30 cm.
void BM_ConvertWorldMapOriginal(benchmark::State& state) {
    if (const QString path = worldMap(state, "originals"); !path.isEmpty())
        convert(state, path, OrderingWalk::Indexed);
}

// Its reading alone: the parse, Qt SVG's drawing and the outlines' flattening and merging.
void BM_ReadWorldMapOriginal(benchmark::State& state) {
    const QString path = worldMap(state, "originals");
    if (path.isEmpty())
        return;
    for (auto _ : state) {
        Result<ImageReading> reading = readImage(path, DrawingReader::Automatic);
        const Result<void> traced = reading ? traceImage(*reading, 30) : Failure(reading.error());
        if (!traced) {
            state.SkipWithError(traced.error().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(reading->lineList.size());
    }
}

// The same with the hidden lines kept: what their removal costs.
void BM_ConvertWorldMapOriginalHiddenKept(benchmark::State& state) {
    const QString path = worldMap(state, "originals");
    if (path.isEmpty())
        return;
    TracingRule keep;
    keep.removeHidden = false;
    for (auto _ : state) {
        const Result<ImageConversion> c =
            processImage(path, "30", QLocale::c(), cards(), DrawingReader::Automatic,
                         OrderingWalk::Indexed, keep);
        benchmark::DoNotOptimize(c ? c->cardCount : 0);
    }
}

// count filled and stroked squares of 20 to 60 units at random in a 1000 x 1000 box, each over
// those before it: about sixteen deep on average at 10,000.
QString overlappingShapes(int count) {
    return drawingFile(QStringLiteral("shapes"), count, [](int count) {
        QRandomGenerator random(static_cast<quint32>(count));
        QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1000\">\n";
        for (int i = 0; i < count; ++i) {
            const double side = 20 + random.bounded(40.0);
            svg += "<rect x=\"" + QByteArray::number(random.bounded(1000.0 - side)) + "\" y=\"" +
                   QByteArray::number(random.bounded(1000.0 - side)) + "\" width=\"" +
                   QByteArray::number(side) + "\" height=\"" + QByteArray::number(side) +
                   "\" fill=\"white\" stroke=\"black\"/>\n";
        }
        svg += "</svg>\n";
        return svg;
    });
}

// Read with the full reader, drawn by Qt SVG, flattened, hidden lines removed (or kept) and
// merged, at 30 cm: the segments that remain, whether or not they are more than a drawing may
// have.
void BM_TraceOverlappingShapes(benchmark::State& state, bool removeHidden) {
    const QString path = overlappingShapes(static_cast<int>(state.range(0)));
    TracingRule rule;
    rule.removeHidden = removeHidden;
    size_t segments = 0;
    for (auto _ : state) {
        const Result<SvgDrawing> read = readFullSvg(path);
        const Result<TracedDrawing> traced =
            read ? traceOutlines(*read, 30, rule) : Failure(read.error());
        segments = traced ? traced->lineList.size() : 0;
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_ReadGenerated(benchmark::State& state) {
    const QString path = generatedDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readImage(path));
}

// A drawing of one path element whose data is about megabytes long: far more lines than can be
// converted, so the reader refuses it at the segment limit once the whole element is read.
QString longPathDrawing(int megabytes) {
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (const auto it = made.find(megabytes); it != made.end())
        return it->second;
    const QString path = dir.filePath(QStringLiteral("path%1MB.svg").arg(megabytes));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0,0");
    const QByteArray block = QByteArray(" L 1,1 L 0,0").repeated(1024 * 1024 / 12);
    for (qint64 written = 0; written < qint64(megabytes) * 1024 * 1024; written += block.size())
        f.write(block);
    f.write("\"/></svg>\n");
    made[megabytes] = path;
    return path;
}

void BM_ReadLongPath(benchmark::State& state) {
    const QString path = longPathDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Result<ImageReading> reading = readImage(path);
        if (!reading.error().contains(QStringLiteral("32,767 segments"))) {
            state.SkipWithError(
                ("not refused at the segment limit: " + reading.error()).toStdString().c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

} // namespace

// The same drawings with each walk, side by side.
BENCHMARK_CAPTURE(BM_ConvertGenerated, indexed, OrderingWalk::Indexed)
    ->ArgName("segments")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertGenerated, plain, OrderingWalk::Plain)
    ->ArgName("segments")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertWorldMap, indexed, OrderingWalk::Indexed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertWorldMap, plain, OrderingWalk::Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGenerated)->Arg(32767)->Unit(benchmark::kMillisecond);
// Reading time grows with the file's size, not with the square of its longest element (one
// attribute may hold at most 8 MiB).
BENCHMARK(BM_ReadLongPath)->ArgName("MB")->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertWorldMapOriginal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWorldMapOriginal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertWorldMapOriginalHiddenKept)->Unit(benchmark::kMillisecond);
// Hidden-line removal on overlapping fills grows about linearly with their number.
BENCHMARK_CAPTURE(BM_TraceOverlappingShapes, hidden_removed, true)
    ->ArgName("shapes")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TraceOverlappingShapes, hidden_kept, false)
    ->ArgName("shapes")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
