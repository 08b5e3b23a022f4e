#include "svg_document.h"

#include "drawing_limits.h"
#include "path_data.h"
#include "svg_attributes.h"
#include "svg_file.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace {

// The texts of this file, translated in the context "SvgDocument".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SvgDocument)
};

const QString svgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// Shapes drawn from their copies (use) can multiply; past this many the drawing is refused.
constexpr qint64 maximumShapes = 1000000;

// The full reader's copy of the document is walked recursively; drawings nest a few dozen deep.
constexpr size_t maximumNesting = 1000;

// The full reader holds its copy of the document in memory: past this many elements (the largest
// real drawings have a few thousand) the copy stops, so that a huge file cannot exhaust memory.
constexpr qint64 maximumElements = 200000;

// Qt SVG takes about a hundred times the text of a style sheet to hold its rules: the style sheets
// of a drawing, together, may hold as much as one element's text may.
constexpr qint64 maximumStyleBytes = 1024 * 1024;

// Whether the name is one of names; every element is asked several such questions.
bool isOneOf(QStringView name, std::initializer_list<QLatin1String> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isShape(const QString& name) {
    return isOneOf(name, {QLatin1String("path"), QLatin1String("rect"), QLatin1String("circle"),
                          QLatin1String("ellipse"), QLatin1String("line"),
                          QLatin1String("polyline"), QLatin1String("polygon")});
}

// Elements whose insides are never drawn where they stand.
bool isDefinitionContainer(const QString& name) {
    return isOneOf(name,
                   {QLatin1String("defs"), QLatin1String("symbol"), QLatin1String("clipPath"),
                    QLatin1String("mask"), QLatin1String("marker"), QLatin1String("pattern")});
}

// Shapes that markers are drawn on.
bool isMarkable(const QString& name) {
    return name == QLatin1String("path") || name == QLatin1String("line") ||
           name == QLatin1String("polyline") || name == QLatin1String("polygon");
}

bool isText(const QString& name) {
    return isOneOf(name, {QLatin1String("text"), QLatin1String("tspan"), QLatin1String("textPath"),
                          QLatin1String("tref"), QLatin1String("flowRoot")});
}

// Whether a visibility hides the element.
bool hidesByVisibility(const QString& visibility) {
    return visibility == QLatin1String("hidden") || visibility == QLatin1String("collapse");
}

QString matrixText(const QTransform& t) {
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(formatSvgNumber(t.m11()), formatSvgNumber(t.m12()), formatSvgNumber(t.m21()),
             formatSvgNumber(t.m22()), formatSvgNumber(t.dx()), formatSvgNumber(t.dy()));
}

// A length against the size of the viewport it is relative to; percentages of width and height
// alike, ems and exes at the usual 16 and 8 units.
double resolve(const std::optional<SvgLength>& length, double reference, double fallback) {
    if (!length)
        return fallback;
    if (length->unit == QLatin1String("%"))
        return length->value * reference / 100;
    if (length->unit == QLatin1String("em"))
        return length->value * 16;
    if (length->unit == QLatin1String("ex"))
        return length->value * 8;
    return length->inUserUnits().value_or(fallback);
}

} // namespace

QString shownLines(const std::vector<qint64>& lines) {
    constexpr qsizetype shown = 5;
    QStringList numbers;
    QSet<qint64> seen;
    bool more = false;
    for (const qint64 line : lines) {
        if (seen.contains(line))
            continue;
        if (numbers.size() == shown) {
            more = true;
            break;
        }
        seen.insert(line);
        numbers.append(QString::number(line));
    }
    return numbers.join(QStringLiteral(", ")) + (more ? QStringLiteral("…") : QString());
}

QString longPathMarker(size_t index) {
    return QStringLiteral("M -1e30 %1 L -1e30 %2").arg(index).arg(index + 0.5);
}

std::optional<size_t> longPathIndex(const QPainterPath& path) {
    if (path.elementCount() != 2 || !path.elementAt(0).isMoveTo())
        return std::nullopt;
    const QPainterPath::Element a = path.elementAt(0);
    const QPainterPath::Element b = path.elementAt(1);
    if (a.x > -0.99e30 || a.x < -1.01e30 || b.x != a.x || b.y != a.y + 0.5 || a.y < 0 ||
        a.y != std::floor(a.y))
        return std::nullopt;
    return static_cast<size_t>(a.y);
}

namespace {

// The attributes of an element as they are written for Qt SVG, in their order: each name and
// value in UTF-8 and ended by a zero byte, which XML text never holds. An element of the copy
// costs about as much as its text in the file.
class PackedAttributes {
public:
    void append(QStringView name, QStringView value) {
        bytes_ += name.toUtf8();
        bytes_ += '\0';
        bytes_ += value.toUtf8();
        bytes_ += '\0';
    }
    void clear() { bytes_ = QByteArray(); }
    // Gives back the room that appending kept for more.
    void squeeze() { bytes_.squeeze(); }

    // Calls f(name, value) for each attribute in order.
    template <typename F> void forEach(F&& f) const {
        const char* at = bytes_.constData();
        const char* end = at + bytes_.size();
        while (at < end) {
            const QByteArrayView name(at);
            const QByteArrayView value(at + name.size() + 1);
            f(QString::fromUtf8(name), QString::fromUtf8(value));
            at += name.size() + value.size() + 2;
        }
    }

private:
    QByteArray bytes_;
};

} // namespace

struct SvgDocumentHandler::Node {
    enum class Kind : quint8 {
        Root,
        Group,
        NestedSvg,
        Symbol,
        Use,
        Shape,
        Definitions,
        Switch,
        Style,
        Paint, // a gradient or one of its stops, written for Qt SVG as the file has it
    };
    // A marker element: how its content is placed at a vertex.
    struct MarkerBox {
        QPointF ref;
        QSizeF size{3, 3};
        bool userSpace = false;      // markerUnits="userSpaceOnUse": not scaled by the stroke
        std::optional<double> angle; // orient as an angle; along the path when none
        bool reverseAtStart = false; // orient="auto-start-reverse"
    };
    // What only some elements have: viewports, copies, markers, style sheets, long paths…
    struct Details {
        // A use's or a nested svg element's own transform, which it writes with its placement;
        // a marked shape's, which places its markers. Other elements write theirs as an
        // attribute.
        QTransform transform;
        std::optional<QRectF> viewBox;
        AspectRatio aspect;
        std::optional<SvgLength> x, y, width, height;
        QString href;     // a use's or a gradient's reference, as written
        QString text;     // a style sheet
        QString longPath; // path data too long for Qt SVG, drawn from a marker
        QString clip;     // the id that its clip-path or mask names ("#" left off)
        // A shape's markers: the ids that marker-start, marker-mid and marker-end name (empty
        // for none), the outline whose vertices they mark, as path data, and the width of its
        // stroke.
        std::array<QString, 3> markers;
        QString markedPath;
        double strokeWidth = 1;
        std::optional<MarkerBox> marker;
    };

    Kind kind = Kind::Group;
    bool hidden : 1 = false;        // display="none": neither it nor its insides are drawn
    bool viewBoxEmpty : 1 = false;  // a viewBox of zero width or height: nothing is drawn
    bool noSize : 1 = false;        // a shape of no size: nothing to draw
    bool clipContainer : 1 = false; // a clipPath or a mask
    bool writesId : 1 = false;      // its id is written with its attributes, before them
    // Its visibility is written: hidden, or shown (whatever else it says). Qt SVG then shows the
    // element's ancestors too, for the elements it reads in them after it.
    bool visibilityHidden : 1 = false;
    bool visibilityShown : 1 = false;

private:
    // Beside the flags: the copy holds one node for each element it keeps.
    quint8 tag_ = 0;
    quint32 line_ = 0;

public:
    QString id;
    PackedAttributes attributes;
    std::vector<std::unique_ptr<Node>> children;

    // The element written for Qt SVG.
    const QString& tag() const { return tags()[tag_]; }
    void setTag(QStringView name) {
        const auto tag = std::find(tags().begin(), tags().end(), name);
        Q_ASSERT(tag != tags().end());
        tag_ = static_cast<quint8>(tag - tags().begin());
    }
    qint64 line() const { return line_; }
    void setLine(qint64 line) {
        line_ = static_cast<quint32>(std::clamp<qint64>(line, 0, UINT32_MAX));
    }

    const Details& details() const {
        static const Details none;
        return details_ ? *details_ : none;
    }
    Details& detailsToSet() {
        if (!details_)
            details_ = std::make_unique<Details>();
        return *details_;
    }

private:
    static const std::array<QString, 15>& tags() {
        static const std::array<QString, 15> names = {
            "g",        "svg",     "defs",   "switch",         "style",
            "path",     "rect",    "circle", "ellipse",        "line",
            "polyline", "polygon", "stop",   "linearGradient", "radialGradient"};
        return names;
    }

    std::unique_ptr<Details> details_;
};

struct SvgDocumentHandler::Frame {
    QString name;         // local name
    bool svg = false;     // an element of SVG (its namespace, or none)
    bool rendered = true; // drawn where it stands
    bool childrenRendered = true;
    bool visible = true; // visibility, inherited
    bool moved = false;  // a transform or a nested viewport applies to it
    bool inSwitch = false;
    bool inText = false;
    std::array<QString, 3> markers; // inherited, as in Node
    double strokeWidth = 1;         // inherited
    Node* node = nullptr;           // the full reader's copy; null when left out
};

// The attributes of one start tag as both readers look at them.
class SvgDocumentHandler::ElementAttributes {
public:
    explicit ElementAttributes(const SaxAttributes& all)
        : all_(all), style_(value(QStringLiteral("style"))) {}

    // An attribute without a namespace.
    std::optional<QString> value(const QString& name) const {
        return all_.value(QStringView(), name);
    }
    std::optional<QString> value(const QString& namespaceUri, QStringView name) const {
        return all_.value(namespaceUri, name);
    }
    const std::optional<QString>& style() const { return style_; }
    // A presentation property: the attribute, or the style attribute's declaration over it;
    // trimmed.
    std::optional<QString> property(const QString& name) const {
        std::optional<QString> v = value(name);
        if (style_) {
            if (std::optional<QString> fromStyle = styleProperty(*style_, name))
                v = fromStyle;
        }
        return v ? std::optional(v->trimmed()) : std::nullopt;
    }

private:
    const SaxAttributes& all_;
    std::optional<QString> style_;
};

namespace {

using ElementAttributes = SvgDocumentHandler::ElementAttributes;

// An element's transform attribute, read: the identity when there is none or it cannot be read.
struct ElementTransform {
    bool present = false;
    QTransform transform;
    QString error; // why the attribute cannot be read

    // Whether the element is drawn elsewhere than where its parent is (or may be).
    bool moves() const { return present && (!transform.isIdentity() || !error.isEmpty()); }
};

ElementTransform readTransform(const ElementAttributes& attributes) {
    ElementTransform t;
    if (const std::optional<QString> text = attributes.value(QStringLiteral("transform"))) {
        t.present = true;
        if (const Result<QTransform> parsed = parseTransformList(*text))
            t.transform = *parsed;
        else
            t.error = parsed.error();
    }
    return t;
}

bool isGradient(const QString& name) {
    return name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient");
}

// The properties that decide how a shape is painted: whether it shows, and whether its fill
// hides what lies beneath.
const QStringList& paintProperties() {
    static const QStringList names = {
        "fill",         "fill-opacity", "fill-rule", "stroke",           "stroke-opacity",
        "stroke-width", "opacity",      "color",     "stroke-dasharray", "stroke-dashoffset",
        "stop-color",   "stop-opacity"};
    return names;
}

// The id that a reference "url(#id)" names, with what follows it; nothing for other values.
std::optional<std::pair<QString, QString>> urlReference(QStringView value) {
    const QStringView v = value.trimmed();
    if (!v.startsWith(QLatin1String("url(")))
        return std::nullopt;
    const qsizetype close = v.indexOf(u')');
    if (close < 0)
        return std::nullopt;
    QStringView inside = v.mid(4, close - 4).trimmed();
    if (inside.size() > 1 && (inside.front() == u'"' || inside.front() == u'\''))
        inside = inside.mid(1, inside.size() - 2).trimmed();
    if (!inside.startsWith(u'#'))
        return std::pair(QString(), v.mid(close + 1).trimmed().toString());
    return std::pair(inside.mid(1).toString(), v.mid(close + 1).trimmed().toString());
}

// The elements the full reader copies beside the root: what draws, and what holds what draws.
bool isCopiedElement(const QString& name) {
    return isShape(name) || isDefinitionContainer(name) || isGradient(name) ||
           name == QLatin1String("stop") || name == QLatin1String("g") ||
           name == QLatin1String("a") || name == QLatin1String("svg") ||
           name == QLatin1String("use") || name == QLatin1String("switch") ||
           name == QLatin1String("style");
}

// Elements whose insides are never drawn, whatever they are.
bool keepsChildrenHidden(const QString& name) {
    return isDefinitionContainer(name) || isShape(name) || name == QLatin1String("use") ||
           name == QLatin1String("title") || name == QLatin1String("desc") ||
           name == QLatin1String("metadata");
}

// Reads into a node of the full reader's copy the attributes of its element that decide where
// and whether it is drawn: each checked, and written in a plain form. The first that cannot be
// read is the error.
class NodeReader {
public:
    using Node = SvgDocumentHandler::Node;

    NodeReader(const ElementAttributes& attributes, Node& node)
        : attributes_(attributes), n_(node) {}

    // What cannot be read ("its viewBox … is not …"); empty when all is well.
    const QString& error() const { return error_; }

    // Reads the element with its transform and, for a shape that markers are drawn on, the
    // markers and stroke width that apply to it.
    void read(const QString& name, bool isRoot, const QTransform& transform,
              const std::array<QString, 3>& markers, double strokeWidth) {
        if (isMarkable(name) && std::any_of(markers.begin(), markers.end(),
                                            [](const QString& m) { return !m.isEmpty(); })) {
            n_.detailsToSet().markers = markers;
            n_.detailsToSet().strokeWidth = strokeWidth;
        }
        // The id is written first, from the node's own.
        n_.writesId = attributes_.value(QStringLiteral("id")).has_value();
        copy(QStringLiteral("class"));
        for (const QString& test :
             {QStringLiteral("requiredFeatures"), QStringLiteral("requiredExtensions"),
              QStringLiteral("systemLanguage")})
            copy(test);
        if (n_.hidden)
            n_.attributes.append(u"display", u"none");
        if (const std::optional<QString> visibility =
                attributes_.property(QStringLiteral("visibility"))) {
            n_.attributes.append(u"visibility", *visibility);
            const bool hides = hidesByVisibility(*visibility);
            n_.visibilityHidden = hides;
            n_.visibilityShown = !hides;
        }
        readPaint();
        QString clipped;
        for (const QString& clip : {QStringLiteral("clip-path"), QStringLiteral("mask")}) {
            if (const std::optional<QString> v = attributes_.property(clip)) {
                if (const auto ref = urlReference(*v))
                    clipped = ref->first;
            }
        }
        if (!clipped.isEmpty())
            n_.detailsToSet().clip = clipped;

        readKind(name, isRoot);
        if (isRoot || transform.isIdentity()) {
            // A transform on the root is SVG 2; left aside.
        } else if (n_.kind == Node::Kind::Use || n_.kind == Node::Kind::NestedSvg) {
            // Written with their placement.
            n_.detailsToSet().transform = transform;
        } else {
            n_.attributes.append(u"transform", matrixText(transform));
            if (n_.kind == Node::Kind::Shape && !n_.details().markedPath.isEmpty())
                n_.detailsToSet().transform = transform;
        }
        n_.attributes.squeeze();
    }

private:
    void fail(const QString& why) {
        if (error_.isEmpty())
            error_ = why;
    }

    void copy(const QString& name) {
        if (std::optional<QString> v = attributes_.value(name))
            n_.attributes.append(name, *v);
    }

    // A length attribute, checked; nothing when absent, "auto" or wrong.
    std::optional<SvgLength> length(const QString& name, bool positive) {
        const std::optional<QString> text = attributes_.value(name);
        if (!text || text->trimmed() == QLatin1String("auto"))
            return std::nullopt;
        const std::optional<SvgLength> l = parseLength(*text);
        if (!l) {
            fail(Tr::tr("its %1 \"%2\" is not a length").arg(name, text->simplified()));
            return std::nullopt;
        }
        if (positive && l->value < 0) {
            fail(Tr::tr("its %1 is negative").arg(name));
            return std::nullopt;
        }
        return l;
    }

    // A number of the drawing's geometry, which must lie within the coordinates it may have.
    double checked(double value) {
        if (!(std::abs(value) <= largestCoordinate))
            fail(tooLargeMessage());
        return value;
    }

    // Whether a length attribute is written as zero.
    bool zero(const QString& name) {
        const std::optional<QString> text = attributes_.value(name);
        const std::optional<SvgLength> l = text ? parseLength(*text) : std::nullopt;
        return l && l->value == 0;
    }

    // A length attribute, written in user units where it has a fixed size.
    void copyLength(const QString& name, bool positive) {
        if (const std::optional<SvgLength> l = length(name, positive)) {
            const std::optional<double> units = l->inUserUnits();
            n_.attributes.append(name, units ? formatSvgNumber(checked(*units))
                                             : formatSvgNumber(checked(l->value)) + l->unit);
        }
    }

    // A length of the element's viewport or place, kept when the element gives it.
    void keep(std::optional<SvgLength> Node::Details::*field, const QString& name, bool positive) {
        if (std::optional<SvgLength> l = length(name, positive))
            n_.detailsToSet().*field = std::move(l);
    }

    void readSize() {
        keep(&Node::Details::width, QStringLiteral("width"), true);
        keep(&Node::Details::height, QStringLiteral("height"), true);
    }

    void readPlace() {
        keep(&Node::Details::x, QStringLiteral("x"), false);
        keep(&Node::Details::y, QStringLiteral("y"), false);
        readSize();
    }

    void readViewBox() {
        const std::optional<QString> text = attributes_.value(QStringLiteral("viewBox"));
        if (!text)
            return;
        const std::optional<std::vector<double>> v = parseNumberList(*text);
        if (!v || v->size() != 4 || (*v)[2] < 0 || (*v)[3] < 0) {
            fail(Tr::tr("its viewBox \"%1\" is not four numbers giving a place, a width "
                        "and a height")
                     .arg(text->simplified()));
            return;
        }
        if ((*v)[2] == 0 || (*v)[3] == 0)
            n_.viewBoxEmpty = true;
        else
            n_.detailsToSet().viewBox = QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
        if (const std::optional<QString> a =
                attributes_.value(QStringLiteral("preserveAspectRatio"))) {
            if (const std::optional<AspectRatio> aspect = parseAspectRatio(*a))
                n_.detailsToSet().aspect = *aspect;
            else
                fail(Tr::tr("its preserveAspectRatio \"%1\" is not a known alignment")
                         .arg(a->simplified()));
        }
    }

    // The paint properties as the file gives them: attributes as attributes, declarations of the
    // style attribute in a style attribute of their own, so that a style sheet stands between
    // the two as it does in the file.
    void readPaint() {
        QStringList declarations;
        for (const QString& name : paintProperties()) {
            if (const std::optional<QString> v = attributes_.value(name))
                n_.attributes.append(name, v->trimmed());
            if (attributes_.style()) {
                if (const std::optional<QString> v = styleProperty(*attributes_.style(), name))
                    declarations.append(name + u':' + *v);
            }
        }
        if (!declarations.isEmpty())
            n_.attributes.append(u"style", declarations.join(u';'));
    }

    // A gradient and its stops are written as the file has them.
    void readGradient() {
        for (const char* a : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy", "fr", "offset",
                              "gradientUnits", "gradientTransform", "spreadMethod"})
            copy(QString::fromLatin1(a));
        readHref();
    }

    // A use's or a gradient's reference: href, or else xlink:href; kept when it names anything.
    void readHref() {
        const QString href =
            attributes_.value(QStringLiteral("href"))
                .value_or(attributes_.value(xlinkNamespace, u"href").value_or(QString()))
                .trimmed();
        if (!href.isEmpty())
            n_.detailsToSet().href = href;
    }

    void readKind(const QString& name, bool isRoot) {
        if (isGradient(name) || name == QLatin1String("stop")) {
            n_.kind = Node::Kind::Paint;
            n_.setTag(name);
            readGradient();
            return;
        }
        if (isRoot) {
            n_.kind = Node::Kind::Root;
            n_.setTag(u"svg");
            readViewBox();
            readSize();
        } else if (name == QLatin1String("svg")) {
            n_.kind = Node::Kind::NestedSvg;
            n_.setTag(u"g");
            readViewBox();
            readPlace();
        } else if (name == QLatin1String("symbol")) {
            n_.kind = Node::Kind::Symbol;
            n_.setTag(u"g");
            readViewBox();
        } else if (isDefinitionContainer(name)) {
            n_.kind = Node::Kind::Definitions;
            n_.setTag(u"defs");
            n_.attributes.clear(); // their own id names no drawable element
            n_.writesId = n_.visibilityHidden = n_.visibilityShown = false;
            n_.clipContainer = name == QLatin1String("clipPath") || name == QLatin1String("mask");
            if (!n_.details().clip.isEmpty())
                n_.detailsToSet().clip.clear();
            if (name == QLatin1String("marker"))
                readMarker();
        } else if (name == QLatin1String("use")) {
            n_.kind = Node::Kind::Use;
            n_.setTag(u"g");
            readHref();
            readPlace();
        } else if (name == QLatin1String("switch")) {
            n_.kind = Node::Kind::Switch;
            n_.setTag(u"switch");
        } else if (name == QLatin1String("style")) {
            n_.kind = Node::Kind::Style;
            n_.setTag(u"style");
            n_.attributes.clear();
            n_.writesId = n_.visibilityHidden = n_.visibilityShown = false;
        } else if (isShape(name)) {
            n_.kind = Node::Kind::Shape;
            n_.setTag(name);
            readShape(name);
        } else {
            n_.kind = Node::Kind::Group;
            n_.setTag(u"g");
        }
    }

    void readMarker() {
        readViewBox();
        Node::MarkerBox box;
        box.ref = QPointF(resolve(length(QStringLiteral("refX"), false), 0, 0),
                          resolve(length(QStringLiteral("refY"), false), 0, 0));
        box.size = QSizeF(resolve(length(QStringLiteral("markerWidth"), true), 3, 3),
                          resolve(length(QStringLiteral("markerHeight"), true), 3, 3));
        box.userSpace =
            attributes_.value(QStringLiteral("markerUnits")).value_or(QString()).trimmed() ==
            QLatin1String("userSpaceOnUse");
        const QString orient =
            attributes_.value(QStringLiteral("orient")).value_or(QString()).trimmed();
        if (orient == QLatin1String("auto-start-reverse"))
            box.reverseAtStart = true;
        else if (orient != QLatin1String("auto"))
            box.angle = angleOf(orient);
        n_.detailsToSet().marker = box;
    }

    // An angle in degrees ("30", "30deg", "0.5rad", "50grad", "0.25turn"); 0 when unreadable.
    static double angleOf(const QString& text) {
        const auto number = readSvgNumber(text);
        if (!number)
            return 0;
        const QStringView unit = QStringView(text).mid(number->second).trimmed();
        if (unit.isEmpty() || unit == u"deg")
            return number->first;
        if (unit == u"rad")
            return number->first * 180 / std::numbers::pi;
        if (unit == u"grad")
            return number->first * 0.9;
        if (unit == u"turn")
            return number->first * 360;
        return 0;
    }

    bool marked() const {
        const std::array<QString, 3>& markers = n_.details().markers;
        return std::any_of(markers.begin(), markers.end(),
                           [](const QString& id) { return !id.isEmpty(); });
    }

    void readShape(const QString& name) {
        if (name == QLatin1String("path")) {
            readPathData();
        } else if (name == QLatin1String("rect")) {
            for (const char* a : {"x", "y"})
                copyLength(QString::fromLatin1(a), false);
            for (const char* a : {"width", "height", "rx", "ry"})
                copyLength(QString::fromLatin1(a), true);
            n_.noSize = zero(QStringLiteral("width")) || zero(QStringLiteral("height"));
        } else if (name == QLatin1String("circle")) {
            copyLength(QStringLiteral("cx"), false);
            copyLength(QStringLiteral("cy"), false);
            copyLength(QStringLiteral("r"), true);
            n_.noSize = zero(QStringLiteral("r"));
        } else if (name == QLatin1String("ellipse")) {
            n_.noSize = zero(QStringLiteral("rx")) || zero(QStringLiteral("ry"));
            copyLength(QStringLiteral("cx"), false);
            copyLength(QStringLiteral("cy"), false);
            copyLength(QStringLiteral("rx"), true);
            copyLength(QStringLiteral("ry"), true);
        } else if (name == QLatin1String("line")) {
            for (const char* a : {"x1", "y1", "x2", "y2"})
                copyLength(QString::fromLatin1(a), false);
            if (marked()) {
                QStringList numbers;
                for (const char* a : {"x1", "y1", "x2", "y2"}) {
                    const std::optional<SvgLength> l = length(QString::fromLatin1(a), false);
                    numbers.append(formatSvgNumber(l ? l->inUserUnits().value_or(0) : 0));
                }
                n_.detailsToSet().markedPath =
                    QStringLiteral("M %1 %2 L %3 %4")
                        .arg(numbers[0], numbers[1], numbers[2], numbers[3]);
            }
        } else {
            readPoints(name == QLatin1String("polygon"));
        }
    }

    // The path data, every command written out with its letter.
    void readPathData() {
        const QString d = attributes_.value(QStringLiteral("d")).value_or(QString());
        QString plain;
        plain.reserve(d.size() + d.size() / 4);
        PathDataReader reader(d);
        qsizetype numbers = 0;
        while (const std::optional<PathCommand> c = reader.next()) {
            if (!plain.isEmpty())
                plain += u' ';
            plain += QChar(c->letter);
            numbers += c->count;
            for (int i = 0; i < c->count; ++i) {
                plain += u' ';
                plain += formatSvgNumber(checked(c->args[static_cast<size_t>(i)]));
            }
        }
        if (!reader.error().isEmpty())
            fail(Tr::tr("its data %1").arg(reader.error()));
        if (marked())
            n_.detailsToSet().markedPath = plain;
        if (numbers > longPathNumbers)
            n_.detailsToSet().longPath = std::move(plain); // Qt SVG would cut it
        else
            n_.attributes.append(u"d", plain);
    }

    // The points of a polyline or polygon, as x,y pairs.
    void readPoints(bool closed) {
        const QString text = attributes_.value(QStringLiteral("points")).value_or(QString());
        const std::optional<std::vector<double>> points = parseNumberList(text);
        if (!points) {
            fail(Tr::tr("its points \"%1\" are not numbers").arg(text.simplified().left(40)));
            return;
        }
        if (points->size() % 2 != 0) {
            fail(Tr::tr("its points have an odd number of coordinates"));
            return;
        }
        QString plain;
        for (size_t i = 0; i < points->size(); i += 2) {
            if (i > 0)
                plain += u' ';
            plain += formatSvgNumber(checked((*points)[i])) + u',' +
                     formatSvgNumber(checked((*points)[i + 1]));
        }
        if (marked())
            n_.detailsToSet().markedPath =
                u'M' + plain + (closed ? QStringLiteral(" Z") : QString());
        n_.attributes.append(u"points", plain);
    }

    const ElementAttributes& attributes_;
    Node& n_;
    QString error_;
};

} // namespace

SvgDocumentHandler::SvgDocumentHandler(SvgFileClass* strict) : strict_(strict) {}

SvgDocumentHandler::~SvgDocumentHandler() = default;

void SvgDocumentHandler::documentLocator(const SaxLocator& locator) {
    locator_ = &locator;
    if (strict_)
        strict_->documentLocator(locator);
}

qint64 SvgDocumentHandler::line() const {
    return locator_ ? locator_->lineNumber() : 0;
}

QString SvgDocumentHandler::elementLabel(const QString& name) const {
    return Tr::tr("the <%1> at line %2").arg(name).arg(line());
}

void SvgDocumentHandler::refuseStrict(const QString& why) {
    if (strictWhy_.isEmpty())
        strictWhy_ = why;
}

void SvgDocumentHandler::failFull(const QString& message) {
    if (fullError_.isEmpty())
        fullError_ = message;
}

SvgDocumentHandler::Frame
SvgDocumentHandler::childFrame(const Frame& parent, const QString& name, bool svg, bool hidden,
                               bool moves, const std::optional<QString>& visibility) const {
    const bool isRoot = stack_.empty();
    Frame f;
    f.name = name;
    f.svg = svg;
    f.rendered = parent.childrenRendered && svg && !parent.inText && !hidden;
    f.visible = parent.visible;
    if (visibility) {
        if (hidesByVisibility(*visibility))
            f.visible = false;
        else if (*visibility == QLatin1String("visible"))
            f.visible = true;
    }
    f.childrenRendered = svg && !keepsChildrenHidden(name) && f.rendered;
    f.moved = parent.moved || moves || (svg && name == QLatin1String("svg") && !isRoot);
    f.inSwitch = parent.inSwitch || (svg && name == QLatin1String("switch"));
    f.inText = parent.inText || (svg && isText(name));
    return f;
}

void SvgDocumentHandler::noteSkippedContent(const Frame& parent, const Frame& f) {
    if (!f.svg || !f.rendered || !f.visible)
        return;
    if (isText(f.name) && !parent.inText) {
        if (skipped_.empty() || skipped_.front().kind != QLatin1String("texte"))
            skipped_.insert(skipped_.begin(), SkippedContent{QStringLiteral("texte"), {}, {}, 0});
        skipped_.front().lines.push_back(line());
    }
    if (f.name == QLatin1String("image")) {
        if (skipped_.empty() || skipped_.back().kind != QLatin1String("image"))
            skipped_.push_back(SkippedContent{QStringLiteral("image"), {}, {}, 0});
        skipped_.back().lines.push_back(line());
    }
}

// The strict reader's view: what it reads must be shown as written, and nothing it passes over
// may be shown.
void SvgDocumentHandler::checkStrictElement(const Frame& f, const ElementAttributes& attributes) {
    if (!strict_ || strictFailed_ || !strictWhy_.isEmpty())
        return; // its verdict is given
    const QString label = elementLabel(f.name);
    const auto drawn = [&](const QString& property) {
        const std::optional<QString> v = attributes.property(property);
        return v && !v->isEmpty() && *v != QLatin1String("none");
    };
    if (f.svg && f.rendered && f.visible && f.name == QLatin1String("path") &&
        (drawn(QStringLiteral("marker")) || drawn(QStringLiteral("marker-start")) ||
         drawn(QStringLiteral("marker-mid")) || drawn(QStringLiteral("marker-end")) ||
         drawn(QStringLiteral("stroke-dasharray"))))
        refuseStrict(Tr::tr("%1 has markers or dashes, which the robot does not draw").arg(label));
    if (const std::optional<QString>& style = attributes.style()) {
        const std::optional<QString> cssTransform = styleProperty(*style, u"transform");
        if (cssTransform && *cssTransform != QLatin1String("none") && f.rendered)
            refuseStrict(Tr::tr("%1 is moved by its style").arg(label));
    }
    if (f.name == QLatin1String("path")) {
        if (!f.svg)
            refuseStrict(Tr::tr("%1 is not an SVG path").arg(label));
        else if (!f.rendered || !f.visible)
            refuseStrict(Tr::tr("%1 is not shown").arg(label));
        else if (f.moved)
            refuseStrict(Tr::tr("%1 is moved by a transform").arg(label));
        else if (f.inSwitch)
            refuseStrict(Tr::tr("%1 is one choice of a switch").arg(label));
        else if (strictWhy_.isEmpty())
            checkStrictPath(f, attributes.value(QStringLiteral("d")).value_or(QString()));
    } else if (f.svg && f.rendered && f.visible &&
               (isShape(f.name) || f.name == QLatin1String("use"))) {
        refuseStrict(Tr::tr("%1 is a shape the strict reader does not read").arg(label));
    }
}

// The root's viewBox drawn into a viewport of other proportions with preserveAspectRatio="none"
// stretches the drawing, which the strict reader ignores.
void SvgDocumentHandler::checkRootStretch() {
    if (root_ && root_->viewBoxEmpty)
        refuseStrict(Tr::tr("the drawing's viewBox has no size: it shows nothing"));
    if (!root_)
        return;
    const Node::Details& root = root_->details();
    if (!root.viewBox || !root.aspect.none || !root.width || !root.height)
        return;
    const std::optional<double> w = root.width->inUserUnits();
    const std::optional<double> h = root.height->inUserUnits();
    if (w && h && *w > 0 && *h > 0) {
        const double sx = *w / root.viewBox->width();
        const double sy = *h / root.viewBox->height();
        if (std::abs(sx - sy) > 1e-9 * std::max(sx, sy))
            refuseStrict(Tr::tr("the drawing is stretched by its viewBox"));
    }
}

bool SvgDocumentHandler::startElement(const QString& sNamespaceURI, const QString& sLocalName,
                                      const QString& sQName, const SaxAttributes& oAttributes) {
    if (strict_ && !strictFailed_ &&
        !strict_->startElement(sNamespaceURI, sLocalName, sQName, oAttributes))
        strictFailed_ = true;

    const ElementAttributes attributes(oAttributes);
    const QString& name = sLocalName;
    const bool isRoot = stack_.empty();
    const Frame parent = isRoot ? Frame{} : stack_.back();
    const bool svg = sNamespaceURI == svgNamespace || sNamespaceURI.isEmpty();
    const bool hidden = attributes.property(QStringLiteral("display")) == QLatin1String("none");
    const ElementTransform transform = svg ? readTransform(attributes) : ElementTransform{};
    Frame f = childFrame(parent, name, svg, hidden, transform.moves(),
                         attributes.property(QStringLiteral("visibility")));
    noteSkippedContent(parent, f);
    // The markers and the stroke width its shapes draw with: its parent's unless it sets them.
    {
        if (!isRoot) {
            f.markers = parent.markers;
            f.strokeWidth = parent.strokeWidth;
        }
        const auto id = [](const QString& value) {
            const auto ref = urlReference(value);
            return ref ? ref->first : QString();
        };
        if (const std::optional<QString> all = attributes.property(QStringLiteral("marker")))
            f.markers.fill(id(*all));
        const char* names[] = {"marker-start", "marker-mid", "marker-end"};
        for (size_t i = 0; i < f.markers.size(); ++i) {
            if (const std::optional<QString> v = attributes.property(QString::fromLatin1(names[i])))
                f.markers[i] = id(*v);
        }
        if (const std::optional<QString> width =
                attributes.property(QStringLiteral("stroke-width"))) {
            const std::optional<SvgLength> l = parseLength(*width);
            if (const std::optional<double> units = l ? l->inUserUnits() : std::nullopt)
                f.strokeWidth = *units;
        }
    }
    checkStrictElement(f, attributes);

    // The full reader's copy.
    Node* into = isRoot ? nullptr : parent.node;
    const bool keep = svg && fullError_.isEmpty() && (isRoot || into) && !f.inText &&
                      (isRoot || isCopiedElement(name));
    if (isRoot && (!svg || name != QLatin1String("svg")))
        failFull(Tr::tr("it is not an SVG drawing (its first element is <%1>)").arg(sQName));
    if (keep && stack_.size() >= maximumNesting)
        failFull(Tr::tr("its elements are nested more than %1 deep (line %2)")
                     .arg(maximumNesting)
                     .arg(line()));
    for (const double m :
         {transform.transform.m11(), transform.transform.m12(), transform.transform.m21(),
          transform.transform.m22(), transform.transform.dx(), transform.transform.dy()}) {
        if (keep && !(std::abs(m) <= largestCoordinate))
            failFull(tooLargeMessage());
    }
    if (keep && !transform.error.isEmpty())
        failFull(Tr::tr("%1 cannot be read: %2").arg(elementLabel(name), transform.error));
    if (keep && ++elements_ > maximumElements)
        failFull(Tr::tr("it has more than %1 elements to draw (line %2)")
                     .arg(maximumElements)
                     .arg(line()));
    if (!keep && svg && !isRoot) {
        if (std::optional<QString> id = attributes.value(QStringLiteral("id")))
            leftOut_.append(id->toUtf8()).append('\0');
    }
    if (keep && fullError_.isEmpty()) {
        auto node = std::make_unique<Node>();
        node->setLine(line());
        node->hidden = hidden;
        node->id = attributes.value(QStringLiteral("id")).value_or(QString());
        NodeReader reader(attributes, *node);
        reader.read(name, isRoot, transform.transform, f.markers, f.strokeWidth);
        if (reader.error() == tooLargeMessage())
            failFull(reader.error());
        else if (!reader.error().isEmpty())
            failFull(Tr::tr("%1 cannot be read: %2").arg(elementLabel(name), reader.error()));
        f.node = node.get();
        if (isRoot)
            root_ = std::move(node);
        else
            into->children.push_back(std::move(node));
    }
    if (isRoot && svg && name == QLatin1String("svg"))
        checkRootStretch();

    stack_.push_back(std::move(f));
    return true;
}

void SvgDocumentHandler::checkStrictPath(const Frame&, const QString& data) {
    PathDataReader reader(data);
    double startX = currentX_;
    double startY = currentY_;
    while (const std::optional<PathCommand> c = reader.next()) {
        const auto& a = c->args;
        switch (c->letter) {
        case u'M':
            currentX_ = startX = a[0];
            currentY_ = startY = -a[1];
            break;
        case u'L':
            expected_.push_back({currentX_, currentY_, a[0], -a[1], 0, 0, 0, 0});
            currentX_ = a[0];
            currentY_ = -a[1];
            break;
        case u'C':
            expected_.push_back({currentX_, currentY_, a[4], -a[5], a[0], a[1], a[2], a[3]});
            currentX_ = a[4];
            currentY_ = -a[5];
            break;
        case u'Z':
        case u'z':
            if (currentX_ != startX || currentY_ != startY)
                refuseStrict(Tr::tr("%1 closes a shape with a line")
                                 .arg(elementLabel(QStringLiteral("path"))));
            break;
        default:
            refuseStrict(Tr::tr("%1 has the command \"%2\"")
                             .arg(elementLabel(QStringLiteral("path")), QChar(c->letter)));
            return;
        }
    }
    if (!reader.error().isEmpty())
        refuseStrict(
            Tr::tr("%1 has data that is not SVG").arg(elementLabel(QStringLiteral("path"))));
}

bool SvgDocumentHandler::endElement(const QString& sNamespaceURI, const QString& sLocalName,
                                    const QString& sQName) {
    if (strict_ && !strictFailed_ && !strict_->endElement(sNamespaceURI, sLocalName, sQName))
        strictFailed_ = true;
    if (!stack_.empty()) {
        const Frame& f = stack_.back();
        if (isStyleSheet(f)) {
            if (styleText_.contains(QLatin1String("display")) ||
                styleText_.contains(QLatin1String("visibility")) ||
                styleText_.contains(QLatin1String("transform")))
                refuseStrict(Tr::tr("a style sheet may hide or move shapes"));
            styleText_.clear();
        }
        stack_.pop_back();
    }
    return true;
}

bool SvgDocumentHandler::isStyleSheet(const Frame& f) {
    return f.svg && f.name == QLatin1String("style");
}

void SvgDocumentHandler::characters(QStringView sChars) {
    if (stack_.empty() || sChars.isEmpty() || !isStyleSheet(stack_.back()))
        return;
    // The strict reader's check of each style sheet, even one the full reader no longer keeps:
    // the parser bounds the text of one element.
    if (strict_ && !strictFailed_ && strictWhy_.isEmpty())
        styleText_ += sChars;
    Node* node = stack_.back().node;
    if (!node || node->kind != Node::Kind::Style || !fullError_.isEmpty())
        return;
    styleBytes_ += sChars.toUtf8().size();
    if (styleBytes_ > maximumStyleBytes)
        failFull(Tr::tr("its style sheets are longer than 1 MiB together, the most the style "
                        "sheets of one drawing may hold"));
    else
        node->detailsToSet().text += sChars;
}

bool SvgDocumentHandler::strictReadsAll() const {
    return strictVerdict().isEmpty();
}

QString SvgDocumentHandler::strictVerdict() const {
    if (!strict_)
        return Tr::tr("the strict reader did not read it");
    if (strictFailed_)
        return Tr::tr("the strict reader cannot read it: %1").arg(strict_->failure());
    if (!strictWhy_.isEmpty())
        return strictWhy_;
    const LineList& read = strict_->lineList;
    if (read.empty())
        return Tr::tr("the strict reader finds nothing to draw");
    if (read.size() != expected_.size())
        return Tr::tr("the strict reader reads other segments than the file holds");
    for (size_t i = 0; i < read.size(); ++i) {
        const LineClass& l = *read[i];
        const std::array<double, 8> got = {l.x1,      l.y1,      l.x2,      l.y2,
                                           l.x1Curve, l.y1Curve, l.x2Curve, l.y2Curve};
        if (got != expected_[i])
            return Tr::tr("the strict reader misreads segment %1").arg(i + 1);
    }
    return {};
}

namespace {

// The document for Qt SVG as QXmlStreamWriter writes it, in pieces when it may be cut: each piece
// is a whole document that opens again, with the same attributes, the elements that were open
// where the piece before it stopped, so that Qt SVG holds one piece at a time and paints every
// element of it as it would in one document.
class ScenePieces {
public:
    // elementsPerPiece: where the writer may cut, a piece ends once it holds this many elements;
    // 0 for one piece.
    explicit ScenePieces(qint64 elementsPerPiece) : elementsPerPiece_(elementsPerPiece) { begin(); }

    void writeStartElement(const QString& name) {
        w_->writeStartElement(name);
        open_.push_back({name, {}});
        ++elements_;
    }
    void writeDefaultNamespace(const QString& uri) {
        w_->writeDefaultNamespace(uri);
        open_.back().writes.push_back({Write::DefaultNamespace, uri, {}, {}});
    }
    void writeNamespace(const QString& uri, const QString& prefix) {
        w_->writeNamespace(uri, prefix);
        open_.back().writes.push_back({Write::Namespace, uri, prefix, {}});
    }
    void writeAttribute(const QString& name, const QString& value) {
        w_->writeAttribute(name, value);
        open_.back().writes.push_back({Write::Attribute, {}, name, value});
    }
    void writeAttribute(const QString& namespaceUri, const QString& name, const QString& value) {
        w_->writeAttribute(namespaceUri, name, value);
        open_.back().writes.push_back({Write::Attribute, namespaceUri, name, value});
    }
    void writeCharacters(const QString& text) { w_->writeCharacters(text); }
    void writeEndElement() {
        w_->writeEndElement();
        open_.pop_back();
    }

    // A place between two elements where the document may be cut.
    void mayCut() {
        if (elementsPerPiece_ == 0 || elements_ < elementsPerPiece_ || open_.empty())
            return;
        for (size_t i = 0; i < open_.size(); ++i)
            w_->writeEndElement();
        pieces_.push_back(std::exchange(piece_, QByteArray()));
        begin();
        for (const Open& e : open_) {
            w_->writeStartElement(e.name);
            for (const Write& write : e.writes) {
                switch (write.kind) {
                case Write::DefaultNamespace:
                    w_->writeDefaultNamespace(write.uri);
                    break;
                case Write::Namespace:
                    w_->writeNamespace(write.uri, write.name);
                    break;
                case Write::Attribute:
                    if (write.uri.isEmpty())
                        w_->writeAttribute(write.name, write.value);
                    else
                        w_->writeAttribute(write.uri, write.name, write.value);
                    break;
                }
            }
        }
    }

    // Once every element is closed.
    std::vector<QByteArray> take() {
        w_.reset();
        pieces_.push_back(std::exchange(piece_, QByteArray()));
        return std::move(pieces_);
    }

private:
    struct Write {
        enum Kind { DefaultNamespace, Namespace, Attribute } kind;
        QString uri;
        QString name; // or a namespace's prefix
        QString value;
    };
    struct Open {
        QString name;
        std::vector<Write> writes;
    };

    void begin() {
        w_ = std::make_unique<QXmlStreamWriter>(&piece_);
        elements_ = 0;
    }

    qint64 elementsPerPiece_;
    qint64 elements_ = 0; // in this piece
    std::vector<Open> open_;
    QByteArray piece_;
    std::unique_ptr<QXmlStreamWriter> w_;
    std::vector<QByteArray> pieces_;
};

// Writes the full reader's tree for Qt SVG.
class SceneWriter {
public:
    using Node = SvgDocumentHandler::Node;

    // leftOut holds the ids of the elements left out of the copy, each in UTF-8 and ended by a
    // zero byte.
    SceneWriter(const Node& root, const QByteArray& leftOut, const SceneOptions& options)
        : options_(options) {
        index(root);
        noteCopiesOfLeftOut(leftOut);
    }

    // Checks the references and the number of shapes they draw.
    Result<void> check(const Node& root) {
        QString error;
        count(root, error, 0);
        if (!error.isEmpty())
            return Failure(error);
        return {};
    }

    // What the copies leave out, found by check: uses that name no element (their lines), and
    // the shapes clipped or masked away entirely.
    const std::vector<qint64>& missingTargets() const { return missing_; }
    qint64 clippedAway() const { return clippedAway_; }
    // The lines of the shapes whose markers name no marker.
    std::vector<qint64> missingMarkers() const {
        std::vector<qint64> lines;
        for (const Node* node : unmarked_)
            lines.push_back(node->line());
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The data of the paths too long for Qt SVG, which the document names by markers.
    std::vector<QString> longPaths() const {
        std::vector<QString> paths(longPaths_.size());
        for (const auto& [node, index] : longPaths_)
            paths[index] = node->details().longPath;
        return paths;
    }

    // The document, in pieces where Qt SVG paints each element as it would in one document:
    // there is no style sheet (whose rules may follow siblings), no paint server (which each
    // piece would need), no element shown inside hidden ones (which shows those for the elements
    // after it, in the piece it is read in), and no piece ends inside a switch (which draws the
    // first of its choices only). What Qt SVG says as it reads the pieces comes before what it
    // says as it paints them, as it does for one document.
    std::vector<QByteArray> write(const Node& root, const QRectF& viewport) {
        const bool whole = styleSheets_ || paintServers_ || (visibilityHidden_ && visibilityShown_);
        ScenePieces w(whole ? 0 : options_.elementsPerPiece);
        w.writeStartElement(QStringLiteral("svg"));
        w.writeDefaultNamespace(svgNamespace);
        w.writeNamespace(xlinkNamespace, QStringLiteral("xlink"));
        w.writeAttribute(QStringLiteral("viewBox"),
                         QStringLiteral("%1 %2 %3 %4")
                             .arg(formatSvgNumber(viewport.x()), formatSvgNumber(viewport.y()),
                                  formatSvgNumber(viewport.width()),
                                  formatSvgNumber(viewport.height())));
        w.writeAttribute(QStringLiteral("width"), formatSvgNumber(viewport.width()));
        w.writeAttribute(QStringLiteral("height"), formatSvgNumber(viewport.height()));
        viewports_.push_back(viewport.size());
        // The root's own properties (its fill, its stroke…) apply to all it holds.
        w.writeStartElement(QStringLiteral("g"));
        writeAttributes(w, root);
        writeChildren(w, root);
        w.writeEndElement();
        w.writeEndElement();
        return w.take();
    }

private:
    // Indexes the ids, and notes the nodes that the document must hold even where Qt SVG paints
    // nothing of them; tells whether the node is one or holds one. inShape: the node is held by
    // a shape.
    bool index(const Node& node, bool inShape = false) {
        if (!node.id.isEmpty() && !ids_.contains(node.id) && node.kind != Node::Kind::Definitions)
            ids_.insert(node.id, &node);
        if (!node.id.isEmpty() && node.kind == Node::Kind::Paint && isGradient(node.tag()))
            gradients_.insert(node.id);
        if (!node.id.isEmpty() && node.clipContainer && !clips_.contains(node.id))
            clips_.insert(node.id, &node);
        if (!node.id.isEmpty() && node.details().marker && !markers_.contains(node.id))
            markers_.insert(node.id, &node);
        styleSheets_ = styleSheets_ || node.kind == Node::Kind::Style;
        paintServers_ = paintServers_ || node.kind == Node::Kind::Paint;
        visibilityHidden_ = visibilityHidden_ || node.visibilityHidden;
        visibilityShown_ = visibilityShown_ || node.visibilityShown;
        if (node.kind == Node::Kind::Use && node.details().href.startsWith(u'#'))
            useTargets_.insert(node.details().href.mid(1));
        // Qt SVG reads paint servers and style sheets wherever they are, shows the ancestors of
        // an element shown, and says what a shape holds; a use and a marked shape write out
        // copies that may be painted.
        bool read = inShape || node.kind == Node::Kind::Paint || node.kind == Node::Kind::Style ||
                    node.visibilityShown || node.kind == Node::Kind::Use ||
                    (node.kind == Node::Kind::Shape &&
                     (!node.children.empty() || !node.details().markedPath.isEmpty()));
        for (const auto& child : node.children)
            read = index(*child, inShape || node.kind == Node::Kind::Shape) || read;
        if (read)
            readUnpainted_.insert(&node);
        return read;
    }

    // Notes the ids of left-out elements that uses name instead of an element of the copy.
    void noteCopiesOfLeftOut(const QByteArray& leftOut) {
        QSet<QByteArray> named;
        for (const QString& id : useTargets_) {
            if (!ids_.contains(id))
                named.insert(id.toUtf8());
        }
        if (named.isEmpty())
            return;
        for (qsizetype at = 0; at < leftOut.size();) {
            const qsizetype end = leftOut.indexOf('\0', at);
            const QByteArray id = QByteArray::fromRawData(leftOut.constData() + at, end - at);
            if (named.contains(id))
                copiesOfLeftOut_.insert(QString::fromUtf8(id));
            at = end + 1;
        }
    }

    static bool drawsShapes(const Node& node) {
        if (node.hidden)
            return false;
        if (node.kind == Node::Kind::Shape || node.kind == Node::Kind::Use)
            return true;
        return std::any_of(node.children.begin(), node.children.end(),
                           [](const auto& child) { return drawsShapes(*child); });
    }

    // Whether a clip path or mask takes all of the node away (it names one that holds no shape),
    // or it is a shape of no size.
    bool clippedAway(const Node& node) const {
        if (node.noSize)
            return true;
        if (node.details().clip.isEmpty())
            return false;
        const Node* clip = clips_.value(node.details().clip);
        return clip && !drawsShapes(*clip);
    }

    // The element a use draws, or a message.
    const Node* target(const Node& use, QString& error) const {
        if (use.details().href.isEmpty())
            return nullptr;
        if (!use.details().href.startsWith(u'#')) {
            error = Tr::tr("the <use> at line %1 refers to \"%2\" in another file, which "
                           "is not read")
                        .arg(use.line())
                        .arg(use.details().href);
            return nullptr;
        }
        return ids_.value(use.details().href.mid(1));
    }

    // The shapes a node draws, its uses followed; refuses loops, copies of copies nested beyond
    // measure and too many copies. Notes the uses that name nothing and the shapes clipped away.
    qint64 count(const Node& node, QString& error, size_t depth) {
        if (!error.isEmpty() || node.hidden)
            return 0;
        if (const auto it = counted_.find(&node); it != counted_.end())
            return it->second;
        if (counting_.contains(&node)) {
            error =
                Tr::tr("the <%1> at line %2 draws itself again and again")
                    .arg(node.details().marker ? QStringLiteral("marker") : QStringLiteral("use"))
                    .arg(node.line());
            return 0;
        }
        if (depth > maximumNesting) {
            error = Tr::tr("its copies (use elements) are nested more than %1 deep (line "
                           "%2)")
                        .arg(maximumNesting)
                        .arg(node.line());
            return 0;
        }
        counting_.insert(&node);
        qint64 shapes = node.kind == Node::Kind::Shape ? 1 : 0;
        for (const auto& [marker, transform] : placedMarkers(node)) {
            shapes += count(*marker, error, depth + 1);
            if (shapes > maximumShapes)
                break;
        }
        if (node.kind == Node::Kind::Use) {
            if (const Node* t = target(node, error))
                shapes += count(*t, error, depth + 1);
            else if (error.isEmpty() && !node.details().href.isEmpty() &&
                     !copiesOfLeftOut_.contains(node.details().href.mid(1)))
                missing_.push_back(node.line());
        }
        for (const auto& child : node.children) {
            if (child->kind == Node::Kind::Definitions || child->kind == Node::Kind::Symbol)
                continue; // drawn only through a use, and counted there
            shapes += count(*child, error, depth + 1);
        }
        counting_.remove(&node);
        if (shapes > maximumShapes && error.isEmpty())
            error = Tr::tr("its copies (use elements) would draw more than %1 shapes")
                        .arg(maximumShapes);
        if (clippedAway(node)) {
            clippedAway_ += shapes;
            shapes = 0;
        }
        // Only an element with an id is reached more than once (by the uses and markers that name
        // it, beside its parent); the others are counted once with their parent.
        if (!node.id.isEmpty())
            counted_[&node] = shapes;
        return shapes;
    }

    // The markers a shape draws at its vertices, each with the transform that places its
    // content, the shape's own transform included. Notes the shapes whose markers name nothing.
    std::vector<std::pair<const Node*, QTransform>> placedMarkers(const Node& shape) {
        std::vector<std::pair<const Node*, QTransform>> placed;
        if (shape.details().markedPath.isEmpty())
            return placed;
        const std::vector<PathVertex> vertices = pathVertices(shape.details().markedPath);
        const auto angle = [](QPointF d) {
            return std::atan2(d.y(), d.x()) * 180 / std::numbers::pi;
        };
        for (size_t i = 0; i < vertices.size(); ++i) {
            const PathVertex& v = vertices[i];
            const bool start = i == 0;
            const bool end = i + 1 == vertices.size();
            for (const size_t kind : {size_t{0}, size_t{1}, size_t{2}}) {
                if ((kind == 0 && !start) || (kind == 1 && (start || end)) || (kind == 2 && !end))
                    continue;
                const QString& id = shape.details().markers[kind];
                if (id.isEmpty())
                    continue;
                const Node* marker = markers_.value(id);
                if (!marker) {
                    unmarked_.insert(&shape);
                    continue;
                }
                const Node::MarkerBox& box = *marker->details().marker;
                double direction = 0;
                if (box.angle) {
                    direction = *box.angle;
                } else {
                    // Along the path: halfway between the ways it arrives and leaves, or the one
                    // of the two there is (at the ends of an open path).
                    const bool in = !v.in.isNull();
                    const bool out = !v.out.isNull();
                    if (in && out) {
                        const double a = angle(v.in);
                        direction = a + std::remainder(angle(v.out) - a, 360) / 2;
                    } else if (out || in) {
                        direction = angle(out ? v.out : v.in);
                    }
                    if (kind == 0 && box.reverseAtStart)
                        direction += 180;
                }
                QTransform content;
                if (marker->details().viewBox)
                    content = viewBoxTransform(*marker->details().viewBox, marker->details().aspect,
                                               QRectF(QPointF(), box.size));
                const QPointF ref = content.map(box.ref);
                const double scale = box.userSpace ? 1 : shape.details().strokeWidth;
                QTransform t = content * QTransform::fromTranslate(-ref.x(), -ref.y()) *
                               QTransform::fromScale(scale, scale);
                t *= QTransform().rotate(direction);
                t *= QTransform::fromTranslate(v.at.x(), v.at.y()) * shape.details().transform;
                placed.emplace_back(marker, t);
            }
        }
        return placed;
    }

    double viewportReference(bool horizontal) const {
        const QSizeF v = viewports_.back();
        return horizontal ? v.width() : v.height();
    }

    // A paint that names something Qt SVG does not have (a pattern, a missing gradient) becomes
    // its fallback, else a half-transparent grey: shown, and hiding nothing.
    QString paint(const QString& value) const {
        const auto ref = urlReference(value);
        if (!ref || (!ref->first.isEmpty() && gradients_.contains(ref->first)))
            return value;
        return ref->second.isEmpty() ? QStringLiteral("#80808080") : ref->second;
    }

    QString paintStyle(const QString& style) const {
        QStringList declarations = style.split(u';');
        for (QString& d : declarations) {
            const qsizetype colon = d.indexOf(u':');
            const QString name = d.left(colon);
            if (name == QLatin1String("fill") || name == QLatin1String("stroke"))
                d = name + u':' + paint(d.mid(colon + 1));
        }
        return declarations.join(u';');
    }

    void writeAttributes(ScenePieces& w, const Node& node) {
        // Qt SVG finds paint servers by their ids, and style sheets may name elements by theirs;
        // it uses the ids of other elements for nothing it paints.
        if (node.writesId && (node.kind == Node::Kind::Paint || !leaveOut()))
            w.writeAttribute(QStringLiteral("id"), node.id);
        node.attributes.forEach([&](const QString& name, const QString& value) {
            if (name == QLatin1String("fill") || name == QLatin1String("stroke"))
                w.writeAttribute(name, paint(value));
            else if (name == QLatin1String("style"))
                w.writeAttribute(name, paintStyle(value));
            else
                w.writeAttribute(name, value);
        });
        if (!node.details().longPath.isEmpty()) {
            const auto [it, added] = longPaths_.try_emplace(&node, longPaths_.size());
            w.writeAttribute(QStringLiteral("d"), longPathMarker(it->second));
        }
    }

    // The children that Qt SVG would read, leaving out those of which it would paint nothing and
    // read nothing either: the definitions (drawn only through the copies written out) and
    // hidden elements. Not when there is a style sheet: its rules may follow siblings, and show
    // an element whose ancestors Qt SVG then shows.
    void writeChildren(ScenePieces& w, const Node& node) {
        for (const auto& child : node.children) {
            if (switches_ == 0)
                w.mayCut();
            const bool unpainted = inDefinitions_ > 0 || unpainted_ > 0 || child->hidden;
            if (!unpainted || !leaveOut() || readUnpainted_.contains(child.get()))
                writeNode(w, *child);
        }
    }

    bool leaveOut() const { return options_.leaveOutIgnored && !styleSheets_; }

    // The transform of a new viewport: a nested svg element (place and box the same), or a
    // symbol (box) drawn by a use (place) at x, y with width and height, in Qt's order: the
    // viewBox mapping first. Nothing when the viewport is empty.
    std::optional<QTransform> placement(const Node& place, const Node& box) const {
        const double width =
            resolve(place.details().width, viewportReference(true), viewportReference(true));
        const double height =
            resolve(place.details().height, viewportReference(false), viewportReference(false));
        if (box.viewBoxEmpty || width <= 0 || height <= 0)
            return std::nullopt;
        QTransform t =
            QTransform::fromTranslate(resolve(place.details().x, viewportReference(true), 0),
                                      resolve(place.details().y, viewportReference(false), 0));
        if (box.details().viewBox)
            t = viewBoxTransform(*box.details().viewBox, box.details().aspect,
                                 QRectF(0, 0, width, height)) *
                t;
        return t;
    }

    void writeNode(ScenePieces& w, const Node& node) {
        if (clippedAway(node))
            return;
        const bool hides = node.hidden;
        const bool switches = node.kind == Node::Kind::Switch;
        unpainted_ += hides;
        switches_ += switches;
        const auto shown = qScopeGuard([&] {
            unpainted_ -= hides;
            switches_ -= switches;
        });
        switch (node.kind) {
        case Node::Kind::NestedSvg: {
            const std::optional<QTransform> t = placement(node, node);
            if (!t)
                return;
            w.writeStartElement(QStringLiteral("g"));
            writeAttributes(w, node);
            w.writeAttribute(QStringLiteral("transform"),
                             matrixText(*t * node.details().transform));
            viewports_.push_back(
                node.details().viewBox
                    ? node.details().viewBox->size()
                    : QSizeF(resolve(node.details().width, viewportReference(true),
                                     viewportReference(true)),
                             resolve(node.details().height, viewportReference(false),
                                     viewportReference(false))));
            writeChildren(w, node);
            viewports_.pop_back();
            w.writeEndElement();
            return;
        }
        case Node::Kind::Symbol:
            ++inDefinitions_;
            w.writeStartElement(QStringLiteral("defs"));
            w.writeStartElement(QStringLiteral("g"));
            writeAttributes(w, node);
            // Its children are laid out in the viewBox's units, whatever the use's viewport.
            if (node.details().viewBox)
                viewports_.push_back(node.details().viewBox->size());
            else
                viewports_.push_back(viewports_.back());
            writeChildren(w, node);
            viewports_.pop_back();
            w.writeEndElement();
            w.writeEndElement();
            --inDefinitions_;
            return;
        case Node::Kind::Use: {
            // A copy among the definitions is drawn only where a use of the drawing places what
            // holds it, and written out there; and a copy never writes out what it stands in
            // (loops that no use of the drawing reaches are not refused, so they end here).
            QString ignored;
            const Node* t = target(node, ignored);
            if (!t || inDefinitions_ > 0 || expanding_.contains(t))
                return;
            expanding_.insert(t);
            const auto done = qScopeGuard([&] { expanding_.remove(t); });
            QTransform place =
                QTransform::fromTranslate(resolve(node.details().x, viewportReference(true), 0),
                                          resolve(node.details().y, viewportReference(false), 0));
            if (t->kind == Node::Kind::Symbol) {
                const std::optional<QTransform> symbol = placement(node, *t);
                if (!symbol)
                    return;
                place = *symbol;
            }
            // The copy is written out in full: Qt SVG draws copies of copies only so deep.
            w.writeStartElement(QStringLiteral("g"));
            writeAttributes(w, node);
            w.writeAttribute(QStringLiteral("transform"),
                             matrixText(place * node.details().transform));
            if (t->kind == Node::Kind::Symbol) {
                w.writeStartElement(QStringLiteral("g"));
                writeAttributes(w, *t);
                viewports_.push_back(t->details().viewBox ? t->details().viewBox->size()
                                                          : viewports_.back());
                writeChildren(w, *t);
                viewports_.pop_back();
                w.writeEndElement();
            } else {
                writeNode(w, *t);
            }
            w.writeEndElement();
            return;
        }
        case Node::Kind::Paint:
            w.writeStartElement(node.tag());
            writeAttributes(w, node);
            if (!node.details().href.isEmpty())
                w.writeAttribute(xlinkNamespace, QStringLiteral("href"), node.details().href);
            writeChildren(w, node);
            w.writeEndElement();
            return;
        case Node::Kind::Style:
            w.writeStartElement(QStringLiteral("style"));
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
            w.writeCharacters(node.details().text);
            w.writeEndElement();
            return;
        case Node::Kind::Definitions:
            ++inDefinitions_;
            w.writeStartElement(node.tag());
            writeAttributes(w, node);
            writeChildren(w, node);
            w.writeEndElement();
            --inDefinitions_;
            return;
        default:
            w.writeStartElement(node.tag());
            writeAttributes(w, node);
            writeChildren(w, node);
            w.writeEndElement();
            // Nothing among the definitions is drawn where it stands: its markers are placed
            // only where a use or a marker of the drawing writes the shape out. They stand
            // beside the shape, outside what hides it.
            if (node.kind == Node::Kind::Shape && inDefinitions_ == 0) {
                unpainted_ -= hides;
                writeMarkers(w, node);
                unpainted_ += hides;
            }
            return;
        }
    }

    // A shape's markers, each a copy of its marker's content placed at a vertex.
    void writeMarkers(ScenePieces& w, const Node& shape) {
        for (const auto& [marker, transform] : placedMarkers(shape)) {
            if (marker->hidden || marker->viewBoxEmpty || marker->details().marker->size.isEmpty())
                continue;
            w.writeStartElement(QStringLiteral("g"));
            w.writeAttribute(QStringLiteral("transform"), matrixText(transform));
            viewports_.push_back(marker->details().viewBox ? marker->details().viewBox->size()
                                                           : marker->details().marker->size);
            writeChildren(w, *marker);
            viewports_.pop_back();
            w.writeEndElement();
        }
    }

    // The ids that uses name, and that name no element of the copy but one left out of it.
    QSet<QString> copiesOfLeftOut_;
    QHash<QString, const Node*> ids_;
    QSet<QString> gradients_;
    QHash<QString, const Node*> clips_;
    QHash<QString, const Node*> markers_;
    std::set<const Node*> unmarked_;
    std::vector<qint64> missing_;
    qint64 clippedAway_ = 0;
    std::map<const Node*, size_t> longPaths_;
    std::map<const Node*, qint64> counted_; // the elements with an id, counted
    QSet<const Node*> counting_;
    std::vector<QSizeF> viewports_;
    int inDefinitions_ = 0;         // written inside a defs element, not through a use
    QSet<const Node*> expanding_;   // the originals whose copies are being written out
    bool styleSheets_ = false;      // the document holds a style sheet
    bool paintServers_ = false;     // a gradient
    bool visibilityHidden_ = false; // an element whose visibility is written hidden
    bool visibilityShown_ = false;  // or shown
    int switches_ = 0;              // written inside a switch
    int unpainted_ = 0;             // written inside a hidden element
    // The nodes that the document holds even where Qt SVG paints nothing of them, and those that
    // hold them.
    QSet<const Node*> readUnpainted_;
    QSet<QString> useTargets_; // the ids that uses name
    SceneOptions options_;
};

} // namespace

Result<SvgScene> SvgDocumentHandler::scene(const SceneOptions& options) const {
    if (!fullError_.isEmpty())
        return Failure(fullError_);
    if (!root_)
        return Failure(Tr::tr("it is not an SVG drawing"));
    SvgScene scene;
    scene.skipped = skipped_;
    const Node& root = *root_;
    if (root.details().viewBox) {
        const QRectF& v = *root.details().viewBox;
        for (const double c : {v.left(), v.right(), v.top(), v.bottom()}) {
            if (!(std::abs(c) <= largestCoordinate))
                return Failure(tooLargeMessage());
        }
        scene.viewport = *root.details().viewBox;
        if (root.details().aspect.none && root.details().width && root.details().height) {
            const std::optional<double> w = root.details().width->inUserUnits();
            const std::optional<double> h = root.details().height->inUserUnits();
            if (w && h && *w > 0 && *h > 0)
                scene.rootTransform =
                    QTransform::fromScale(1, (*h / root.details().viewBox->height()) /
                                                 (*w / root.details().viewBox->width()));
        }
    } else {
        const double width = resolve(root.details().width, 100, 100);
        const double height = resolve(root.details().height, 100, 100);
        scene.viewport = QRectF(0, 0, width > 0 ? width : 100, height > 0 ? height : 100);
    }
    if (root.viewBoxEmpty)
        return scene; // draws nothing
    SceneWriter writer(root, leftOut_, options);
    if (Result<void> checked = writer.check(root); !checked)
        return Failure(checked.error());
    scene.documents = writer.write(root, scene.viewport);
    scene.longPaths = writer.longPaths();
    if (!writer.missingTargets().empty())
        scene.skipped.push_back(SkippedContent{QStringLiteral("copie sans original"),
                                               writer.missingTargets(),
                                               QStringLiteral("copies sans original")});
    if (const std::vector<qint64> lines = writer.missingMarkers(); !lines.empty())
        scene.skipped.push_back(
            SkippedContent{QStringLiteral("marqueur"), lines, QStringLiteral("marqueurs")});
    scene.invisible = writer.clippedAway();
    return scene;
}
