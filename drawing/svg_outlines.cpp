#include "svg_outlines.h"

#include "conversion_control.h"
#include "drawing_limits.h"
#include "path_data.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>

namespace {

// The texts of this file, translated in the context "SvgOutlines".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SvgOutlines)
};

// A paint engine that keeps the outline of every shape painted on it, with the painter's
// transform, and paints nothing.
//
// Qt SVG paints a shape once to fill it and once more to stroke it; a polyline is filled as a
// closed polygon and stroked open. A shape that repeats the one before it under the same
// transform is therefore the same element again: it replaces that one rather than being kept
// twice.
//
// Each outline notes whether the shape shows at all (a fill or a stroke that is not transparent)
// and whether its fill hides what lies beneath (opaque); one that does not show is only counted,
// once no later painting can make it the same shape again. A path that marks a long path's place
// is replaced by that path.
//
// Once the conversion is cancelled, nothing more is recorded.
class OutlineRecorder final : public QPaintEngine {
public:
    explicit OutlineRecorder(const std::vector<QPainterPath>& longPaths)
        : QPaintEngine(QPaintEngine::AllFeatures), longPaths_(longPaths) {}

    // Every outline but the last is drawn; the last is settled once the next one comes.
    std::vector<SvgOutline> outlines;
    qint64 invisible = 0; // outlines left out, that showed nothing

    // Counts the last outline instead of keeping it when it draws nothing: no later painting
    // can change it any more. It draws when it shows and has a size (a move alone, an empty
    // rectangle draw nothing either).
    void settleLast() {
        if (outlines.empty())
            return;
        const QRectF b = outlines.back().path.controlPointRect();
        if (!lastShown_ || !(b.width() > 0 || b.height() > 0)) {
            outlines.pop_back();
            lastShown_ = true; // the one before it was settled
            ++invisible;
        }
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            brush_ = state.brush();
        if (state.state() & QPaintEngine::DirtyOpacity)
            opacity_ = state.opacity();
    }

    void drawPath(const QPainterPath& path) override {
        if (const std::optional<size_t> index = longPathIndex(path);
            index && *index < longPaths_.size()) {
            QPainterPath whole = longPaths_[*index];
            whole.setFillRule(path.fillRule());
            add(whole);
            return;
        }
        add(path);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 1 || conversionCancelled())
            return;
        const QPolygonF polygon(QList<QPointF>(points, points + count));
        QPainterPath path;
        path.addPolygon(polygon);
        if (mode != PolylineMode) {
            path.closeSubpath();
        } else if (!outlines.empty() && polygon == lastPolygon_ &&
                   outlines.back().transform == transform_) {
            // The stroke of the polyline whose fill came just before: its true outline is open.
            outlines.back().path = path;
            lastShown_ = lastShown_ || paints();
            lastPolygon_.clear();
            return;
        }
        add(path);
        lastPolygon_ = polygon;
    }

    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QList<QPointF> p;
        p.reserve(count);
        for (int i = 0; i < count; ++i)
            p.append(points[i]);
        drawPolygon(p.constData(), count, mode);
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath path(lines[i].p1());
            path.lineTo(lines[i].p2());
            add(path);
        }
    }

    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            add(path);
        }
    }

    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        add(path);
    }

    void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }

    // Points, pictures and text leave no outline to trace.
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTextItem(const QPointF&, const QTextItem&) override {}

private:
    static bool opaque(const QBrush& brush) {
        if (brush.style() == Qt::SolidPattern)
            return brush.color().alpha() == 255;
        if (const QGradient* g = brush.gradient()) {
            const QGradientStops stops = g->stops();
            return std::all_of(stops.begin(), stops.end(),
                               [](const QGradientStop& s) { return s.second.alpha() == 255; });
        }
        return false;
    }

    bool fills() const {
        return brush_.style() != Qt::NoBrush &&
               (brush_.style() != Qt::SolidPattern || brush_.color().alpha() > 0);
    }

    bool strokes() const { return pen_.style() != Qt::NoPen && pen_.color().alpha() > 0; }

    // Whether the shape being painted shows.
    bool paints() const { return opacity_ > 0 && (fills() || strokes()); }

    void add(const QPainterPath& path) {
        lastPolygon_.clear();
        if (path.isEmpty() || conversionCancelled())
            return;
        const bool hides = opacity_ >= 1 && opaque(brush_);
        if (!outlines.empty() && outlines.back().transform == transform_ &&
            outlines.back().path == path) {
            lastShown_ = lastShown_ || paints();
            outlines.back().hides = outlines.back().hides || hides;
            noteDashes(outlines.back());
            return;
        }
        settleLast();
        outlines.push_back({path, transform_, hides, {}, 0});
        noteDashes(outlines.back());
        lastShown_ = paints();
    }

    // A dashed stroke's dashes and gaps, from the pen's, which counts them in its widths.
    void noteDashes(SvgOutline& outline) const {
        if (!strokes() || pen_.style() == Qt::SolidLine)
            return;
        const qreal width = pen_.widthF() > 0 ? pen_.widthF() : 1;
        outline.dashes.clear();
        for (const qreal d : pen_.dashPattern())
            outline.dashes.append(d * width);
        outline.dashOffset = pen_.dashOffset() * width;
    }

    const std::vector<QPainterPath>& longPaths_;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    qreal opacity_ = 1;
    QPolygonF lastPolygon_;  // the points of the last shape when it was a filled polygon
    bool lastShown_ = false; // whether the last outline shows
};

class OutlineDevice final : public QPaintDevice {
public:
    explicit OutlineDevice(const std::vector<QPainterPath>& longPaths) : recorder_(longPaths) {}
    QPaintEngine* paintEngine() const override { return &recorder_; }
    OutlineRecorder& recorder() { return recorder_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 265;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable OutlineRecorder recorder_;
};

} // namespace

QRectF SvgDrawing::bounds() const {
    QRectF all;
    bool first = true;
    for (const SvgOutline& o : outlines) {
        const QRectF b = o.transform.map(o.path).boundingRect();
        all = first ? b : all.united(b);
        first = false;
    }
    return all;
}

QString nothingToDrawMessage(const std::vector<SkippedContent>& skipped) {
    QString message = Tr::tr("there is nothing to draw: the file shows no line or shape");
    QStringList held;
    for (const SkippedContent& s : skipped) {
        const bool several = s.count() > 1;
        const auto count = [&](const char* one, const char* many) {
            return Tr::tr(several ? many : one).arg(s.count());
        };
        QString item = s.kind == QLatin1String("texte")
                           ? count(QT_TRANSLATE_NOOP("SvgOutlines", "%1 text"),
                                   QT_TRANSLATE_NOOP("SvgOutlines", "%1 texts"))
                       : s.kind == QLatin1String("image")
                           ? count(QT_TRANSLATE_NOOP("SvgOutlines", "%1 picture"),
                                   QT_TRANSLATE_NOOP("SvgOutlines", "%1 pictures"))
                       : s.kind == QLatin1String("copie sans original")
                           ? count(QT_TRANSLATE_NOOP("SvgOutlines", "%1 use of nothing"),
                                   QT_TRANSLATE_NOOP("SvgOutlines", "%1 uses of nothing"))
                           : count(QT_TRANSLATE_NOOP("SvgOutlines", "%1 invisible shape"),
                                   QT_TRANSLATE_NOOP("SvgOutlines", "%1 invisible shapes"));
        if (!s.lines.empty()) {
            const QString lines = shownLines(s.lines);
            item +=
                (lines.contains(u',') ? Tr::tr(" (lines %1)") : Tr::tr(" (line %1)")).arg(lines);
        }
        held.append(item);
    }
    if (!held.isEmpty())
        message +=
            Tr::tr(", only %1, which the robot does not draw").arg(held.join(Tr::tr(" and ")));
    return message;
}

namespace {

// The outlines of renderers that paint one after another on one painter, as one would.
class OutlineRecording {
public:
    explicit OutlineRecording(const std::vector<QPainterPath>& longPaths)
        : device_(longPaths), painter_(&device_) {}

    void paint(QSvgRenderer& renderer, const QRectF& viewport) {
        renderer.render(&painter_, viewport);
    }

    RecordedOutlines finish() {
        painter_.end();
        OutlineRecorder& r = device_.recorder();
        r.settleLast();
        return RecordedOutlines{std::move(r.outlines), r.invisible};
    }

private:
    OutlineDevice device_;
    QPainter painter_;
};

} // namespace

RecordedOutlines recordOutlines(QSvgRenderer& renderer, const QRectF& viewport,
                                const std::vector<QPainterPath>& longPaths) {
    OutlineRecording recording(longPaths);
    recording.paint(renderer, viewport);
    return recording.finish();
}

namespace {

// What Qt SVG says while it reads and draws a document on this thread, kept instead of written
// to the terminal; every other message, of this thread or another, goes its usual way. Each
// thread that converts keeps its own; the handler is installed while any of them reads.
class QtSvgMessages {
public:
    QtSvgMessages() {
        current_ = this;
        const std::lock_guard lock(installing_);
        if (readers_++ == 0)
            previous_.store(qInstallMessageHandler(&QtSvgMessages::handle));
    }
    ~QtSvgMessages() {
        {
            const std::lock_guard lock(installing_);
            if (--readers_ == 0)
                qInstallMessageHandler(previous_.load());
        }
        current_ = nullptr;
    }
    QtSvgMessages(const QtSvgMessages&) = delete;
    QtSvgMessages& operator=(const QtSvgMessages&) = delete;

    // Whether what Qt SVG says from now on is said as it reads a document or as it paints one.
    void reading(bool reading) { reading_ = reading; }

    // Each message once, without the place in the document Qt SVG was given: what it said as it
    // read, then as it painted, as one document of all those it read tells.
    QStringList messages() const {
        QStringList all = read_;
        for (const QString& m : painted_) {
            if (!all.contains(m))
                all.append(m);
        }
        return all;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (current_ && context.category && QByteArray(context.category).startsWith("qt.svg")) {
            thread_local const QRegularExpression place(QStringLiteral("^<input>:\\d+:\\d+: "));
            const QString message = QString(text).remove(place).trimmed();
            QStringList& said = current_->reading_ ? current_->read_ : current_->painted_;
            if (!said.contains(message))
                said.append(message);
            return;
        }
        if (const QtMessageHandler previous = previous_.load())
            previous(type, context, text);
    }

    static inline thread_local QtSvgMessages* current_ = nullptr;
    static inline std::mutex installing_;
    static inline int readers_ = 0;
    static inline std::atomic<QtMessageHandler> previous_{nullptr};
    bool reading_ = false;
    QStringList read_;
    QStringList painted_;
};

} // namespace

Result<SvgDrawing> drawScene(const SvgScene& scene) {
    conversionStep(ConversionControl::Step::Drawing);
    SvgDrawing drawing;
    drawing.skipped = scene.skipped;
    qint64 invisible = scene.invisible;
    if (!scene.documents.empty()) {
        std::vector<QPainterPath> longPaths;
        longPaths.reserve(scene.longPaths.size());
        for (const QString& data : scene.longPaths)
            longPaths.push_back(painterPathOf(data));
        QtSvgMessages messages;
        OutlineRecording recording(longPaths);
        // Qt SVG holds one piece of the document at a time.
        const qint64 steps = 2 * static_cast<qint64>(scene.documents.size());
        qint64 done = 0;
        for (const QByteArray& piece : scene.documents) {
            QSvgRenderer renderer;
            messages.reading(true);
            const bool loaded = renderer.load(piece);
            messages.reading(false);
            if (!loaded) {
                const QStringList said = messages.messages();
                return Failure(Tr::tr("its drawing cannot be read") +
                               (said.isEmpty()
                                    ? QString()
                                    : QStringLiteral(": ") + said.join(QStringLiteral("; "))));
            }
            conversionProgress(++done, steps);
            recording.paint(renderer, scene.viewport);
            conversionProgress(++done, steps);
        }
        RecordedOutlines recorded = recording.finish();
        for (const SvgOutline& o : recorded.outlines) {
            const QRectF b = o.transform.map(o.path).boundingRect();
            for (const double v : {b.left(), b.right(), b.top(), b.bottom()}) {
                if (!(std::abs(v) <= largestCoordinate))
                    return Failure(tooLargeMessage());
            }
        }
        drawing.outlines = std::move(recorded.outlines);
        invisible += recorded.invisible;
        for (SvgOutline& o : drawing.outlines)
            o.transform *= scene.rootTransform;
        drawing.warnings = messages.messages();
    }
    if (invisible > 0)
        drawing.skipped.push_back(SkippedContent{QStringLiteral("forme invisible"),
                                                 std::vector<qint64>(),
                                                 QStringLiteral("formes invisibles"), invisible});
    if (drawing.outlines.empty())
        return Failure(nothingToDrawMessage(drawing.skipped));
    return drawing;
}

Result<SvgDrawing> readFullSvg(const QString& path) {
    // The handler's tree of the file goes before Qt SVG draws the scene.
    const Result<SvgScene> scene = [&]() -> Result<SvgScene> {
        SvgDocumentHandler handler;
        if (Result<void> parsed = parseXmlFile(path, handler); !parsed)
            return Failure(parsed.error());
        return handler.scene();
    }();
    if (!scene)
        return Failure(scene.error());
    return drawScene(*scene);
}
