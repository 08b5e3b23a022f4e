// What following the serial ports costs the console: the list is read again every
// PortWatcher::defaultIntervalMs on the window's thread. A full reading of the platform's list
// takes milliseconds; the list the console follows (makeSystemPortList) must cost next to nothing
// while no device comes or goes, and the watcher's own work (sorting, comparing) must stay
// negligible even with many ports.

#include "serial_ports.h"

#include <benchmark/benchmark.h>

namespace {

// One full reading of the platform's list.
void BM_SystemPortList(benchmark::State& state) {
    const SystemPortList list;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.availablePorts());
    state.counters["ports"] = static_cast<double>(list.availablePorts().size());
}
BENCHMARK(BM_SystemPortList)->Unit(benchmark::kMillisecond);

// A reading of the list the console follows, while no device comes or goes.
void BM_FollowedPortList(benchmark::State& state) {
    const std::unique_ptr<PortList> list = makeSystemPortList();
    list->availablePorts();
    list->availablePorts();
    for (auto _ : state)
        benchmark::DoNotOptimize(list->availablePorts());
}
BENCHMARK(BM_FollowedPortList)->Unit(benchmark::kMicrosecond);

// A list of n ports given in reverse order, read by the watcher.
class ManyPorts : public PortList {
public:
    explicit ManyPorts(int n) {
        for (int i = n - 1; i >= 0; --i) {
            const QString name = QStringLiteral("ttyUSB%1").arg(i);
            ports_.append({name, QStringLiteral("/dev/") + name,
                           QStringLiteral("USB-Serial Controller"), QStringLiteral("Prolific"),
                           QString::number(i)});
        }
    }
    QList<PortInfo> availablePorts() const override { return ports_; }

private:
    QList<PortInfo> ports_;
};

void BM_WatcherRefresh(benchmark::State& state) {
    const ManyPorts list(static_cast<int>(state.range(0)));
    PortWatcher watcher(list);
    for (auto _ : state)
        watcher.refresh();
}
BENCHMARK(BM_WatcherRefresh)->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
