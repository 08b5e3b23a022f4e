/*
 * Keeps one conversion's progress in thousandths and its cancel flag, and lets the pipeline reach
 * them through a per-thread pointer that ConversionScope sets and clears. conversionStep and
 * conversionProgress first check the cancel and throw ConversionCancelled. Otherwise they move the
 * control through begin or advance, which map a step's share onto its span in stepStarts. reach
 * only ever raises the stored value.
 */
#include "conversion_control.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

// Where each step starts in the whole, in thousandths, after the time each takes on large
// drawings: reading the file takes most of it, then Qt SVG and the hidden lines.
constexpr std::array<int, 9> stepStarts = {0, 450, 600, 650, 800, 880, 940, 970, 1000};

// The control of this thread's scope, or null; other threads' conversions neither report to it nor
// see its cancel.
thread_local ConversionControl* current = nullptr;

// The texts of this file, translated in the context "ConversionControl".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ConversionControl)
};

int stepIndex(ConversionControl::Step step) {
    return static_cast<int>(step);
}

} // namespace

void ConversionControl::begin(Step step) {
    step_.store(step, std::memory_order_relaxed);
    // A step entered after a later one has reported changes nothing, since reach never lowers the
    // value.
    reach(stepStarts[stepIndex(step)]);
}

void ConversionControl::advance(qint64 done, qint64 total) {
    // A step spans from its own start to the next entry: Tracing, index 2, spans 600 to 650, and 3
    // done of 4 gives 600 + 0.75 × 50 = 637. Listing, the last step, reads the final entry 1000,
    // so the index stays within the nine entries.
    const int from = stepStarts[stepIndex(step())];
    const int to = stepStarts[stepIndex(step()) + 1];
    // A total of zero or less counts the step as finished; the clamp keeps a count past its total
    // from entering the next step's span.
    const double share = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
    reach(from + static_cast<int>(share * (to - from)));
}

void ConversionControl::reach(int permille) {
    // On failure compare_exchange_weak reloads seen, so the loop ends once the stored value is at
    // least permille, whether this thread or another put it there.
    int seen = permille_.load(std::memory_order_relaxed);
    while (seen < permille &&
           !permille_.compare_exchange_weak(seen, permille, std::memory_order_relaxed)) {
    }
}

ConversionScope::ConversionScope(ConversionControl& control) {
    current = &control;
}

ConversionScope::~ConversionScope() {
    current = nullptr;
}

void conversionStep(ConversionControl::Step step) {
    if (!current)
        return;
    if (current->cancelled())
        throw ConversionCancelled();
    current->begin(step);
}

void conversionProgress(qint64 done, qint64 total) {
    if (!current)
        return;
    if (current->cancelled())
        throw ConversionCancelled();
    current->advance(done, total);
}

bool conversionCancelled() {
    return current && current->cancelled();
}

QString conversionStepText(ConversionControl::Step step) {
    switch (step) {
    case ConversionControl::Step::Reading:
        return Tr::tr("reading the file");
    case ConversionControl::Step::Drawing:
        return Tr::tr("drawing its shapes");
    case ConversionControl::Step::Tracing:
        return Tr::tr("tracing its outlines");
    case ConversionControl::Step::HiddenLines:
        return Tr::tr("leaving out the hidden lines");
    case ConversionControl::Step::Joining:
        return Tr::tr("joining the short pieces");
    case ConversionControl::Step::Ordering:
        return Tr::tr("putting the lines in drawing order");
    case ConversionControl::Step::Choosing:
        return Tr::tr("choosing the cards");
    case ConversionControl::Step::Listing:
        // Listing, and any value outside the enum, fall through to the text after the switch.
        break;
    }
    return Tr::tr("writing the card list");
}
