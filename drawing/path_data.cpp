#include "path_data.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// How many numbers each command takes; -1 for a character that is no command.
int argumentCount(QChar c) {
    switch (c.toUpper().unicode()) {
    case u'M':
    case u'L':
    case u'T':
        return 2;
    case u'H':
    case u'V':
        return 1;
    case u'C':
        return 6;
    case u'S':
    case u'Q':
        return 4;
    case u'A':
        return 7;
    case u'Z':
        return 0;
    default:
        return -1;
    }
}

// A few characters of the data from a place, for messages.
QString excerpt(QStringView data, qsizetype at) {
    constexpr qsizetype shown = 24;
    QStringView rest = data.sliced(qMin(at, data.size()));
    if (rest.size() <= shown)
        return u'"' + rest.toString().simplified() + u'"';
    return u'"' + rest.first(shown).toString().simplified() + QStringLiteral("…\"");
}

// Whether a number in the path notation is smaller than 1 in size: the power of ten of its
// first significant digit, exponent included, is negative.
bool belowOne(QStringView number) {
    qsizetype i = number.front() == u'+' || number.front() == u'-' ? 1 : 0;
    qint64 wholeDigits = 0;
    qint64 digits = 0;
    qint64 firstSignificant = -1; // among all the digits
    bool fraction = false;
    for (; i < number.size() && (isDigit(number[i]) || number[i] == u'.'); ++i) {
        if (number[i] == u'.') {
            fraction = true;
            continue;
        }
        if (firstSignificant < 0 && number[i] != u'0')
            firstSignificant = digits;
        ++digits;
        if (!fraction)
            ++wholeDigits;
    }
    if (firstSignificant < 0)
        return true; // 0
    qint64 exponent = 0;
    if (i < number.size()) {
        ++i; // e or E
        const bool negative = number[i] == u'-';
        if (number[i] == u'+' || negative)
            ++i;
        // Kept within bounds that no double comes near.
        for (; i < number.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (number[i].unicode() - u'0'), 1000000000);
        if (negative)
            exponent = -exponent;
    }
    return wholeDigits - 1 - firstSignificant + exponent < 0;
}

} // namespace

std::optional<std::pair<double, qsizetype>> readSvgNumber(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == u'.') {
        qsizetype fraction = 0;
        for (++i; i < n && isDigit(text[i]); ++i)
            ++fraction;
        digits += fraction;
    }
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    const qsizetype length = i;
    QByteArray ascii = text.first(length).toLatin1();
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (ptr != ascii.constData() + ascii.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small a number is 0, as any reading of the notation gives it; too large a one has
        // no value.
        if (!belowOne(text.first(length)))
            return std::nullopt;
        return std::make_pair(text.front() == u'-' ? -0.0 : 0.0, length);
    }
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return std::make_pair(value, length);
}

QString formatSvgNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool PathDataReader::fail(const QString& message, qsizetype at) {
    if (error_.isEmpty())
        error_ = message + QStringLiteral(" (at ") + excerpt(data_, at) + u')';
    at_ = data_.size();
    return false;
}

void PathDataReader::skipBlanks() {
    while (at_ < data_.size() && isBlank(data_[at_]))
        ++at_;
}

bool PathDataReader::skipSeparator() {
    const qsizetype start = at_;
    skipBlanks();
    if (at_ < data_.size() && data_[at_] == u',') {
        ++at_;
        skipBlanks();
    }
    return at_ != start;
}

bool PathDataReader::atNumberStart() const {
    if (at_ >= data_.size())
        return false;
    const QChar c = data_[at_];
    return isDigit(c) || c == u'.' || c == u'+' || c == u'-';
}

std::optional<double> PathDataReader::readNumber() {
    const auto number = readSvgNumber(data_.sliced(at_));
    if (!number)
        return std::nullopt;
    at_ += number->second;
    return number->first;
}

std::optional<double> PathDataReader::readFlag() {
    if (at_ < data_.size() && (data_[at_] == u'0' || data_[at_] == u'1'))
        return data_[at_++] == u'1' ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<PathCommand> PathDataReader::next() {
    if (!error_.isEmpty())
        return std::nullopt;
    skipSeparator();
    if (at_ >= data_.size())
        return std::nullopt;

    const qsizetype start = at_;
    PathCommand command;
    const QChar c = data_[at_];
    if (argumentCount(c) >= 0) {
        if (repeat_ == 0 && c.toUpper() != u'M') {
            fail(QStringLiteral("it must start with a move (\"M\" or \"m\"), not \"%1\"").arg(c),
                 start);
            return std::nullopt;
        }
        command.letter = c.unicode();
        ++at_;
    } else if (atNumberStart() && repeat_ != 0) {
        command.letter = repeat_;
    } else if (repeat_ == 0) {
        fail(QStringLiteral("it must start with a move (\"M\" or \"m\")"), start);
        return std::nullopt;
    } else if (data_[at_] == u',') {
        fail(QStringLiteral("a number is missing"), start);
        return std::nullopt;
    } else {
        fail(QStringLiteral("\"%1\" is not a path command").arg(data_[at_]), start);
        return std::nullopt;
    }

    const int count = argumentCount(QChar(command.letter));
    command.count = count;
    const bool arc = command.letter == u'A' || command.letter == u'a';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            skipSeparator();
        else
            skipBlanks();
        const std::optional<double> value = arc && (i == 3 || i == 4) ? readFlag() : readNumber();
        if (!value) {
            if (arc && (i == 3 || i == 4) && atNumberStart())
                fail(QStringLiteral("the flags of an arc must be 0 or 1"), start);
            else
                fail(QStringLiteral("\"%1\" needs %2 number%3")
                         .arg(QChar(command.letter))
                         .arg(count)
                         .arg(count == 1 ? "" : "s"),
                     start);
            return std::nullopt;
        }
        command.args[static_cast<size_t>(i)] = *value;
    }

    // What a following number without a letter repeats.
    if (command.letter == u'M')
        repeat_ = u'L';
    else if (command.letter == u'm')
        repeat_ = u'l';
    else if (command.letter == u'Z' || command.letter == u'z')
        repeat_ = u'\x01'; // a number after a closepath is an error, but a command may follow
    else
        repeat_ = command.letter;
    if (repeat_ == u'\x01') {
        const qsizetype before = at_;
        skipSeparator();
        if (atNumberStart()) {
            fail(QStringLiteral("a closing \"%1\" takes no number").arg(QChar(command.letter)),
                 start);
            return std::nullopt;
        }
        at_ = before;
    }
    return command;
}
