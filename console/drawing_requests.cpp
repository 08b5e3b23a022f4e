#include "drawing_requests.h"

#include "transmission_requests.h"

namespace {

// The conversion thread's stack: as much as a program's main thread has, for the reader's
// nesting and Qt SVG's.
constexpr uint conversionStackBytes = 8 * 1024 * 1024;

} // namespace

// One conversion, shared by the thread that converts and the one that asked for it. The
// converting thread writes the result, then tells the asking one, which reads it only then.
struct DrawingRequests::Job {
    DrawingOrder order;
    ConversionControl control;
    ConversionDisplay* display = nullptr;
    Converted converted;
    ImageConversion result;
    bool cancelled = false; // it stopped before its end: no result
};

DrawingRequests::DrawingRequests(const cardListClass& cards, TransmissionRequests* requests,
                                 QObject* parent)
    : QObject(parent), cards_(cards), requests_(requests) {
    thread_.setMaxThreadCount(1);
    thread_.setStackSize(conversionStackBytes);
    progress_.setInterval(progressIntervalMs);
    connect(&progress_, &QTimer::timeout, this, &DrawingRequests::showProgress);
}

DrawingRequests::~DrawingRequests() {
    if (current_)
        current_->control.cancel();
    thread_.waitForDone();
}

DrawingOrder DrawingRequests::order(const QString& imagePath, const QString& sizeText,
                                    const QLocale& locale, DrawingReader reader,
                                    const TracingRule& rule) const {
    return DrawingOrder{imagePath, sizeText, locale, cards_.listByName(), reader, rule};
}

ImageConversion DrawingRequests::convert(const DrawingOrder& order) {
    return processImage(order.imagePath, order.sizeText, order.locale, order.cards, order.reader,
                        OrderingWalk::Indexed, order.rule);
}

void DrawingRequests::start(DrawingOrder order, ConversionDisplay& display, Converted converted) {
    const bool shown = current_ && current_->display == &display;
    if (current_) {
        current_->control.cancel();
        if (!shown)
            endDisplay();
    }
    auto job = std::make_shared<Job>();
    job->order = std::move(order);
    job->display = &display;
    job->converted = std::move(converted);
    current_ = job;
    if (!shown) {
        display.setConverting(true);
        emit convertingChanged(true);
    }
    showProgress();
    progress_.start();
    thread_.start([this, job] {
        {
            const ConversionScope scope(job->control);
            try {
                job->result = convert(job->order);
            } catch (const ConversionCancelled&) {
                job->cancelled = true;
                job->result = {};
            }
        }
        // The object outlives its thread (its destructor waits), and drops what is posted to
        // it when it goes.
        QMetaObject::invokeMethod(
            this, [this, job] { finish(job); }, Qt::QueuedConnection);
    });
}

void DrawingRequests::cancel() {
    if (!current_)
        return;
    current_->control.cancel();
    endDisplay();
}

void DrawingRequests::endDisplay() {
    const std::shared_ptr<Job> job = std::exchange(current_, nullptr);
    progress_.stop();
    job->display->setConverting(false);
    emit convertingChanged(false);
}

void DrawingRequests::finish(const std::shared_ptr<Job>& job) {
    // A conversion cancelled or superseded meanwhile has left its display already.
    if (job != current_ || job->cancelled)
        return;
    endDisplay();
    if (job->converted)
        job->converted(std::move(job->result));
}

void DrawingRequests::showProgress() {
    if (current_)
        current_->display->setConversionProgress(progressText(current_->control.step()),
                                                 current_->control.permille());
}

QString DrawingRequests::progressText(ConversionControl::Step step) {
    return tr("Converting the drawing: %1…").arg(conversionStepText(step));
}

std::variant<TransmissionEstimate, QString>
DrawingRequests::estimate(const ImageConversion& drawing) const {
    const auto plan = drawingPlan(cardsToSend(drawing.lineList),
                                  static_cast<std::int16_t>(drawing.cardCount), cards_);
    if (const QString* error = std::get_if<QString>(&plan))
        return *error;
    return estimateOf(std::get<TransmissionPlan>(plan));
}

std::variant<QList<CardRef>, QString>
DrawingRequests::sequence(const ImageConversion& drawing) const {
    return drawingSequence(cardsToSend(drawing.lineList), cards_);
}

bool DrawingRequests::send(const ImageConversion& drawing, const PortChoice& port,
                           TransmissionDisplay& display, TransmissionDone done) {
    if (!requests_)
        return false;
    return requests_->sendDrawing(cardsToSend(drawing.lineList),
                                  static_cast<std::int16_t>(drawing.cardCount), port, display,
                                  std::move(done));
}
