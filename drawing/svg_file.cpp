#include "svg_file.h"

#include "drawing_limits.h"
#include "path_data.h"

#include <QCoreApplication>
#include <array>

namespace {

// The texts of this file, translated in the context "SvgFile".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SvgFile)
};

// The command letters in the order the splitting tests them; -1 for any other character.
int testOrder(QChar c) {
    static constexpr char16_t letters[] = u"MmZzLlHhVvCcSsQqTtAa";
    for (int i = 0; i < 20; ++i) {
        if (c.unicode() == letters[i])
            return i;
    }
    return -1;
}

// How many characters of rest the next piece takes. Only the letters of the first run of
// adjacent command letters after the first character can decide where the piece ends: a letter
// further on would cut the piece after that run, and the run's letters cut before it. Within
// the run a letter only changes the outcome when it is tested before the letter in front of
// it, which can happen at most twenty times in a row, so the run is looked at no further.
qsizetype pieceLength(QStringView rest) {
    const qsizetype n = rest.size();
    qsizetype q = 1;
    while (q < n && testOrder(rest[q]) < 0)
        ++q;
    if (q >= n)
        return n;
    constexpr qsizetype decisiveRun = 24;
    std::array<qsizetype, 20> firstAt; // 1-based position of each letter's first occurrence
    firstAt.fill(0);
    for (qsizetype i = q; i < n && i < q + decisiveRun; ++i) {
        const int t = testOrder(rest[i]);
        if (t < 0)
            break;
        if (firstAt[t] == 0)
            firstAt[t] = i + 1;
    }
    qsizetype length = n;
    for (qsizetype at : firstAt) {
        if (at >= 2 && at <= length)
            length = at - 2;
    }
    return length;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

QString quotedPiece(QStringView piece) {
    constexpr qsizetype shown = 80;
    if (piece.size() <= shown)
        return u'"' + piece.toString() + u'"';
    return u'"' + piece.left(shown).toString() + QStringLiteral("…\"");
}

} // namespace

std::optional<QStringView> PathPieceSplitter::next() {
    while (!rest_.isEmpty()) {
        const qsizetype length = pieceLength(rest_);
        if (length == 0) {
            // The letter at the second character cut the piece to nothing; taking the same
            // piece again would never end, so the first character is dropped instead.
            rest_ = rest_.sliced(1);
            continue;
        }
        const QStringView piece = rest_.first(length);
        rest_ = rest_.size() > length + 1 ? rest_.sliced(length + 1) : QStringView();
        return piece;
    }
    return std::nullopt;
}

QStringList splitPathData(QStringView data) {
    QStringList pieces;
    PathPieceSplitter splitter(data);
    while (const auto piece = splitter.next())
        pieces.append(piece->toString());
    return pieces;
}

std::optional<double> parsePathNumber(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    text = text.sliced(begin, end - begin);

    // The whole field is one number, or it is refused.
    const auto number = readSvgNumber(text);
    if (!number || number->second != text.size())
        return std::nullopt;
    return number->first;
}

bool SvgFileClass::startElement(const QString&, const QString& sLocalName, const QString&,
                                const SaxAttributes& oAttributes) {
    if (sLocalName != QLatin1String("path"))
        return true;
    ++pathCount_;
    // A new piece list, even for a path inside another one: the outer path then reads the
    // inner one's pieces at its end.
    piecePath_ = pathCount_;
    pieceLine_ = locator_ ? locator_->lineNumber() : 0;
    std::optional<QString> d = oAttributes.value(QStringView(), u"d");
    if (!d) {
        pieceData_.clear();
        return fail(Tr::tr("%1 has no \"d\" attribute").arg(pathLabel()));
    }
    if (const std::optional<QString> entity = oAttributes.undefinedEntity(QStringView(), u"d")) {
        pieceData_.clear();
        return fail(Tr::tr("%1: its data uses the entity \"%2\", which the drawing does not "
                           "declare (declarations in an external DTD are not read)")
                        .arg(pathLabel(), *entity));
    }
    pieceData_ = std::move(*d);
    return true;
}

bool SvgFileClass::endElement(const QString&, const QString& sLocalName, const QString&) {
    if (sLocalName != QLatin1String("path"))
        return true;
    PathPieceSplitter splitter(pieceData_);
    while (const auto piece = splitter.next()) {
        if (!readPiece(*piece))
            return false;
    }
    return true;
}

bool SvgFileClass::readPiece(QStringView piece) {
    const QChar command = piece.front();
    if (command != u'M' && command != u'L' && command != u'C')
        return true;
    QStringView text = piece.sliced(1);

    // Reads the number in front of the next separator and goes on after the separator; without
    // a separator, the number is all the rest. A missing separator or a text that is no number
    // fails the piece.
    bool ok = true;
    const auto number = [&](std::optional<char16_t> separator) {
        if (!ok)
            return 0.0;
        QStringView field = text;
        if (separator) {
            const qsizetype at = text.indexOf(QChar(*separator));
            if (at < 0) {
                ok = false;
                return 0.0;
            }
            field = text.first(at);
            text = text.sliced(at + 1);
        }
        const std::optional<double> v = parsePathNumber(field);
        ok = v.has_value();
        return v.value_or(0.0);
    };

    if (command == u'M' || command == u'L') {
        const double x = number(u',');
        const double y = number(std::nullopt);
        if (!ok)
            return fail(Tr::tr("%1: %2 is not a valid coordinate pair")
                            .arg(pathLabel(), quotedPiece(piece)));
        if (command == u'M') {
            currentX_ = x;
            currentY_ = -y;
            return true;
        }
        addSegment(std::make_shared<LineClass>(), x, -y);
    } else {
        auto line = std::make_shared<LineClass>();
        line->x1Curve = number(u',');
        line->y1Curve = number(u' ');
        line->x2Curve = number(u',');
        line->y2Curve = number(u' ');
        const double x = number(u',');
        const double y = number(std::nullopt);
        if (!ok)
            return fail(Tr::tr("%1: %2 is not a valid curve (three coordinate pairs)")
                            .arg(pathLabel(), quotedPiece(piece)));
        addSegment(line, x, -y);
    }
    if (lineList.size() > static_cast<size_t>(maxDrawingCount))
        return fail(tooManySegmentsMessage());
    return true;
}

void SvgFileClass::addSegment(const LineRef& line, double x2, double y2) {
    line->x1 = currentX_;
    line->y1 = currentY_;
    line->x2 = x2;
    line->y2 = y2;
    line->drawing = true;
    currentX_ = x2;
    currentY_ = y2;
    lineList.push_back(line);
    for (const double x : {line->x1, line->x2}) {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
    }
    for (const double y : {line->y1, line->y2}) {
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    }
}

QString SvgFileClass::pathLabel() const {
    if (pieceLine_ > 0)
        return Tr::tr("path %1 (line %2)").arg(piecePath_).arg(pieceLine_);
    return Tr::tr("path %1").arg(piecePath_);
}

bool SvgFileClass::fail(const QString& message) {
    failure_ = message;
    return false;
}
