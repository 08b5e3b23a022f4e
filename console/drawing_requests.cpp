#include "drawing_requests.h"

#include "transmission_requests.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// The conversion thread's stack: as much as a program's main thread has, for the reader's
// nesting and Qt SVG's.
constexpr uint conversionStackBytes = 8 * 1024 * 1024;

} // namespace

// One conversion, shared by the thread that converts and the one that asked for it. The
// converting thread writes the result, then marks it done; the asking one reads it only once it
// sees it done.
struct DrawingRequests::Job {
    DrawingOrder order;
    ConversionControl control;
    ConversionDisplay* display = nullptr;
    Converted converted;
    // Its conversion, or why there is none (no message when it was cancelled).
    Result<ImageConversion> result = Failure(QString());
    std::atomic<bool> done{false};

    void run() {
        {
            const ConversionScope scope(control);
            try {
                result = convert(order);
            } catch (const ConversionCancelled&) {
                result = Failure(QString());
            }
        }
        done.store(true, std::memory_order_release);
    }
};

// The thread the conversions run on, one after the other. Of those asked for while one runs,
// only the last waits: the others were cancelled by it.
class DrawingRequests::ConversionThread final : public QThread {
public:
    ConversionThread() {
        setObjectName(QStringLiteral("Drawing conversion"));
        setStackSize(conversionStackBytes);
        start();
    }
    // The conversion that runs ends first: it must have been cancelled. The thread says under
    // the lock that it is done with this object, so that its end is seen as such by whoever
    // checks the threads' order (ThreadSanitizer), not only through QThread's own wait.
    ~ConversionThread() override {
        {
            std::unique_lock lock(mutex_);
            stopping_ = true;
            next_.reset();
            wake_.notify_one();
            wake_.wait(lock, [&] { return stopped_; });
        }
        wait();
    }

    void post(std::shared_ptr<Job> job) {
        {
            const std::lock_guard lock(mutex_);
            next_ = std::move(job);
        }
        wake_.notify_one();
    }

protected:
    void run() override {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || next_; });
                if (stopping_) {
                    stopped_ = true;
                    wake_.notify_all();
                    return;
                }
                job = std::exchange(next_, nullptr);
            }
            job->run();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Job> next_;
    bool stopping_ = false;
    bool stopped_ = false;
};

DrawingRequests::DrawingRequests(const cardListClass& cards, TransmissionRequests* requests,
                                 QObject* parent)
    : QObject(parent), cards_(cards), requests_(requests) {
    watch_.setInterval(watchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &DrawingRequests::watch);
}

DrawingRequests::~DrawingRequests() {
    if (current_)
        current_->control.cancel();
    thread_.reset();
}

DrawingOrder DrawingRequests::order(const QString& imagePath, const QString& sizeText,
                                    const QLocale& locale, DrawingReader reader,
                                    const TracingRule& rule) const {
    return DrawingOrder{imagePath, sizeText, locale, cards_.listByName(), reader, rule};
}

Result<ImageConversion> DrawingRequests::convert(const DrawingOrder& order) {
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
    watched_ = 0;
    watch_.start();
    // Started at the first conversion: a command that only converts at once needs none.
    if (!thread_)
        thread_ = std::make_unique<ConversionThread>();
    thread_->post(job);
}

void DrawingRequests::cancel() {
    if (!current_)
        return;
    current_->control.cancel();
    endDisplay();
}

void DrawingRequests::endDisplay() {
    const std::shared_ptr<Job> job = std::exchange(current_, nullptr);
    watch_.stop();
    job->display->setConverting(false);
    emit convertingChanged(false);
}

void DrawingRequests::watch() {
    if (!current_)
        return;
    if (current_->done.load(std::memory_order_acquire)) {
        finish();
        return;
    }
    if (++watched_ * watchIntervalMs >= progressIntervalMs) {
        watched_ = 0;
        showProgress();
    }
}

void DrawingRequests::finish() {
    // Only the conversion that runs is looked at: one cancelled or superseded has left its
    // display already, and its result is dropped with it.
    const std::shared_ptr<Job> job = current_;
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

Result<TransmissionEstimate> DrawingRequests::estimate(const ImageConversion& drawing) const {
    const Result<TransmissionPlan> plan = drawingPlan(
        cardsToSend(drawing.lineList), static_cast<std::int16_t>(drawing.cardCount), cards_);
    if (!plan)
        return Failure(plan.error());
    return estimateOf(*plan);
}

Result<QList<CardRef>> DrawingRequests::sequence(const ImageConversion& drawing) const {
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
