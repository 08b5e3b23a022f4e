#pragma once

#include "prompts.h"

#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// Questions and notices as message boxes under the application's title, modal to their owner
// window only: the other windows (the virtual robot, the scanning window) stay usable, and no
// event loop runs inside the call.
//
// A box belongs to its owner: modal to it alone, above it, and the owner in front again once it
// is closed. Where a window must stay in sight (the pupil's scanning window), a box opens beside
// it when the screen has room, so that it never waits behind that window.
class MessageBoxPrompts : public UserPrompts {
public:
    explicit MessageBoxPrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The part of the screen the boxes keep clear of (an empty rectangle: none).
    void setKeptClear(std::function<QRect()> area) { keptClear_ = std::move(area); }
    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override;
    void error(const QString& text) override;
    void confirm(const QString& text, const QObject* context, Answered answered) override;

private:
    void openBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                 QMessageBox::StandardButton defaultButton, const QObject* context,
                 std::function<void(QMessageBox::StandardButton)> finished) const;

    QPointer<QWidget> owner_;
    std::function<QRect()> keptClear_;
};
