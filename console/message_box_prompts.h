#pragma once

#include "prompts.h"

#include <QPointer>
#include <QWidget>

// Questions and notices as message boxes under the application's title, modal to their owner
// window only: the other windows (the virtual robot, the scanning window) stay usable, and no
// event loop runs inside the call.
class MessageBoxPrompts : public UserPrompts {
public:
    explicit MessageBoxPrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override;
    void error(const QString& text) override;
    void confirm(const QString& text, const QObject* context, Answered answered) override;
    void askToSave(const QString& text, const QObject* context, UnsavedAnswered answered) override;

private:
    QPointer<QWidget> owner_;
};
