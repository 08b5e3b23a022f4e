#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The one rounding rule of the console: to the nearest integer, halves to even
// (0.5 gives 0, 1.5 gives 2, 2.5 gives 2, -0.5 gives 0).
double nearest(double x);

// Text to a whole number within [minimum, maximum]: blanks around the text are allowed, a
// fractional text is rounded with nearest(), and either "." or "," may separate the decimals.
// Returns nothing for an empty text, a text that is not a number, or one out of range.
std::optional<std::int64_t> parseInteger(const QString& text, std::int64_t minimum,
                                         std::int64_t maximum);
std::optional<std::int16_t> parseInt16(const QString& text);
std::optional<std::int32_t> parseInt32(const QString& text);

// A decimal of the settings file: "." and "," are both read as the decimal separator.
std::optional<double> parseDecimal(const QString& text);

// A number the user typed, read in the given locale (its decimal separator; group separators
// are not accepted). A full stop is also accepted where the locale uses a comma.
std::optional<double> parseUserNumber(const QString& text, const QLocale& locale);

// A number the way the locale writes it by default: its decimal separator, no group separator,
// no trailing zeros, no separator at all for a whole number, a leading minus when negative.
// With maxDecimals >= 0 the value is first rounded to that many decimals (halves to even).
QString formatNumber(double value, const QLocale& locale, int maxDecimals = -1);
