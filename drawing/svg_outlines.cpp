#include "svg_outlines.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <climits>

namespace {

// A paint engine that keeps the outline of every shape painted on it, with the painter's
// transform, and paints nothing.
//
// Qt SVG paints a shape once to fill it and once more to stroke it; a polyline is filled as a
// closed polygon and stroked open. A shape that repeats the one before it under the same
// transform is therefore the same element again: it replaces that one rather than being kept
// twice.
class OutlineRecorder final : public QPaintEngine {
public:
    OutlineRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<SvgOutline> outlines;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }

    void drawPath(const QPainterPath& path) override { add(path); }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (count < 1)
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
    void add(const QPainterPath& path) {
        lastPolygon_.clear();
        if (path.isEmpty())
            return;
        if (!outlines.empty() && outlines.back().transform == transform_ &&
            outlines.back().path == path)
            return;
        outlines.push_back({path, transform_});
    }

    QTransform transform_;
    QPolygonF lastPolygon_; // the points of the last shape when it was a filled polygon
};

class OutlineDevice final : public QPaintDevice {
public:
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

QString joinedLines(const std::vector<qint64>& lines) {
    constexpr size_t shown = 5;
    QStringList numbers;
    for (size_t i = 0; i < lines.size() && i < shown; ++i)
        numbers.append(QString::number(lines[i]));
    QString text = numbers.join(QStringLiteral(", "));
    if (lines.size() > shown)
        text += QStringLiteral("…");
    return text;
}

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
    QString message = QStringLiteral("there is nothing to draw: the file shows no line or shape");
    QStringList held;
    for (const SkippedContent& s : skipped) {
        const bool text = s.kind == QLatin1String("texte");
        held.append(QStringLiteral("%1 %2%3 (line%4 %5)")
                        .arg(s.lines.size())
                        .arg(text ? QStringLiteral("text") : QStringLiteral("picture"))
                        .arg(s.lines.size() > 1 ? "s" : "")
                        .arg(s.lines.size() > 1 ? "s" : "")
                        .arg(joinedLines(s.lines)));
    }
    if (!held.isEmpty())
        message += QStringLiteral(", only ") + held.join(QStringLiteral(" and ")) +
                   QStringLiteral(", which the robot does not draw");
    return message;
}

std::vector<SvgOutline> recordOutlines(QSvgRenderer& renderer, const QRectF& viewport) {
    OutlineDevice device;
    QPainter painter(&device);
    renderer.render(&painter, viewport);
    painter.end();
    return std::move(device.recorder().outlines);
}

std::variant<SvgDrawing, QString> drawScene(const SvgScene& scene) {
    SvgDrawing drawing;
    drawing.skipped = scene.skipped;
    if (!scene.document.isEmpty()) {
        QSvgRenderer renderer;
        if (!renderer.load(scene.document))
            return QStringLiteral("its drawing cannot be read");
        drawing.outlines = recordOutlines(renderer, scene.viewport);
        for (SvgOutline& o : drawing.outlines)
            o.transform *= scene.rootTransform;
    }
    // Shapes of no size (a move alone, an empty rectangle) draw nothing either.
    const bool drawsSomething =
        std::any_of(drawing.outlines.begin(), drawing.outlines.end(), [](const SvgOutline& o) {
            const QRectF b = o.path.controlPointRect();
            return b.width() > 0 || b.height() > 0;
        });
    if (!drawsSomething)
        return nothingToDrawMessage(drawing.skipped);
    return drawing;
}

std::variant<SvgDrawing, QString> readFullSvg(const QString& path) {
    SvgDocumentHandler handler;
    if (const auto error = parseXmlFile(path, handler))
        return *error;
    auto scene = handler.scene();
    if (const QString* error = std::get_if<QString>(&scene))
        return *error;
    return drawScene(std::get<SvgScene>(scene));
}
