#pragma once

#include "sax_reader.h"

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class SvgFileClass;

// What a drawing holds but the robot does not draw: text, pictures, copies of nothing…
struct SkippedContent {
    QString kind;              // "texte", "image"…, as the card list names one of them
    std::vector<qint64> lines; // the lines of their elements, in document order
    QString kinds;             // the name of several, when not kind followed by "s"
    qint64 unlocated = 0;      // more of them, whose lines are not known

    qint64 count() const { return static_cast<qint64>(lines.size()) + unlocated; }
    QString name() const {
        if (count() < 2)
            return kind;
        return kinds.isEmpty() ? kind + u's' : kinds;
    }

    bool operator==(const SkippedContent&) const = default;
};

// The lines of a list, each once, the first five of them ("3, 7, 12…").
QString shownLines(const std::vector<qint64>& lines);

// Path data with more numbers than this is more than Qt SVG reads whole (it cuts it at 65,535):
// the document for Qt SVG holds a marker in its place, and the outline is made from the data.
inline constexpr qsizetype longPathNumbers = 65000;
// The marker of the index-th long path, and the index of a path that is such a marker.
QString longPathMarker(size_t index);
std::optional<size_t> longPathIndex(const QPainterPath& path);

// A drawing file as the full reader hands it to Qt SVG: a plain SVG document holding only what
// is drawn, every shape in the coordinates of the file's root element (its user units).
struct SvgScene {
    // The document in pieces, each a whole document that Qt SVG reads and paints in turn, one
    // after another on the same painter, as it would paint the one document they make; none
    // when it draws nothing.
    std::vector<QByteArray> documents;
    // The part of the root's user space that the document's root maps onto itself.
    QRectF viewport;
    // Applied to every outline after drawing: the stretch of a root viewBox drawn with
    // preserveAspectRatio="none" into a viewport of other proportions; the identity otherwise.
    QTransform rootTransform;
    std::vector<SkippedContent> skipped;
    // The data of the paths that the document holds as markers, by index.
    std::vector<QString> longPaths;
    // The shapes clipped or masked away entirely, left out of the document.
    qint64 invisible = 0;
};

// How the scene is written for Qt SVG: two economies of memory that change nothing Qt SVG paints
// or says, which tests turn off to compare.
struct SceneOptions {
    // Qt SVG holds one piece of the document at a time: a piece ends once it holds this many
    // elements, where that paints as one document does (0: one piece).
    qint64 elementsPerPiece = 4096;
    // What Qt SVG would neither paint nor read is left out: the definitions, but for what it
    // reads of them (paint servers, style sheets…), hidden elements alike, and the ids that
    // nothing finds elements by.
    bool leaveOutIgnored = true;
};

// Reads an SVG file in one parse for both readers.
//
// For the full reader it keeps the elements that draw (svg, g, a, switch, defs, use, symbol,
// path, rect, circle, ellipse, line, polyline, polygon, style sheets) with the attributes that
// decide where and whether they are drawn, checks those attributes and writes them in a plain
// form; it turns nested svg elements and symbols into groups with their viewBox transforms,
// keeps the insides of clipPath, mask, marker and pattern as definitions only (a marker's drawn
// as copies at the vertices of the shapes that name it), and leaves out
// text and pictures (counting those that would be shown) and everything outside SVG.
//
// Given the strict reader, it passes every element on to it and tells at the end whether that
// reader read the file completely and correctly: the strict reader succeeded, every path it read
// is shown as written (absolute M, L and C only, no transform, not hidden) and read as the SVG
// grammar reads it, and nothing else is shown that it passes over (shapes, use, nested svg).
class SvgDocumentHandler : public SaxContentHandler {
public:
    explicit SvgDocumentHandler(SvgFileClass* strict = nullptr);
    ~SvgDocumentHandler() override;

    void documentLocator(const SaxLocator& locator) override;
    bool startElement(const QString& sNamespaceURI, const QString& sLocalName,
                      const QString& sQName, const SaxAttributes& oAttributes) override;
    bool endElement(const QString& sNamespaceURI, const QString& sLocalName,
                    const QString& sQName) override;
    void characters(QStringView sChars) override;

    // After the parse: the document for Qt SVG; a failure says what could not be read (an
    // element and its line, in words for the user).
    Result<SvgScene> scene(const SceneOptions& options = {}) const;

    // After a parse with the strict reader: whether that reader's drawing is the file's.
    bool strictReadsAll() const;
    // Why not, for tests and diagnostics; empty when it does.
    QString strictVerdict() const;

    // The reader's copy of an element, and the attributes of a start tag as it reads them.
    struct Node;
    class ElementAttributes;

private:
    struct Frame;
    void refuseStrict(const QString& why);
    void failFull(const QString& message);
    QString elementLabel(const QString& name) const;
    qint64 line() const;
    // The frame of an element opening in the parent's: whether it and its insides are drawn,
    // and what applies to them.
    Frame childFrame(const Frame& parent, const QString& name, bool svg, bool hidden, bool moves,
                     const std::optional<QString>& visibility) const;
    // Counts the text and pictures that would be shown.
    void noteSkippedContent(const Frame& parent, const Frame& frame);
    void checkStrictElement(const Frame& frame, const ElementAttributes& attributes);
    void checkStrictPath(const Frame& frame, const QString& data);
    void checkRootStretch();
    static bool isStyleSheet(const Frame& frame);

    SvgFileClass* strict_;
    const SaxLocator* locator_ = nullptr;
    std::vector<Frame> stack_;
    std::unique_ptr<Node> root_;
    QString fullError_;
    qint64 elements_ = 0;   // in the full reader's copy
    qint64 styleBytes_ = 0; // of its style sheets, in UTF-8
    QString styleText_;     // of the style sheet being read, for the strict reader's check
    QString strictWhy_;
    bool strictFailed_ = false;
    // The segments a correct reading of the strict dialect gives, to compare with the strict
    // reader's: start, end and the two control points of each.
    std::vector<std::array<double, 8>> expected_;
    double currentX_ = 0;
    double currentY_ = 0;
    std::vector<SkippedContent> skipped_;
    // The ids of the SVG elements the full reader leaves out (text, pictures…), each in UTF-8 and
    // ended by a zero byte: as many as the file holds, so each costs no more than its text.
    QByteArray leftOut_;
};
