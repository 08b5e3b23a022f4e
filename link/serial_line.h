#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// Line settings as the user writes them: "baud,parity,data bits,stop bits", for example
// "1200,N,8,2".
struct LineSettings {
    enum class Parity { None, Even, Odd };
    enum class StopBits { One, OneAndHalf, Two };

    int baudRate = 1200;
    Parity parity = Parity::None;
    int dataBits = 8; // 5 to 8
    StopBits stopBits = StopBits::Two;
    QString text; // as the user wrote it, for messages
};

inline const QString defaultLineSettings = QStringLiteral("1200,N,8,2");
inline const QString defaultPort = QStringLiteral("1");

// Reads a line-settings text: a positive baud rate, parity N, E or O, data bits 5 to 8 and stop
// bits 1, 1.5 or 2, separated by commas (blanks around the fields and lower-case letters are
// accepted). A bad text fails with a message that names it.
Result<LineSettings> parseLineSettings(const QString& text);

// The port of the virtual robot, which stands in for a robot on the serial line.
inline const QString virtualPortName = QStringLiteral("virtuel");
// Whether a port text names the virtual robot (any letter case, blanks around allowed).
bool isVirtualPort(const QString& port);

// The highest port number: Windows numbers its serial ports up to COM256, and no Linux machine
// has more serial ports of the ttyS kind.
inline constexpr int maxPortNumber = 256;

// Reads a port text: a number n, the platform's n-th serial port, a device name or path
// (ttyUSB0, /dev/ttyUSB0, COM7), or the virtual robot's port. A number comes back in plain
// digits, the virtual port as virtualPortName, a name trimmed. A number that is not a whole
// number from 1 to maxPortNumber, or an empty text, fails with a message that names it.
Result<QString> parsePort(const QString& text);

// The device a port text stands for: COMn on Windows, /dev/ttyS(n-1) on Linux for a number n;
// a bare device name gets the platform's device folder; a path stays as it is, and so does the
// virtual robot's port, which is no device.
QString portDeviceName(const QString& port);

// The serial line to the robot: open with a port and line settings, write bytes, drain, close.
// Failures come back as a message for the user that names the port and the reason. Writing and
// draining never block: they report their result through a callback once done (a line may call
// it at once, before the call returns).
class SerialLine {
public:
    using Done = std::function<void(const Result<void>& result)>;

    virtual ~SerialLine() = default;

    // Opens the line and applies the settings.
    virtual Result<void> open(const LineSettings& settings) = 0;
    // Hands the bytes to the line; done once the line has taken them all (they may still be
    // on their way out of the device).
    virtual void write(const QByteArray& bytes, Done done) = 0;
    // done once every byte written has left the line.
    virtual void drain(Done done) = 0;
    // Closes the line, forgetting a write or drain in progress (its done is not called);
    // closing a line that is not open does nothing.
    virtual void close() = 0;
};

// Gives the line implementation for a port text (as parsePort returns it).
using SerialLineFactory = std::function<std::unique_ptr<SerialLine>(const QString& port)>;

// The real serial line of a port. The program's composition puts the virtual robot's line in
// front of it for the port "virtuel" (without it, that port cannot be opened).
std::unique_ptr<SerialLine> makeSerialLine(const QString& port);
