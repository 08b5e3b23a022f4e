/*
 * Benchmarks a virtual robot carrying out the byte stream of one real drawing, and the picture of
 * the trail it leaves. drawing() builds a single shared Drawing that converts the SVG at "200"
 * with the catalogue's cards and turns it into card codes. Both benchmarks skip when that stream
 * is empty. carryOut feeds the bytes to the robot with rising timestamps.
 */
#include "process.h"
#include "test_settings.h"
#include "trail_picture.h"
#include "virtual_robot.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The largest real drawing, at 2 m with the nominal steps: its drawing transmission followed by
// EXECUTE.
struct Drawing {
    TestSettings settings;
    cardListClass cards{settings.path(), settings.folder(), [] {
                            return false;
                        }};
    QByteArray bytes;

    Drawing() {
        // The real drawings beside the repository, or where RUVO_SHARED_DRAWINGS says.
        const QString folder =
            qEnvironmentVariable("RUVO_SHARED_DRAWINGS", QStringLiteral(RUVO_SHARED_DRAWINGS));
        const QString path = folder + QStringLiteral("/strict/map_world_states.svg");
        // A missing file or a catalogue that fails to load leaves bytes empty, which the
        // benchmarks report as "no real drawing".
        if (!QFile::exists(path) || !cards.init())
            return;
        const Result<ImageConversion> converted =
            processImage(path, QStringLiteral("200"), QLocale::c(), cards.listByName());
        if (!converted)
            return;
        const ImageConversion& drawing = *converted;
        // The lookup is dereferenced without a check, so each name passed must be in the
        // catalogue; the 16-bit code is narrowed to one byte.
        const auto code = [&](const char* name) {
            return static_cast<char>(cards.listByName().find(QLatin1String(name))->code);
        };
        // The stream is OUBLIE, APPRENDS and L_C, then the drawing's cards, then L_C and EXECUTE.
        bytes = QByteArray() + code("OUBLIE") + code("APPRENDS") + code("L_C");
        for (const CardRef& card : cardsToSend(drawing.lineList))
            bytes.append(static_cast<char>(card->code));
        bytes = bytes + code("L_C") + code("EXECUTE");
    }
};

const Drawing& drawing() {
    static const Drawing d;
    return d;
}

void carryOut(VirtualRobot& robot, const QByteArray& bytes) {
    // The timestamps start at 100 and grow by 100 per byte, so the first three bytes arrive at
    // 100, 200 and 300.
    std::int64_t time = 0;
    for (const char byte : bytes)
        robot.receive(static_cast<std::uint8_t>(byte), time += 100);
}

void BM_VirtualRobotCarriesOutADrawing(benchmark::State& state) {
    const Drawing& d = drawing();
    if (d.bytes.isEmpty()) {
        state.SkipWithError("no real drawing");
        return;
    }
    for (auto _ : state) {
        // A fresh robot on each iteration makes every run start with an empty trail.
        VirtualRobot robot(d.cards, VirtualRobot::Steps::Nominal, QLocale::c());
        carryOut(robot, d.bytes);
        benchmark::DoNotOptimize(robot.trail().size());
    }
    // The items processed are the bytes times the iterations, which gives a rate in bytes per
    // second.
    state.SetItemsProcessed(state.iterations() * d.bytes.size());
    state.counters["bytes"] = static_cast<double>(d.bytes.size());
}
BENCHMARK(BM_VirtualRobotCarriesOutADrawing)->Unit(benchmark::kMillisecond);

void BM_TrailPicture(benchmark::State& state) {
    const Drawing& d = drawing();
    if (d.bytes.isEmpty()) {
        state.SkipWithError("no real drawing");
        return;
    }
    // The robot carries out the drawing once, outside the loop, so the loop times only trailImage.
    VirtualRobot robot(d.cards, VirtualRobot::Steps::Nominal, QLocale::c());
    carryOut(robot, d.bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(trailImage(robot.trail()).width());
    state.counters["segments"] = static_cast<double>(robot.trail().size());
}
BENCHMARK(BM_TrailPicture)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
