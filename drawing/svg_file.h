#pragma once

#include "drawing_limits.h"
#include "line.h"
#include "sax_reader.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// Cuts path data into pieces, each a command letter with its numbers. The character in front of
// every command letter where a piece is cut is a separator and is dropped. The twenty command
// letters are tested in a fixed order (M m Z z L l H h V v C c S s Q q T t A a), each in the piece
// as already shortened by the letters before it, so that of two adjacent letters the one tested
// first is kept and the other dropped.
class PathPieceSplitter {
public:
    explicit PathPieceSplitter(QStringView data) : rest_(data) {}
    // The next piece, or nothing at the end of the data.
    std::optional<QStringView> next();

private:
    QStringView rest_;
};

// All pieces of the data.
QStringList splitPathData(QStringView data);

// A number of path data: optional sign, digits, optional fraction after a full stop, optional
// exponent, with blanks around it. Nothing for any other text.
std::optional<double> parsePathNumber(QStringView text);

// The drawing reader: collects one segment for every absolute line (L) and cubic curve (C) of
// every "path" element, in document order, with y turned upwards, and the bounds of their end
// points. The current point carries over from one path to the next.
class SvgFileClass : public SaxContentHandler {
public:
    LineList lineList;
    double minX = farAway;
    double minY = farAway;
    double maxX = -farAway;
    double maxY = -farAway;

    void documentLocator(const SaxLocator& locator) override { locator_ = &locator; }
    bool startElement(const QString& sNamespaceURI, const QString& sLocalName,
                      const QString& sQName, const SaxAttributes& oAttributes) override;
    bool endElement(const QString& sNamespaceURI, const QString& sLocalName,
                    const QString& sQName) override;
    QString failure() const override { return failure_; }

private:
    bool readPiece(QStringView piece);
    void addSegment(const LineRef& line, double x2, double y2);
    QString pathLabel() const;
    bool fail(const QString& message);

    const SaxLocator* locator_ = nullptr;
    double currentX_ = 0;
    double currentY_ = 0;
    int pathCount_ = 0;
    // The piece list of the path element being read: its data (cut into pieces as it is read),
    // the element's number among the path elements and the line of its start tag.
    QString pieceData_;
    int piecePath_ = 0;
    qint64 pieceLine_ = 0;
    QString failure_;
};
