#pragma once

#include "card_names.h"
#include "prompts.h"
#include "serial_line.h"
#include "transmission_display.h"
#include "waiter.h"

#include <QStringList>

#include <functional>
#include <vector>

// Fakes for the link's logic tests. They all write into one event log, so a test sees what was
// sent, waited, shown and asked, in order.
struct EventLog {
    QStringList events;
    // Called after each event is logged, to act in the middle of a transmission.
    std::function<void(const QString& event)> onEvent;

    void add(const QString& event) {
        events.append(event);
        if (onEvent)
            onEvent(event);
    }
    // The events that start with one of the prefixes, in order.
    QStringList only(const QStringList& prefixes) const {
        QStringList kept;
        for (const QString& e : events) {
            for (const QString& p : prefixes) {
                if (e.startsWith(p)) {
                    kept.append(e);
                    break;
                }
            }
        }
        return kept;
    }
};

// A line that logs "open PORT SETTINGS", "send NAME" (the card of the code in the test
// settings), "drain" and "close", and takes everything at once. It fails where told.
class FakeLine : public SerialLine {
public:
    FakeLine(EventLog& log, QString port, int& writes, int failWriteNumber, QString failOpen)
        : log_(log), port_(std::move(port)), writes_(writes), failWriteNumber_(failWriteNumber),
          failOpen_(std::move(failOpen)) {}

    Result<void> open(const LineSettings& settings) override {
        log_.add(QStringLiteral("open %1 %2").arg(port_, settings.text));
        if (!failOpen_.isEmpty())
            return Failure(failOpen_);
        open_ = true;
        return {};
    }
    void write(const QByteArray& bytes, Done done) override {
        for (const char c : bytes) {
            const int code = static_cast<std::uint8_t>(c);
            log_.add(QStringLiteral("send ") +
                     allCardNames().value(code - 10, QString::number(code)));
        }
        if (++writes_ == failWriteNumber_)
            return done(Failure(QStringLiteral("write failed")));
        done({});
    }
    void drain(Done done) override {
        log_.add(QStringLiteral("drain"));
        done({});
    }
    void close() override {
        if (open_)
            log_.add(QStringLiteral("close"));
        open_ = false;
    }

private:
    EventLog& log_;
    QString port_;
    int& writes_;
    int failWriteNumber_;
    QString failOpen_;
    bool open_ = false;
};

// Makes fake lines; failOpen and failWriteNumber (counted from 1 over all lines) make them fail.
struct FakeLines {
    explicit FakeLines(EventLog& log) : log(log) {}

    EventLog& log;
    QString failOpen;
    int failWriteNumber = 0;
    int writes = 0;

    SerialLineFactory factory() {
        return [this](const QString& port) {
            return std::make_unique<FakeLine>(log, port, writes, failWriteNumber, failOpen);
        };
    }
};

// Logs "wait MS" and ends the wait at once.
class LoggingWaiter : public Waiter {
public:
    explicit LoggingWaiter(EventLog& log) : log_(log) {}
    void wait(int ms, std::function<void()> done) override {
        log_.add(QStringLiteral("wait %1").arg(ms));
        done();
    }

private:
    EventLog& log_;
};

// Answers every notice at once; the two waiting notices of a program are logged by a short name.
class LoggingPrompts : public UserPrompts {
public:
    LoggingPrompts(EventLog& log, QString executeText, QString procedureText)
        : log_(log), executeText_(std::move(executeText)),
          procedureText_(std::move(procedureText)) {}
    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override {
        (void)context;
        if (text == executeText_)
            log_.add(QStringLiteral("notice EXECUTE"));
        else if (text == procedureText_)
            log_.add(QStringLiteral("notice PROCEDURE_Nx"));
        else
            log_.add(QStringLiteral("notice ") + text);
        if (acknowledged)
            acknowledged();
    }
    void error(const QString& text) override { log_.add(QStringLiteral("error ") + text); }

private:
    EventLog& log_;
    QString executeText_;
    QString procedureText_;
};

class LoggingDisplay : public TransmissionDisplay {
public:
    explicit LoggingDisplay(EventLog& log) : log_(log) {}
    void setWindowsEnabled(bool enabled) override {
        log_.add(enabled ? QStringLiteral("enable") : QStringLiteral("disable"));
    }
    void setProgressVisible(bool visible) override {
        log_.add(visible ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    void setProgressMaximum(int maximum) override {
        log_.add(QStringLiteral("max %1").arg(maximum));
    }
    void setProgressValue(double value) override {
        values.push_back(value);
        log_.add(QStringLiteral("value %1").arg(value));
    }
    void setProgressText(const QString& text) override { log_.add(QStringLiteral("text ") + text); }
    void selectProgramEntry(int index) override {
        log_.add(QStringLiteral("select %1").arg(index));
    }

    std::vector<double> values; // every progress value, exactly

private:
    EventLog& log_;
};
