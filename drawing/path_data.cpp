/*
 * Reads SVG path data into commands, then turns them into a QPainterPath and into vertices with
 * the directions in which the path arrives and leaves. PathDataReader moves a cursor over the text
 * and yields one command per next() call. Each command is either a letter or an implicit repeat
 * held in repeat_, followed by its numbers from readSvgNumber, with arc flags read as single
 * digits. The first error is stored and sends the cursor to the end, so every later next() gives
 * nothing. tracePath drives the reader, tracking the current point, the subpath start and the last
 * control point, and reports after each command; painterPathOf ignores those reports, and
 * pathVertices uses them to find where each command ends in the path's elements.
 */
#include "path_data.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The texts of this file, translated in the context "PathData".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PathData)
};

// Only these five ASCII blanks separate tokens; any other character, a non-breaking space
// included, stops next() with an error.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// How many numbers each command takes; -1 for a character that is no command.
int argumentCount(QChar c) {
    // Upper and lower case share a count, since case only marks a command as absolute or relative;
    // an arc takes radii, rotation, two flags and an end point.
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
        // Digits, signs and dots also give -1, and next() then treats them as a repeat of the
        // previous command.
        return -1;
    }
}

// A few characters of the data from a place, for messages.
QString excerpt(QStringView data, qsizetype at) {
    constexpr qsizetype shown = 24;
    // The cursor may stand at the data's end, which gives an empty excerpt rather than an
    // out-of-range slice.
    QStringView rest = data.sliced(qMin(at, data.size()));
    if (rest.size() <= shown)
        return u'"' + rest.toString().simplified() + u'"';
    // simplified() collapses line breaks and runs of blanks so the message stays on one line; the
    // ellipsis marks text cut after 24 characters.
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
        // Leading zeros on either side of the dot are skipped, so the first nonzero digit's
        // position among all digits, not the dot's, fixes the magnitude.
        if (firstSignificant < 0 && number[i] != u'0')
            firstSignificant = digits;
        ++digits;
        if (!fraction)
            ++wholeDigits;
    }
    if (firstSignificant < 0)
        return true; // 0
    qint64 exponent = 0;
    // Called only on text readSvgNumber accepted, so anything after the digits is an e or E with
    // at least one digit after it.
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
    // For "0.00012e2": one whole digit, first significant digit at index 4, exponent 2, so 1 - 1 -
    // 4 + 2 = -2, below one (0.012); for "12e-400" it is 2 - 1 - 0 - 400.
    return wholeDigits - 1 - firstSignificant + exponent < 0;
}

} // namespace

// Finds the longest prefix the grammar allows before converting, so "10-5" gives 10 with length 2
// and "1.5.5" gives 1.5 with length 3, leaving the rest for the next number.
std::optional<std::pair<double, qsizetype>> readSvgNumber(QStringView text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    // A leading dot is allowed: ".5" has one digit, while a lone "." or "+" has none and gives no
    // value.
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
        // A dangling "e" or "e+" is left unread, so "1em" gives 1 with length 1.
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
    // Every character counted is ASCII, so the Latin-1 bytes line up one to one with the text.
    QByteArray ascii = text.first(length).toLatin1();
    // std::from_chars does not accept a leading plus, so it is dropped; the length still counts
    // it, as in "+3" giving 3 with length 2.
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    // The conversion must use every byte of the prefix found by the scan, or the number is
    // refused.
    if (ptr != ascii.constData() + ascii.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small a number is 0, as any reading of the notation gives it; too large a one has
        // no value.
        if (!belowOne(text.first(length)))
            return std::nullopt;
        // The sign comes from the text, so "-1e-999" gives negative zero.
        return std::make_pair(text.front() == u'-' ? -0.0 : 0.0, length);
    }
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return std::make_pair(value, length);
}

QString formatSvgNumber(double value) {
    // Formatting is locale-independent with a dot, and gives the shortest digits that read back
    // exactly, for example "0.1" rather than seventeen digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Only the first message is kept. Moving the cursor to the end makes every later next() return
// nothing.
bool PathDataReader::fail(const QString& message, qsizetype at) {
    if (error_.isEmpty())
        error_ = Tr::tr("%1 (at %2)").arg(message, excerpt(data_, at));
    at_ = data_.size();
    return false;
}

void PathDataReader::skipBlanks() {
    while (at_ < data_.size() && isBlank(data_[at_]))
        ++at_;
}

// At most one comma is eaten, so in ",," the second comma is left for next() to report as a
// missing number.
bool PathDataReader::skipSeparator() {
    const qsizetype start = at_;
    skipBlanks();
    if (at_ < data_.size() && data_[at_] == u',') {
        ++at_;
        skipBlanks();
    }
    return at_ != start;
}

// A sign or a dot starts a number as a digit does, which is how numbers run together in "10-5" or
// "0.5.5".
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

// Exactly one character is read, so an arc written "A10 10 0 0110 20" reads its flags as 0 and 1
// and then 10 as the end's x.
std::optional<double> PathDataReader::readFlag() {
    if (at_ < data_.size() && (data_[at_] == u'0' || data_[at_] == u'1'))
        return data_[at_++] == u'1' ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<PathCommand> PathDataReader::next() {
    if (!error_.isEmpty())
        return std::nullopt;
    // Blanks and one comma before a command are skipped, including before the first move.
    skipSeparator();
    if (at_ >= data_.size())
        return std::nullopt;

    const qsizetype start = at_;
    PathCommand command;
    const QChar c = data_[at_];
    if (argumentCount(c) >= 0) {
        // repeat_ is still 0 only before the first command has been read.
        if (repeat_ == 0 && c.toUpper() != u'M') {
            fail(Tr::tr("it must start with a move (\"M\" or \"m\"), not \"%1\"").arg(c), start);
            return std::nullopt;
        }
        command.letter = c.unicode();
        ++at_;
    } else if (atNumberStart() && repeat_ != 0) {
        command.letter = repeat_;
    } else if (repeat_ == 0) {
        fail(Tr::tr("it must start with a move (\"M\" or \"m\")"), start);
        return std::nullopt;
    } else if (data_[at_] == u',') {
        fail(Tr::tr("a number is missing"), start);
        return std::nullopt;
    } else {
        fail(Tr::tr("\"%1\" is not a path command").arg(data_[at_]), start);
        return std::nullopt;
    }

    const int count = argumentCount(QChar(command.letter));
    command.count = count;
    const bool arc = command.letter == u'A' || command.letter == u'a';
    // The first number may touch its letter or follow blanks, but not a comma: "M,1 2" fails as a
    // missing number.
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            skipSeparator();
        else
            skipBlanks();
        const std::optional<double> value = arc && (i == 3 || i == 4) ? readFlag() : readNumber();
        if (!value) {
            // A sign, a dot or a digit other than 0 or 1 where a flag belongs gets its own
            // message; anything else counts as a missing number.
            if (arc && (i == 3 || i == 4) && atNumberStart())
                fail(Tr::tr("the flags of an arc must be 0 or 1"), start);
            else
                fail((count == 1 ? Tr::tr("\"%1\" needs %2 number")
                                 : Tr::tr("\"%1\" needs %2 numbers"))
                         .arg(QChar(command.letter))
                         .arg(count),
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
    // After a Z, the reader looks ahead past any separator for a number, then puts the cursor back
    // so the next call reads the following command from where it was.
    if (repeat_ == u'\x01') {
        const qsizetype before = at_;
        skipSeparator();
        if (atNumberStart()) {
            fail(Tr::tr("a closing \"%1\" takes no number").arg(QChar(command.letter)), start);
            return std::nullopt;
        }
        at_ = before;
    }
    return command;
}

namespace {

// Appends an elliptical arc as SVG defines it by its ends, in cubic pieces of at most a quarter
// turn each.
void arcTo(QPainterPath& path, QPointF from, double rx, double ry, double rotation, bool large,
           bool sweep, QPointF to) {
    // Equal ends add nothing, and a zero radius on either axis gives a straight line.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation * M_PI / 180;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    // x1 and y1 are the start point relative to the chord's midpoint, turned into the ellipse's
    // own axes.
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1 = c * dx + s * dy;
    const double y1 = -s * dx + c * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too small to span the chord are scaled up together until it is a diameter: from (0,0)
    // to (10,0) with radii 1 gives lambda 25, radii 5 and centre (5,0).
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // The clamp at zero absorbs rounding that can leave the numerator slightly negative after the
    // radii were scaled.
    double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    // Of the two possible centres, equal large and sweep flags select the one from the negative
    // root.
    if (large == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    const double cx = c * cx1 - s * cy1 + (from.x() + to.x()) / 2;
    const double cy = s * cx1 + c * cy1 + (from.y() + to.y()) / 2;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The sweep flag fixes the direction: with flag 0 the angle decreases and with flag 1 it
    // increases, adding or removing a full turn as needed.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    // A sweep of 200 degrees, for example, gives 3 pieces of about 66.7 degrees each.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2))));
    const double step = delta / pieces;
    // This handle length makes a cubic follow a circular arc of angle step; for a quarter turn it
    // is about 0.552.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double ex, double ey) {
        return QPointF(cx + c * rx * ex - s * ry * ey, cy + s * rx * ex + c * ry * ey);
    };
    for (int i = 0; i < pieces; ++i) {
        const double a = theta + i * step;
        const double b = a + step;
        // Control points lie on the tangents at each end of the piece, on the unit circle, and
        // point() maps them through the radii, the rotation and the centre.
        const QPointF p1 = point(std::cos(a) - k * std::sin(a), std::sin(a) + k * std::cos(a));
        const QPointF p2 = point(std::cos(b) + k * std::sin(b), std::sin(b) - k * std::cos(b));
        // The last piece ends exactly on to, so rounding in the angles leaves no gap before the
        // next command.
        const QPointF end = i == pieces - 1 ? to : point(std::cos(b), std::sin(b));
        path.cubicTo(p1, p2, end);
    }
}

} // namespace

namespace {

// Draws path data; told the element count and the point after each command, and whether the
// command closed its subpath.
template <typename AfterCommand>
QPainterPath tracePath(QStringView data, AfterCommand afterCommand) {
    QPainterPath path;
    PathDataReader reader(data);
    QPointF current;
    QPointF start;
    QPointF lastControl; // the second control point of the last cubic, or of the last quadratic
    // The previous command's upper-case letter, which tells S and T whether to reflect
    // lastControl.
    char16_t last = 0;
    while (const std::optional<PathCommand> command = reader.next()) {
        const auto& a = command->args;
        const char16_t letter = command->letter;
        // Lower-case letters come after upper-case ones in character order, so this marks a
        // relative command.
        const bool relative = letter >= u'a';
        const QPointF origin = relative ? current : QPointF();
        const auto at = [&](size_t i) {
            return origin + QPointF(a[i], a[i + 1]);
        };
        const char16_t upper = relative ? letter - (u'a' - u'A') : letter;
        const bool afterCubic = last == u'C' || last == u'S';
        const bool afterQuadratic = last == u'Q' || last == u'T';
        switch (upper) {
        case u'M':
            // A move also sets the point that a later Z returns to.
            current = start = at(0);
            path.moveTo(current);
            break;
        case u'L':
            current = at(0);
            path.lineTo(current);
            break;
        case u'H':
            current.setX(relative ? current.x() + a[0] : a[0]);
            path.lineTo(current);
            break;
        case u'V':
            current.setY(relative ? current.y() + a[0] : a[0]);
            path.lineTo(current);
            break;
        case u'C':
            lastControl = at(2);
            current = at(4);
            path.cubicTo(at(0), lastControl, current);
            break;
        case u'S': {
            // S reflects the previous cubic's second control point through the current point:
            // current (10,0) and control (8,2) give (12,-2). After any other command it uses the
            // current point.
            const QPointF first = afterCubic ? 2 * current - lastControl : current;
            lastControl = at(0);
            current = at(2);
            path.cubicTo(first, lastControl, current);
            break;
        }
        case u'Q':
            lastControl = at(0);
            current = at(2);
            path.quadTo(lastControl, current);
            break;
        case u'T':
            // The reflected point is stored, so a run of T commands keeps reflecting; after a
            // cubic, lastControl is ignored here because afterQuadratic is false.
            lastControl = afterQuadratic ? 2 * current - lastControl : current;
            current = at(0);
            path.quadTo(lastControl, current);
            break;
        case u'A': {
            const QPointF to = at(5);
            // The arc's end is taken from arguments 5 and 6 whether or not arcTo adds anything.
            arcTo(path, current, a[0], a[1], a[2], a[3] != 0, a[4] != 0, to);
            current = to;
            break;
        }
        case u'Z':
            path.closeSubpath();
            // Relative commands after Z start from the subpath's start.
            current = start;
            break;
        default:
            break;
        }
        last = upper;
        // The callback runs after every command, even one that added no element, so it receives
        // one report per command.
        afterCommand(path, current, upper == u'Z');
    }
    return path;
}

// The direction from a path's element to the next one elsewhere within its subpath, forwards
// (step 1) or backwards (step -1); null when there is none.
QPointF directionFrom(const QPainterPath& path, int index, int step) {
    const QPointF at = path.elementAt(index);
    // Going backwards, the check looks at element i + 1, so the search stops after the subpath's
    // move without stepping into the previous subpath. Control points count as elements, so a
    // curve's direction is its tangent.
    for (int i = index + step; i >= 0 && i < path.elementCount(); i += step) {
        const QPainterPath::Element e = step > 0 ? path.elementAt(i) : path.elementAt(i + 1);
        if (e.isMoveTo())
            return {};
        const QPointF p = path.elementAt(i);
        if (p != at)
            return step > 0 ? p - at : at - p;
    }
    return {};
}

} // namespace

QPainterPath painterPathOf(QStringView data) {
    return tracePath(data, [](const QPainterPath&, QPointF, bool) {});
}

std::vector<PathVertex> pathVertices(QStringView data) {
    std::vector<std::pair<int, bool>> ends; // the last element of each command, and closes
    std::vector<QPointF> places;
    const QPainterPath path = tracePath(data, [&](const QPainterPath& p, QPointF at, bool closes) {
        // The path's last element after the command; -1 while the path is still empty.
        ends.emplace_back(p.elementCount() - 1, closes);
        places.push_back(at);
    });
    std::vector<PathVertex> vertices;
    size_t subpathStart = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        const auto [index, closes] = ends[i];
        if (index < 0)
            continue;
        PathVertex v{places[i], {}, {}};
        // A command ending on a move starts a new subpath, so its vertex has no incoming direction
        // and marks where the subpath's vertices begin.
        if (!path.elementAt(index).isMoveTo())
            v.in = directionFrom(path, index, -1);
        else
            subpathStart = vertices.size();
        v.out = directionFrom(path, index, 1);
        // For a triangle M L L Z, the Z vertex takes the move's outgoing direction, and the move's
        // vertex takes the closing segment's incoming one.
        if (closes && subpathStart < vertices.size()) {
            // A closed subpath goes on along its first segment, and arrives at its start along
            // its last.
            v.out = vertices[subpathStart].out;
            vertices[subpathStart].in = v.in;
        }
        vertices.push_back(v);
    }
    return vertices;
}
