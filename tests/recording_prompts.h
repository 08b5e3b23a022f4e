#pragma once

#include "prompts.h"

#include <QStringList>

// Answers every message at once and keeps what was shown.
class RecordingPrompts : public UserPrompts {
public:
    void message(const QString& text) override { messages.append(text); }
    void error(const QString& text) override { errors.append(text); }
    bool confirm(const QString& text) override {
        questions.append(text);
        return answer;
    }

    QStringList messages;
    QStringList errors;
    QStringList questions;
    bool answer = true; // to every question
};
