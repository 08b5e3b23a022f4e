// The settings file: building the catalogue from the shipped file (every rebuild does it), one
// value saved (every keystroke in "Size" does it), and the worst file the reader accepts: 64 MiB
// of short distinct keys, which shows the time and the memory a wrong file can cost at most.

#include "card_list.h"
#include "ini_file.h"
#include "test_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString shippedCopy(const QTemporaryDir& dir) {
    const QString path = dir.filePath("Ruvo Manager.ini");
    QFile::copy(RUVO_SHIPPED_SETTINGS, path);
    return path;
}

void BM_CatalogueFromTheShippedFile(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = shippedCopy(dir);
    for (auto _ : state) {
        cardListClass cards(path, dir.path());
        benchmark::DoNotOptimize(cards.isValid());
    }
}
BENCHMARK(BM_CatalogueFromTheShippedFile)->Unit(benchmark::kMillisecond);

void BM_SaveOneValue(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = shippedCopy(dir);
    int size = 30;
    for (auto _ : state) {
        const Result<FileStamp> r = OpenFile::writeIniValue(
            "transformation", "size", QString::number(size++ % 90 + 10), path);
        if (!r)
            state.SkipWithError(r.error().toStdString().c_str());
    }
}
BENCHMARK(BM_SaveOneValue)->Unit(benchmark::kMillisecond);

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_LoadTheLargestFile(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("Ruvo Manager.ini");
    QByteArray bytes = "[com]\n";
    for (int i = 0; bytes.size() < IniFile::maxFileBytes - 16; ++i)
        bytes += QByteArray::number(i, 36) + "=\n";
    writeFileBytes(path, bytes);
    double held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const IniFile ini = IniFile::load(path);
        held = static_cast<double>(heapInUse() - before);
        benchmark::DoNotOptimize(ini.value("com", "zzzz"));
    }
    state.counters["held MiB"] = held / (1024 * 1024);
    state.counters["file MiB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_LoadTheLargestFile)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
