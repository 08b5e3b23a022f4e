#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// How far a drawing conversion has come, and its cancel, shared by the thread that converts and
// the one that shows it.
//
// The conversion's loops report to the control of their own thread (see ConversionScope), so
// that the functions of the pipeline need no parameter for it: without a scope, reporting does
// nothing and a conversion cannot be cancelled. Once cancelled, the next report throws
// ConversionCancelled out of the conversion; code that Qt calls back (a paint engine) only asks
// conversionCancelled() and stops its work, and the report after Qt returns throws.
class ConversionControl {
public:
    // The steps of a conversion, in the pipeline's order. A reading that needs no tracing goes
    // from one step to a later one.
    enum class Step {
        Reading,
        Drawing,
        Tracing,
        HiddenLines,
        Joining,
        Ordering,
        Choosing,
        Listing
    };

    // From any thread.
    void cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }
    Step step() const noexcept { return step_.load(std::memory_order_relaxed); }
    // The share of the whole conversion done, in thousandths; it never goes back.
    int permille() const noexcept { return permille_.load(std::memory_order_relaxed); }

    // On the converting thread: a step begins, then done of its total is done.
    void begin(Step step);
    void advance(qint64 done, qint64 total);

private:
    void reach(int permille);

    std::atomic<bool> cancelled_{false};
    std::atomic<Step> step_{Step::Reading};
    std::atomic<int> permille_{0};
};

// What a cancelled conversion throws out of its pipeline.
struct ConversionCancelled {};

// While it lives, the conversions of this thread report to control. Scopes do not nest.
class ConversionScope {
public:
    explicit ConversionScope(ConversionControl& control);
    ~ConversionScope();
    ConversionScope(const ConversionScope&) = delete;
    ConversionScope& operator=(const ConversionScope&) = delete;
};

// What the pipeline calls; nothing happens on a thread without a scope. Both throw
// ConversionCancelled once the conversion is cancelled.
void conversionStep(ConversionControl::Step step);
void conversionProgress(qint64 done, qint64 total);
// Whether this thread's conversion has been cancelled; never throws.
bool conversionCancelled();

// The words for a step, as a progress line ends: "reading the file".
QString conversionStepText(ConversionControl::Step step);
