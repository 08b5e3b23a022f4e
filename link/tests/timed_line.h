#pragma once

#include "serial_line.h"

#include <chrono>
#include <memory>
#include <vector>

// A serial line around another that notes, on the steady clock, when each write was handed to
// it and when it had taken the bytes (its done). The link's waits run between the two, so the
// sender's own pacing is read here exactly, whatever the reader of the other end makes of it.
struct TimedWrite {
    using Clock = std::chrono::steady_clock;
    QByteArray bytes;
    Clock::time_point handedOver;
    Clock::time_point taken;
};

class TimedLine : public SerialLine {
public:
    TimedLine(std::unique_ptr<SerialLine> inner, std::vector<TimedWrite>& writes)
        : inner_(std::move(inner)), writes_(writes) {}

    Result<void> open(const LineSettings& settings) override { return inner_->open(settings); }
    void write(const QByteArray& bytes, Done done) override {
        const std::size_t index = writes_.size();
        writes_.push_back({bytes, TimedWrite::Clock::now(), {}});
        inner_->write(bytes, [this, index, done = std::move(done)](const Result<void>& result) {
            writes_[index].taken = TimedWrite::Clock::now();
            done(result);
        });
    }
    void drain(Done done) override { inner_->drain(std::move(done)); }
    void close() override { inner_->close(); }

private:
    std::unique_ptr<SerialLine> inner_;
    std::vector<TimedWrite>& writes_;
};

// Times every line that the factory it wraps makes.
struct TimedLines {
    std::vector<TimedWrite> writes;

    SerialLineFactory factory(SerialLineFactory inner = makeSerialLine) {
        return [this, inner = std::move(inner)](const QString& port) {
            return std::make_unique<TimedLine>(inner(port), writes);
        };
    }
};

// Milliseconds from one time to a later one, as a double.
inline double msBetween(TimedWrite::Clock::time_point from, TimedWrite::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
