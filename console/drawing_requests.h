#pragma once

#include "card_list.h"
#include "com.h"
#include "conversion_control.h"
#include "process.h"
#include "transmission_plans.h"

#include <QLocale>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class TransmissionRequests;

// What a conversion shows while it runs. Each call does nothing unless the display has that
// part.
class ConversionDisplay {
public:
    virtual ~ConversionDisplay() = default;
    // A conversion begins (true) or has ended (false): finished, cancelled or superseded.
    virtual void setConverting(bool converting) { (void)converting; }
    // How far it has come: what it does, in words, and the share done, in thousandths.
    virtual void setConversionProgress(const QString& text, int permille) {
        (void)text, (void)permille;
    }
};

// A drawing to convert, as it was asked for at one moment: the file, the size as typed (in the
// locale's numbers), and the catalogue's cards then, so that the catalogue may be rebuilt while
// the drawing converts.
struct DrawingOrder {
    QString imagePath;
    QString sizeText;
    QLocale locale;
    CardCollection cards;
    DrawingReader reader = DrawingReader::Automatic;
    TracingRule rule;
};

// What the console and the command line ask of a drawing, without a window: converting it (on a
// thread of its own, with its progress and a cancel, or at once), the plan of its transmission
// and its times, and sending it (through TransmissionRequests, which plans it once, asks before a
// long one and sends that plan).
//
// One conversion runs at a time, on one thread of its own, so that a drawing's memory is taken
// once: a new one cancels the one running, whose result is never delivered, however late it
// comes. Nothing crosses between the threads but the conversion itself: the asking thread looks
// at it every watchIntervalMs while it runs (its progress, whether it is done), so that no event,
// signal or object of one thread is handled by the other.
class DrawingRequests : public QObject {
    Q_OBJECT
public:
    // cards: the catalogue of the orders and the plans; requests: where drawings are sent (none
    // for a command that only converts).
    explicit DrawingRequests(const cardListClass& cards, TransmissionRequests* requests = nullptr,
                             QObject* parent = nullptr);
    // Cancels the conversion that runs and waits for its thread.
    ~DrawingRequests() override;
    DrawingRequests(const DrawingRequests&) = delete;
    DrawingRequests& operator=(const DrawingRequests&) = delete;

    DrawingOrder order(const QString& imagePath, const QString& sizeText, const QLocale& locale,
                       DrawingReader reader = DrawingReader::Automatic,
                       const TracingRule& rule = {}) const;

    // Converts on the calling thread (see processImage).
    static Result<ImageConversion> convert(const DrawingOrder& order);

    using Converted = std::function<void(Result<ImageConversion>)>;
    // Converts on the conversion thread; the display shows that it runs and how far it has come.
    // Once it is done, the display is told it has ended, then converted is called on this thread
    // with the conversion (a failed one with its message). A conversion that runs meanwhile is
    // cancelled: its converted is never called.
    void start(DrawingOrder order, ConversionDisplay& display, Converted converted);
    // Cancels the conversion that runs: its display is told at once that it has ended, and its
    // converted is never called. The thread stops at its next step.
    void cancel();
    bool isConverting() const { return current_ != nullptr; }

    // The transmission of a converted drawing, planned as it goes out: its times and bytes, and
    // its cards in order (the opening and closing ones included); or why it cannot go out.
    Result<TransmissionEstimate> estimate(const ImageConversion& drawing) const;
    Result<QList<CardRef>> sequence(const ImageConversion& drawing) const;
    // Sends a converted drawing as TransmissionRequests::sendDrawing does; false without
    // requests.
    bool send(const ImageConversion& drawing, const PortChoice& port, TransmissionDisplay& display,
              TransmissionDone done = {});

    // "Converting the drawing: reading the file…"
    static QString progressText(ConversionControl::Step step);

    // How often the asking thread looks whether the conversion is done, and how often it tells
    // the display the progress, in milliseconds.
    static constexpr int watchIntervalMs = 20;
    static constexpr int progressIntervalMs = 100;

signals:
    // A conversion began (true) or ended (false), as its display was told.
    void convertingChanged(bool converting);

private:
    struct Job;
    class ConversionThread;
    // Every watchIntervalMs while a conversion runs.
    void watch();
    void finish();
    void showProgress();
    // Takes the conversion that runs off its display.
    void endDisplay();

    const cardListClass& cards_;
    TransmissionRequests* requests_;
    std::shared_ptr<Job> current_;
    QTimer watch_;
    int watched_ = 0; // looks since the display was last told the progress
    std::unique_ptr<ConversionThread> thread_;
};
