// The scanning mode's timing and its configuration saves:
// - the scanning steps keep to the set interval: every one of 100 steps comes within 10 ms of
//   the scanning time after the one before;
// - a press of the switch puts the card's byte on the line within 20 ms when no confirmation is
//   set (the real link on a pseudo-terminal);
// - a save of the scanning configuration (every keystroke in its window makes one): the keys
//   written in one save, the catalogue rebuilt and the scanning reloaded.

#include "bench_main.h"
#include "card_list.h"
#include "card_names.h"
#include "com.h"
#include "ini_file.h"
#include "pty.h"
#include "scanning_logic.h"
#include "scanning_window_harness.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "settings_store.h"
#include "test_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int stepCount = 100;
constexpr double allowedStepErrorMs = 10;
constexpr double allowedPressToByteMs = 20;

// 100 steps of the scanning at the interval given as the argument, timed from the first display
// of each step to the next; the worst gap's distance from the interval is the figure.
void BM_ScanningStepAccuracy(benchmark::State& state) {
    const int interval = static_cast<int>(state.range(0));
    ScanningWindowHarness h;
    h.settings.set("scroll", "scrollingTime", QString::number(interval));
    h.settings.set("scrolling", "AV_1", "1");
    h.settings.set("scrolling", "AV_10", "1");
    h.cards = std::make_unique<cardListClass>(h.settings.path(), h.settings.folder());
    ScanningLogic logic(*h.cards, h.store, h.sender, h.player, h.settings.folder());
    logic.load_scrollConfiguration();

    std::vector<double> errors;
    double total = 0;
    for (auto _ : state) {
        std::vector<std::chrono::steady_clock::time_point> steps;
        QEventLoop loop;
        const auto connection = QObject::connect(&logic, &ScanningLogic::displayChanged, [&] {
            steps.push_back(std::chrono::steady_clock::now());
            if (steps.size() == stepCount + 1)
                loop.quit();
        });
        logic.start();
        loop.exec();
        logic.stop();
        QObject::disconnect(connection);
        for (std::size_t i = 1; i < steps.size(); ++i) {
            const double gap =
                std::chrono::duration<double, std::milli>(steps[i] - steps[i - 1]).count();
            errors.push_back(std::abs(gap - interval));
            total += gap;
        }
        state.SetIterationTime(std::chrono::duration<double>(steps.back() - steps.front()).count());
    }
    std::sort(errors.begin(), errors.end());
    const double worst = errors.back();
    state.counters["worst_step_error_ms"] = worst;
    state.counters["median_step_error_ms"] = errors[errors.size() / 2];
    state.counters["steps_off_by_more_than_10ms"] = static_cast<double>(
        errors.end() - std::upper_bound(errors.begin(), errors.end(), allowedStepErrorMs));
    state.counters["mean_step_ms"] = total / double(errors.size());
    if (worst > allowedStepErrorMs)
        state.SkipWithError(
            QStringLiteral("a scanning step came %1 ms off the interval (at most 10 ms); "
                           "median %2 ms, %3 of %4 steps more than 10 ms off")
                .arg(worst, 0, 'f', 1)
                .arg(errors[errors.size() / 2], 0, 'f', 2)
                .arg(errors.end() -
                     std::upper_bound(errors.begin(), errors.end(), allowedStepErrorMs))
                .arg(errors.size())
                .toStdString()
                .c_str());
}
BENCHMARK(BM_ScanningStepAccuracy)
    ->ArgName("interval_ms")
    ->Arg(100)
    ->Arg(250)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A press of the switch on the scanning window's picture to the card's byte arriving at the far
// end of a pseudo-terminal, through the real link, with no confirmation.
void BM_ScanningPressToByte(benchmark::State& state) {
    ScanningWindowHarness h;
    h.settings.set("scroll", "scrollingTime", "0");
    h.settings.set("scroll", "debounceTime", "0");
    h.settings.set("scrolling", "AV_10", "1");
    h.cards = std::make_unique<cardListClass>(h.settings.path(), h.settings.folder());
    PseudoTerminal pty;
    TimerWaiter waiter;
    Com com(*h.cards, h.prompts, waiter);
    if (!com.usePort({pty.slavePath(), QStringLiteral("1200,N,8,2")})) {
        state.SkipWithError("the pseudo-terminal is no port");
        return;
    }
    Scrolling_Mod window(*h.cards, h.store, com, h.settings.folder(), h.player);
    window.show();
    QWidget* picture = window.findChild<QWidget*>("cardPicture");

    double worst = 0;
    double total = 0;
    for (auto _ : state) {
        pty.clear();
        const auto pressed = std::chrono::steady_clock::now();
        QTest::keyClick(picture, Qt::Key_Space);
        const auto arrivals = pty.waitForBytes(1, std::chrono::seconds(2));
        if (arrivals.size() != 1 || arrivals.front().byte != TestSettings::codeOf("AV_10")) {
            state.SkipWithError(
                ("no byte or a wrong one: " + h.prompts.errors.join(u' ')).toStdString().c_str());
            return;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(arrivals.front().time - pressed).count();
        worst = std::max(worst, ms);
        total += ms;
        state.SetIterationTime(ms / 1000);
        // The transmission ends (the card's running time) before the next press.
        while (com.isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        // The next press comes well after the debounce time would have passed.
        QTest::qWait(5);
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / double(state.iterations());
    if (worst > allowedPressToByteMs)
        state.SkipWithError(QStringLiteral("a press took %1 ms to reach the line (at most 20 ms)")
                                .arg(worst, 0, 'f', 1)
                                .toStdString()
                                .c_str());
}
BENCHMARK(BM_ScanningPressToByte)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shipped settings file (in the sources or beside the built program) when there is one,
// else the test file with a scanning setup.
struct Fixture : ScanningWindowHarness {
    Fixture() {
        const QString shipped = QFile::exists(RUVO_SHIPPED_SETTINGS) ? RUVO_SHIPPED_SETTINGS
                                : QFile::exists(RUVO_BUILT_SETTINGS) ? RUVO_BUILT_SETTINGS
                                                                     : QString();
        if (!shipped.isEmpty()) {
            QFile::remove(settings.path());
            QFile::copy(shipped, settings.path());
            source = "shipped settings file";
        } else {
            ScrollConfiguration config;
            const QStringList& names = allCardNames();
            for (int i = 0; i < names.size(); ++i) {
                config.scrolling.append(i % 3 == 0);
                config.categories.append(i < 20 ? "Bouger" : i < 55 ? "" : "Procedures");
            }
            config.options.useCategory = true;
            config.options.soundMod = "Bip";
            IniFile ini = IniFile::load(settings.path());
            source = writeScrollConfiguration(ini, config) && ini.save()
                         ? "test settings file with the scanning keys"
                         : "test settings file, the scanning keys not written";
        }
        showWindow();
    }

    const char* source = "";
};

// A tick of a card's flag in the configuration window: save, rebuild, reload.
void BM_ScanningConfigurationSave(benchmark::State& state) {
    Fixture f;
    state.SetLabel(f.source);
    auto* flag = f.window->configuration().findChild<QCheckBox*>("AV_10_Check");
    for (auto _ : state)
        flag->click();
    if (!f.cards->isValid())
        state.SkipWithError(f.cards->error().toStdString().c_str());
}
BENCHMARK(BM_ScanningConfigurationSave)->Unit(benchmark::kMillisecond);

// A letter typed into a category box.
void BM_ScanningCategoryKeystroke(benchmark::State& state) {
    Fixture f;
    state.SetLabel(f.source);
    auto* box = f.window->configuration().findChild<QLineEdit*>("AV_1_Text");
    int n = 0;
    for (auto _ : state)
        box->setText(QStringLiteral("Cat%1").arg(++n % 2));
}
BENCHMARK(BM_ScanningCategoryKeystroke)->Unit(benchmark::kMillisecond);

// The parts of a save on their own.
void BM_ScanningSaveParts(benchmark::State& state) {
    Fixture f;
    state.SetLabel(f.source);
    Scrolling_Mod_Configuration& config = f.window->configuration();
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: {
            IniFile ini = f.store.load();
            if (const Result<void> set = writeScrollConfiguration(ini, config.configuration());
                !set)
                state.SkipWithError(set.error().toStdString().c_str());
            f.store.save(ini);
            break;
        }
        case 1:
            if (const Result<void> loaded = f.cards->init(); !loaded)
                state.SkipWithError(loaded.error().toStdString().c_str());
            break;
        case 2:
            f.window->load_scrollConfiguration();
            break;
        }
    }
}
BENCHMARK(BM_ScanningSaveParts)
    ->ArgName("write0_catalogue1_reload2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
