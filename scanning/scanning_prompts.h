#pragma once

#include "prompts.h"

#include <QPointer>

class Scrolling_Mod;

// The console's notices while the scanning window is open go to that window, where no box takes
// the pupil's switch away: an error shows there at once, a notice that waits for the user waits
// for the "OK" of the teacher there. While the scanning window is closed (or when it is closed
// during such a wait) they go to the prompts behind.
class ScanningPrompts : public UserPrompts {
public:
    explicit ScanningPrompts(UserPrompts& otherwise) : otherwise_(otherwise) {}
    void setScanningWindow(Scrolling_Mod* window);

    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override;
    void error(const QString& text) override;
    // Questions are the teacher's: they go to the prompts behind.
    void confirm(const QString& text, const QObject* context, Answered answered) override {
        otherwise_.confirm(text, context, std::move(answered));
    }
    void askToSave(const QString& text, const QObject* context, UnsavedAnswered answered) override {
        otherwise_.askToSave(text, context, std::move(answered));
    }

private:
    bool scanningOpen() const;

    UserPrompts& otherwise_;
    QPointer<Scrolling_Mod> window_;
};
