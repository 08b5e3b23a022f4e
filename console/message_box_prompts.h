#pragma once

#include "prompts.h"

class QWidget;

// Questions and notices as modal message boxes under the application's title.
class MessageBoxPrompts : public UserPrompts {
public:
    explicit MessageBoxPrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }
    void message(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;

private:
    QWidget* owner_;
};
