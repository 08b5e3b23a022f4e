#pragma once

#include "card_sender.h"
#include "prompts.h"
#include "scanning_prompts.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Scrolling_Mod;

// Where the console's notices go: to whoever caused them, in the window that person looks at.
// Each transmission belongs to the one who asked for it: the pupil's cards (the scanning window)
// show their notices and errors in the scanning window's band, a calibration test at the
// calibration window, every other transmission at the main window. The same holds for what is
// said once it has ended (its error, its stop) and for a request refused before it started.
// Notices that belong to no transmission are the teacher's, at the main window.
class ConsoleNotices : public UserPrompts {
public:
    enum class Origin { Teacher, Calibration, Pupil };

    // teacher: the prompts over the main window.
    explicit ConsoleNotices(UserPrompts& teacher);
    // The link whose transmissions are followed.
    void follow(CardSender& sender);

    void setScanningWindow(Scrolling_Mod* window) { pupil_.setScanningWindow(window); }
    // The calibration window's prompts, used while it is shown.
    void setCalibration(QWidget* window, UserPrompts* prompts);

    // The transmission asked for next, or the refusal of that request, belongs to origin.
    void nextIs(Origin origin) { next_ = origin; }
    // Whose notices come now.
    Origin current() const;

    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override;
    void error(const QString& text) override;
    void confirm(const QString& text, const QObject* context, Answered answered) override;

private:
    UserPrompts& target();

    UserPrompts& teacher_;
    ScanningPrompts pupil_;
    QPointer<QWidget> calibrationWindow_;
    UserPrompts* calibration_ = nullptr;
    CardSender* sender_ = nullptr;
    QObject context_;
    std::optional<Origin> next_;
    // The transmission running, or the one that ended last while what it says is said.
    std::optional<Origin> transmission_;
    int generation_ = 0;
};

// The link as the scanning window sends through it: each card it sends is the pupil's.
class PupilSender : public CardSender {
    Q_OBJECT
public:
    PupilSender(CardSender& link, ConsoleNotices& notices);
    bool sendCard(const CardRef& card, TransmissionDone done = {}) override;

private:
    CardSender& link_;
    ConsoleNotices& notices_;
};
