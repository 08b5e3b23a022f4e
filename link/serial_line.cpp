/*
 * Turns the user's texts for line settings and port into checked values, and maps a port to the
 * device the real line uses. parseLineSettings checks the four comma-separated fields in order and
 * fails at the first bad one. parsePort normalises a port text; portDeviceName turns that text
 * into a platform device path, and makeSerialLine builds a SerialPortLine on it.
 */
#include "serial_line.h"

#include "numbers.h"
#include "serial_port_line.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// The texts of this file, translated in the context "SerialLine".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SerialLine)
};

// Translated when it is said: a text made before main() would be made before the translation is
// installed.
QString settingsFormat() {
    return Tr::tr("the line settings must be written \"baud,parity,data bits,stop bits\", such "
                  "as \"1200,N,8,2\"");
}

Failure badSettings(const QString& text, const QString& reason) {
    return Failure(Tr::tr("The line settings \"%1\" are not valid: %2.").arg(text, reason));
}

// QString::toInt alone would take a sign, so "+1200" or "-8" would pass. This check asks for plain
// digits and refuses an empty field.
bool isDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

Result<LineSettings> parseLineSettings(const QString& text) {
    // The commas are counted first, so "1200,N,8" or a trailing comma gives the general format
    // message rather than one about a field.
    const QStringList fields = text.split(u',');
    if (fields.size() != 4)
        return badSettings(text, settingsFormat());
    LineSettings settings;
    settings.text = text;

    const QString baud = fields[0].trimmed();
    bool ok = false;
    settings.baudRate = baud.toInt(&ok);
    // ok is false when the digits overflow an int, so a very long baud rate also fails here.
    if (!isDigits(baud) || !ok || settings.baudRate <= 0)
        return badSettings(text,
                           Tr::tr("the baud rate \"%1\" is not a positive whole number").arg(baud));

    // The letter is matched after toUpper, so "e" reads as Even. The message quotes the field
    // trimmed but not upper-cased.
    const QString parity = fields[1].trimmed().toUpper();
    if (parity == u'N')
        settings.parity = LineSettings::Parity::None;
    else if (parity == u'E')
        settings.parity = LineSettings::Parity::Even;
    else if (parity == u'O')
        settings.parity = LineSettings::Parity::Odd;
    else
        return badSettings(
            text, Tr::tr("the parity \"%1\" is none of N, E and O").arg(fields[1].trimmed()));

    const QString data = fields[2].trimmed();
    settings.dataBits = data.toInt(&ok);
    if (!isDigits(data) || !ok || settings.dataBits < 5 || settings.dataBits > 8)
        return badSettings(text, Tr::tr("the data bits \"%1\" are not 5, 6, 7 or 8").arg(data));

    const QString stop = fields[3].trimmed();
    // Stop bits are matched as text, so "2.0" or "1.50" is refused.
    if (stop == u'1')
        settings.stopBits = LineSettings::StopBits::One;
    else if (stop == QLatin1String("1.5"))
        settings.stopBits = LineSettings::StopBits::OneAndHalf;
    else if (stop == u'2')
        settings.stopBits = LineSettings::StopBits::Two;
    else
        return badSettings(text, Tr::tr("the stop bits \"%1\" are not 1, 1.5 or 2").arg(stop));
    return settings;
}

bool isVirtualPort(const QString& port) {
    return port.trimmed().compare(virtualPortName, Qt::CaseInsensitive) == 0;
}

Result<QString> parsePort(const QString& text) {
    const QString port = text.trimmed();
    if (port.isEmpty())
        return Failure(Tr::tr("No serial port is given."));
    if (isVirtualPort(port))
        return virtualPortName;
    // "COMn" names the n-th serial port on every platform, as the number n does.
    static const QRegularExpression comName(QStringLiteral("^COM\\s*([0-9]+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Both "COM7" and "com 7" leave "7" in the capture, which then goes through the same number
    // check as a plain "7".
    const QRegularExpressionMatch com = comName.match(port);
    // Anything that reads as a number is a port number; anything else names a device.
    const auto number = parseDecimal(com.hasMatch() ? com.captured(1) : port);
    // A text that is no number, such as "ttyUSB0", comes back trimmed as a device name.
    if (!number)
        return port;
    // "0", "COM300" or a fractional number fails here. The message quotes the text as given,
    // before trimming.
    if (*number != std::floor(*number) || *number < 1 || *number > maxPortNumber)
        return Failure(Tr::tr("The port number \"%1\" is not a whole number from 1 to %2.")
                           .arg(text)
                           .arg(maxPortNumber));
    return QString::number(static_cast<int>(*number));
}

QString portDeviceName(const QString& port) {
    if (isVirtualPort(port))
        return port;
    bool isNumber = false;
    const int n = port.toInt(&isNumber);
#ifdef Q_OS_WIN
    if (isNumber)
        return QStringLiteral("COM%1").arg(n);
    return port;
#else
    if (isNumber)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (!port.contains(u'/'))
        return QStringLiteral("/dev/") + port;
    return port;
#endif
}

std::unique_ptr<SerialLine> makeSerialLine(const QString& port) {
    return std::make_unique<SerialPortLine>(portDeviceName(port));
}
