/*
 * Reads and writes numbers for the settings file and the user, all rounding through nearest(),
 * which rounds halves to even whatever rounding mode the caller left set. A decimal of the
 * settings file goes through parseDecimal, which turns commas into points and reads the text in
 * the C locale. parseInteger rounds that value and checks its range, and the 16- and 32-bit
 * readers narrow the result. A number the user typed is read in the user's locale first, then in
 * the C locale. formatNumber rounds to the asked decimals and then drops trailing zeros.
 */
#include "numbers.h"

#include <cfenv>
#include <cmath>
#include <limits>

double nearest(double x) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless a
    // caller changed it; make sure of it instead of relying on the environment.
    const int saved = std::fegetround();
    // The caller's mode is restored afterwards, so a caller that set another mode keeps it;
    // nearest(2.5) is 2 in either case.
    if (saved != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    if (saved != FE_TONEAREST)
        std::fesetround(saved);
    return r;
}

namespace {

// Gives nothing for a blank text, a text the C locale cannot read, or a value that is not finite.
std::optional<double> parseCDouble(QString text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> parseDecimal(const QString& text) {
    QString t = text;
    // Every comma becomes a point, so "1,5" and "1.5" both read as 1.5.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return parseCDouble(t);
}

std::optional<std::int64_t> parseInteger(const QString& text, std::int64_t minimum,
                                         std::int64_t maximum) {
    const auto v = parseDecimal(text);
    if (!v)
        return std::nullopt;
    // The value is rounded before the range check: for int16, "32767.4" rounds to 32767 and is
    // accepted, and "32767.5" rounds to 32768 and is refused.
    const double r = nearest(*v);
    if (r < static_cast<double>(minimum) || r > static_cast<double>(maximum))
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

std::optional<std::int16_t> parseInt16(const QString& text) {
    const auto v = parseInteger(text, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max());
    if (!v)
        return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

std::optional<std::int32_t> parseInt32(const QString& text) {
    const auto v = parseInteger(text, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
    if (!v)
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<double> parseUserNumber(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // Group separators are refused. In a locale with a decimal comma, "2.5" fails here, and the
    // C-locale reading below gives 2.5.
    const double v = strict.toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    return parseCDouble(t);
}

QString formatNumber(double value, const QLocale& locale, int maxDecimals) {
    if (maxDecimals >= 0) {
        // With 2 decimals, 0.125 becomes 12.5, which rounds to 12 and gives 0.12.
        const double scale = std::pow(10.0, maxDecimals);
        value = nearest(value * scale) / scale;
    }
    // -0.0 compares equal to 0.0, so a small negative such as -0.001 that rounds to zero is
    // written as "0".
    if (value == 0.0)
        value = 0.0; // no "-0"
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // Without a number of decimals: the shortest text that reads back as the same double.
    QString text =
        plain.toString(value, 'f', maxDecimals >= 0 ? maxDecimals : QLocale::FloatingPointShortest);
    const QString point = plain.decimalPoint();
    // Zeros are stripped only after a separator, so "100" keeps its zeros. "2.50" gives "2.5", and
    // "3.00" gives "3." and then "3".
    if (text.contains(point)) {
        while (text.endsWith(plain.zeroDigit()))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}
