#include "virtual_port.h"

#include <QCoreApplication>

namespace {

// The texts of this file, translated in the context "VirtualPort".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(VirtualPort)
};

// A line to the virtual robot: whatever is written arrives at once, byte by byte, with the
// time it was written.
class VirtualLine : public SerialLine {
public:
    explicit VirtualLine(VirtualRobotPort& port) : port_(port) {}

    Result<void> open(const LineSettings&) override {
        open_ = true;
        emit port_.opened();
        return {};
    }
    void write(const QByteArray& bytes, Done done) override {
        if (!open_)
            return done(Failure(Tr::tr("The virtual robot's port is not open.")));
        port_.receive(bytes);
        done({});
    }
    void drain(Done done) override { done({}); }
    void close() override { open_ = false; }

private:
    VirtualRobotPort& port_;
    bool open_ = false;
};

} // namespace

VirtualRobotPort::VirtualRobotPort(const cardListClass& cards, QObject* parent)
    : QObject(parent), robot_(cards) {
    clock_.start();
}

std::unique_ptr<SerialLine> VirtualRobotPort::makeLine() {
    return std::make_unique<VirtualLine>(*this);
}

void VirtualRobotPort::receive(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    const int first = static_cast<int>(robot_.actions().size());
    for (const char byte : bytes)
        robot_.receive(static_cast<std::uint8_t>(byte), clock_.elapsed());
    emit received(first);
}

SerialLineFactory withVirtualPort(VirtualRobotPort& port, SerialLineFactory fallback) {
    return [&port, fallback = std::move(fallback)](const QString& name) {
        return isVirtualPort(name) ? port.makeLine() : fallback(name);
    };
}
