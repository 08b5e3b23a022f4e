#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A pseudo-terminal pair standing in for a serial device. The code under test opens
// slavePath() like any serial port; every byte it writes is read from the master end by a
// background thread and recorded with its arrival time, and what the test sends on the master
// end arrives at the slave. Both ends are in raw mode, so no byte
// is translated on the way.
class PseudoTerminal {
public:
    using Clock = std::chrono::steady_clock;

    struct Arrival {
        std::uint8_t byte = 0;
        Clock::time_point time;
    };

    // Opens the pair and starts recording; throws std::runtime_error when no pair can be had.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The device to open, such as /dev/pts/3.
    const QString& slavePath() const { return slavePath_; }

    // Waits until at least count bytes have arrived or the timeout has passed, and returns
    // every byte that has arrived so far.
    std::vector<Arrival> waitForBytes(std::size_t count,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // What has arrived so far.
    std::vector<Arrival> arrivals() const;
    QByteArray bytes() const;
    // Forgets what has arrived so far.
    void clear();

    // Writes bytes into the master end, for code under test that reads the slave; false when
    // they could not all be written.
    bool send(const QByteArray& bytes);

    // Stops the slave's output, as a terminal held by XOFF: from now on nothing written on the
    // slave goes through until resumeOutput(), and a write that cannot wait is refused.
    void stopOutput();
    void resumeOutput();

    // Closes the master end, as when a USB adapter is pulled out: from now on every write on
    // the slave fails. Nothing more is recorded.
    void hangUp();

    // How many file descriptors of this process, other than the helper's own, have the slave
    // open: 0 once the code under test has closed its port.
    int slaveOpenCount() const;

private:
    void record();
    void stopRecording();

    int master_ = -1;
    int slave_ = -1; // kept open so that the pair lives while the port is opened and closed
    QString slavePath_;
    std::thread reader_;
    bool stop_ = false;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Arrival> arrivals_;
};

// Milliseconds between two arrivals, as a double.
double millisecondsBetween(const PseudoTerminal::Arrival& from, const PseudoTerminal::Arrival& to);
