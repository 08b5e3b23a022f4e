/*
 * Parses the texts of SVG attributes: transform lists, number lists, lengths, preserveAspectRatio
 * and inline style declarations, and builds the matrix that fits a viewBox into a viewport.
 * NumberScanner holds the position in one text, and each parser walks it with blanks and single
 * commas as separators. Numbers are read by readSvgNumber, which gives the value and how many
 * characters it used. The transform parser reports failures as translated messages, while the
 * other parsers give nothing when the text cannot be read.
 */
#include "svg_attributes.h"

#include "path_data.h"

#include <QCoreApplication>
#include <QtMath>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The texts of this file, translated in the context "SvgAttributes".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SvgAttributes)
};

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Walks a text of numbers separated by blanks or at most one comma.
class NumberScanner {
public:
    explicit NumberScanner(QStringView text) : text_(text) {}

    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }
    // Blanks and at most one comma.
    void skipSeparator() {
        skipBlanks();
        // Only one comma is consumed, so in "1,,2" the second comma is left for number(), which
        // then fails.
        if (at_ < text_.size() && text_[at_] == u',') {
            ++at_;
            skipBlanks();
        }
    }
    // Reads from the current position and moves past the characters used; on failure the position
    // stays where it was.
    std::optional<double> number() {
        const auto read = readSvgNumber(text_.sliced(at_));
        if (!read)
            return std::nullopt;
        at_ += read->second;
        return read->first;
    }
    bool atEnd() const { return at_ >= text_.size(); }
    // A null QChar at the end makes comparisons with '(' or ')' fail without a separate bounds
    // check.
    QChar peek() const { return atEnd() ? QChar() : text_[at_]; }
    void advance(qsizetype n = 1) { at_ += n; }
    QStringView rest() const { return text_.sliced(at_); }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

} // namespace

namespace {

// The fewest and the most numbers a transform function takes; nothing for an unknown name.
std::optional<std::pair<int, int>> transformArity(const QString& name) {
    // rotate is accepted with one to three numbers here, but parseTransformList still refuses
    // exactly two.
    if (name == QLatin1String("matrix"))
        return std::pair(6, 6);
    if (name == QLatin1String("translate") || name == QLatin1String("scale"))
        return std::pair(1, 2);
    if (name == QLatin1String("rotate"))
        return std::pair(1, 3);
    if (name == QLatin1String("skewX") || name == QLatin1String("skewY"))
        return std::pair(1, 1);
    return std::nullopt;
}

// The numbers in brackets after a transform function's name, up to its closing bracket;
// nothing, and the message, when they cannot be read.
Result<std::vector<double>> readTransformNumbers(NumberScanner& s, const QString& name) {
    // Blanks may stand between the name and its bracket, as in "scale (2)".
    s.skipBlanks();
    if (s.peek() != u'(')
        return Failure(Tr::tr("\"%1\" lacks its numbers in brackets").arg(name));
    s.advance();
    s.skipBlanks();
    std::vector<double> v;
    // A separator is skipped only between numbers. In "(,1)" the leading comma fails at number(),
    // and in "(1,)" the comma is consumed and the ")" then fails at number().
    while (!s.atEnd() && s.peek() != u')') {
        if (!v.empty())
            s.skipSeparator();
        const std::optional<double> n = s.number();
        if (!n)
            return Failure(Tr::tr("the numbers of \"%1\" cannot be read").arg(name));
        v.push_back(*n);
        s.skipBlanks();
    }
    // Running out of text before ')' gives its own message, apart from unreadable numbers.
    if (s.atEnd())
        return Failure(Tr::tr("\"%1\" lacks its closing bracket").arg(name));
    s.advance();
    return v;
}

// One transform function with as many numbers as it takes.
QTransform transformFunction(const QString& name, const std::vector<double>& v) {
    // Expects v.size() to lie within transformArity's range for the name, as parseTransformList
    // checks. matrix reads v[0] to v[5] without checking.
    const size_t count = v.size();
    QTransform t;
    if (name == QLatin1String("matrix")) {
        t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (name == QLatin1String("translate")) {
        t.translate(v[0], count > 1 ? v[1] : 0);
    } else if (name == QLatin1String("scale")) {
        // With one number the scale is uniform: scale(2) scales both axes by 2.
        t.scale(v[0], count > 1 ? v[1] : v[0]);
    } else if (name == QLatin1String("rotate")) {
        // For rotate(a, cx, cy) these are SVG's three steps: translate(cx, cy), rotate(a),
        // translate(-cx, -cy). The result is a turn about (cx, cy) instead of the origin.
        if (count == 3)
            t.translate(v[1], v[2]);
        t.rotate(v[0]);
        if (count == 3)
            t.translate(-v[1], -v[2]);
    } else {
        // Only skewX and skewY reach this branch. The angle is in degrees, and tan sits in m21 for
        // skewX, so x' = x + tan·y. For skewX(45), tan is about 1 and the point (0, 2) goes to
        // about (2, 2).
        const double tangent = std::tan(qDegreesToRadians(v[0]));
        t = name == QLatin1String("skewX") ? QTransform(1, 0, tangent, 1, 0, 0)
                                           : QTransform(1, tangent, 0, 1, 0, 0);
    }
    return t;
}

} // namespace

// Empty or blank text gives the identity. For "translate(10) scale(2)", result becomes scale *
// translate, so the point (1, 0) is scaled to (2, 0) and then moved to (12, 0), as SVG applies the
// rightmost transform first.
Result<QTransform> parseTransformList(QStringView text) {
    NumberScanner s(text);
    QTransform result;
    s.skipBlanks();
    bool first = true;
    while (!s.atEnd()) {
        if (!first) {
            // Transforms are separated by blanks or a comma.
            s.skipSeparator();
            if (s.atEnd())
                break;
        }
        first = false;
        // The name is the run of letters at the position. A text starting with a digit or a sign
        // gives an empty name, and the message then quotes the whole simplified text.
        qsizetype nameLength = 0;
        while (nameLength < s.rest().size() && s.rest()[nameLength].isLetter())
            ++nameLength;
        const QString name = s.rest().first(nameLength).toString();
        s.advance(nameLength);
        const std::optional<std::pair<int, int>> arity = transformArity(name);
        if (!arity)
            return Failure(name.isEmpty() ? Tr::tr("the transform \"%1\" cannot be read")
                                                .arg(text.toString().simplified())
                                          : Tr::tr("\"%1\" is not a transform").arg(name));
        const Result<std::vector<double>> v = readTransformNumbers(s, name);
        if (!v)
            return Failure(v.error());
        const int count = static_cast<int>(v->size());
        // Two numbers are refused for rotate because a centre needs both coordinates.
        if (count < arity->first || count > arity->second ||
            (name == QLatin1String("rotate") && count == 2))
            return Failure((count == 1 ? Tr::tr("\"%1\" does not take %2 number")
                                       : Tr::tr("\"%1\" does not take %2 numbers"))
                               .arg(name)
                               .arg(count));
        // Qt multiplies row vectors: the transform written first applies last.
        result = transformFunction(name, *v) * result;
        s.skipBlanks();
    }
    return result;
}

// Empty or blank text gives an empty list. One unreadable number, or a comma before the first
// number, makes the whole list fail.
std::optional<std::vector<double>> parseNumberList(QStringView text) {
    NumberScanner s(text);
    std::vector<double> numbers;
    s.skipBlanks();
    while (!s.atEnd()) {
        if (!numbers.empty())
            s.skipSeparator();
        const std::optional<double> n = s.number();
        if (!n)
            return std::nullopt;
        numbers.push_back(*n);
        s.skipBlanks();
    }
    return numbers;
}

// Converts at 96 user units per inch. For example, 1cm is 96 / 2.54 ≈ 37.8, 1pt is 4/3 and 1pc is
// 16. em, ex and %, which parseLength accepts, give nothing here.
std::optional<double> SvgLength::inUserUnits() const {
    if (unit.isEmpty() || unit == QLatin1String("px"))
        return value;
    if (unit == QLatin1String("in"))
        return value * 96;
    if (unit == QLatin1String("cm"))
        return value * 96 / 2.54;
    if (unit == QLatin1String("mm"))
        return value * 96 / 25.4;
    if (unit == QLatin1String("pt"))
        return value * 96 / 72;
    if (unit == QLatin1String("pc"))
        return value * 16;
    return std::nullopt;
}

// The unit must follow the number directly and match in case. "10 mm" leaves " mm" as the unit and
// fails, and so does "10PX".
std::optional<SvgLength> parseLength(QStringView text) {
    const QStringView trimmed = text.trimmed();
    const auto number = readSvgNumber(trimmed);
    if (!number)
        return std::nullopt;
    SvgLength length;
    length.value = number->first;
    length.unit = trimmed.sliced(number->second).toString();
    static const QStringList units = {"", "px", "pt", "pc", "mm", "cm", "in", "em", "ex", "%"};
    if (!units.contains(length.unit))
        return std::nullopt;
    return length;
}

// Blank text gives the default AspectRatio. "defer" with nothing after it gives nothing, because
// the word list is then not empty.
std::optional<AspectRatio> parseAspectRatio(QStringView text) {
    const QStringList words = text.toString().simplified().split(u' ', Qt::SkipEmptyParts);
    qsizetype i = 0;
    if (i < words.size() && words[i] == QLatin1String("defer"))
        ++i;
    AspectRatio aspect;
    if (i >= words.size())
        return words.isEmpty() ? std::optional(aspect) : std::nullopt;
    const QString& align = words[i++];
    if (align == QLatin1String("none")) {
        aspect.none = true;
    } else {
        const auto axis = [](QStringView part) -> std::optional<double> {
            if (part == QLatin1String("Min"))
                return 0.0;
            if (part == QLatin1String("Mid"))
                return 0.5;
            if (part == QLatin1String("Max"))
                return 1.0;
            return std::nullopt;
        };
        // The align word must have the exact form xMinYMid: eight characters, 'x' at 0 and 'Y' at
        // 4. For "xMidYMax", the slices "Mid" and "Max" give 0.5 and 1.0.
        if (align.size() != 8 || align[0] != u'x' || align[4] != u'Y')
            return std::nullopt;
        const auto x = axis(QStringView(align).sliced(1, 3));
        const auto y = axis(QStringView(align).sliced(5, 3));
        if (!x || !y)
            return std::nullopt;
        aspect.alignX = *x;
        aspect.alignY = *y;
    }
    // The optional last word is meet or slice. meet leaves the default, so it only moves past the
    // word.
    if (i < words.size()) {
        if (words[i] == QLatin1String("slice"))
            aspect.slice = true;
        else if (words[i] != QLatin1String("meet"))
            return std::nullopt;
        ++i;
    }
    if (i != words.size())
        return std::nullopt;
    return aspect;
}

// meet keeps the smaller scale and slice the larger one, and the space left over is shared out by
// the alignment. A 0 0 100 50 viewBox in a 0 0 200 200 viewport with xMidYMid meet gives sx = sy =
// 2 and ty = (200 − 100) · 0.5 = 50.
QTransform viewBoxTransform(const QRectF& viewBox, const AspectRatio& aspect,
                            const QRectF& viewport) {
    double sx = viewport.width() / viewBox.width();
    double sy = viewport.height() / viewBox.height();
    if (!aspect.none) {
        sx = sy = aspect.slice ? std::max(sx, sy) : std::min(sx, sy);
    }
    double tx = viewport.x() - viewBox.x() * sx;
    double ty = viewport.y() - viewBox.y() * sy;
    if (!aspect.none) {
        tx += (viewport.width() - viewBox.width() * sx) * aspect.alignX;
        ty += (viewport.height() - viewBox.height() * sy) * aspect.alignY;
    }
    return QTransform(sx, 0, 0, sy, tx, ty);
}

// Names match case-insensitively, and a declaration without a colon is skipped. "fill:" gives an
// empty value. A trailing "!important" (ten characters) is removed, but it does not make that
// declaration win over a later one.
std::optional<QString> styleProperty(QStringView style, QStringView name) {
    std::optional<QString> found;
    for (QStringView declaration : style.tokenize(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        if (declaration.first(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QString value = declaration.sliced(colon + 1).trimmed().toString();
        if (value.endsWith(QLatin1String("!important"), Qt::CaseInsensitive))
            value = value.chopped(10).trimmed();
        found = value; // the last declaration wins
    }
    return found;
}
