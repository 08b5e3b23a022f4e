// Pacing overhead of a batch: 100 cards with running time 0 on a pseudo-terminal. The pauses
// add up to 10 s; the whole transmission must stay within 1 % of that.

#include "bench_main.h"
#include "com.h"
#include "pty.h"
#include "recording_prompts.h"
#include "test_settings.h"
#include "transmission_watch.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int cardCount = 100;
// Each card contributes 0.1 s of pause, so 100 cards give an ideal transmission of 10 s, which the
// worst iteration is measured against.
constexpr double pausesSeconds = cardCount * 0.1;
constexpr double allowedOverheadPercent = 1;

void BM_BatchPacingOverhead(benchmark::State& state) {
    TestSettings settings;
    cardListClass cards(settings.path(), settings.folder());
    PseudoTerminal pty;
    RecordingPrompts prompts;
    TimerWaiter waiter;
    Com com(cards, prompts, waiter);
    TransmissionWatch sent(com);
    TransmissionDisplay display;
    const QStringList program(cardCount, QStringLiteral("AV_10"));
    const PortChoice choice{pty.slavePath(), QStringLiteral("1200,N,8,2")};

    double worst = 0;
    for (auto _ : state) {
        // Emptying the pseudo-terminal first makes waitForBytes count only the bytes of this
        // iteration.
        pty.clear();
        const auto start = std::chrono::steady_clock::now();
        const bool done = sent(com.sendProgram(program, choice, display));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A failed transmission, or any byte count other than 100, ends the whole benchmark, with
        // the prompts' error messages joined by spaces as the reason.
        if (!done || pty.waitForBytes(cardCount).size() != cardCount) {
            state.SkipWithError(
                ("transmission failed: " + prompts.errors.join(u' ')).toStdString().c_str());
            return;
        }
        // With manual time, the iteration's time is only the sendProgram call; the wait for the
        // bytes at the far end is left out.
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    // Only the slowest of the iterations counts: a worst of 10.08 s gives (10.08 - 10) / 10 * 100
    // = 0.8 % and passes, while 10.15 s gives 1.5 % and fails.
    const double overheadPercent = (worst - pausesSeconds) / pausesSeconds * 100;
    state.counters["worst_overhead_%"] = overheadPercent;
    if (overheadPercent > allowedOverheadPercent)
        state.SkipWithError("the pacing overhead is above 1 %");
}

// Three fixed iterations, timed by hand, so the worst of three runs is the one judged.
BENCHMARK(BM_BatchPacingOverhead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QCoreApplication>(argc, argv);
}
