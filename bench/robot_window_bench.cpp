// The window "Ruvo virtuel" playing a learned program at the real pace: from EXECUTE to the end of
// the playback, measured on the clock, against the estimate of the time the robot needs. They
// must agree within 2 %.

#include "bench_main.h"
#include "test_settings.h"
#include "transmission_plans.h"
#include "virtual_port.h"
#include "virtual_robot_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr double allowedDifferencePercent = 2;

void BM_VirtualRobotWindowAtTheRealPace(benchmark::State& state) {
    TestSettings settings;
    // A small program with the running times of a real robot's moves and turns: about 4 s.
    const QStringList program = {"AV_10", "TG_90", "AV_20", "TD_45", "RE_10", "ARC_AVG_10",
                                 "AV_1",  "TD_90", "B_C",   "AV_10", "L_C",   "TG_15"};
    int ms = 150;
    for (const QString& name : program)
        settings.set("runningTime", name, QString::number(ms += 40));
    settings.set("runningTime", "TG_90", "-1"); // unknown: no time
    cardListClass cards(settings.path(), settings.folder());
    if (!cards.init()) {
        state.SkipWithError("the catalogue cannot be loaded");
        return;
    }
    const auto plan =
        programPlan(QStringList{"APPRENDS"} + program + QStringList{"EXECUTE"}, cards);
    const qint64 estimate = estimateOf(plan.value()).robotMs;
    QByteArray bytes;
    for (const QString& name : QStringList{"APPRENDS"} + program + QStringList{"EXECUTE"})
        bytes.append(static_cast<char>(cards.listByName().find(name)->code));

    double worst = 0;
    for (auto _ : state) {
        VirtualRobotPort port(cards);
        VirtualRobotWindow window(port);
        window.findChild<QCheckBox*>(QStringLiteral("Real_Pace"))->setChecked(true);
        // Open, as the console has it once a transmission has begun.
        window.show();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        port.receive(bytes);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!window.animation().isRunning())
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.counters["playback_ms"] = static_cast<double>(window.animation().totalMs());
        state.SetIterationTime(seconds);
        worst = std::max(worst, std::abs(seconds * 1000 - estimate) / estimate * 100);
    }
    state.counters["estimate_ms"] = static_cast<double>(estimate);
    state.counters["worst_difference_%"] = worst;
    if (worst > allowedDifferencePercent)
        state.SkipWithError(
            ("the playback and the estimate differ by " + std::to_string(worst) + " %").c_str());
}

BENCHMARK(BM_VirtualRobotWindowAtTheRealPace)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
