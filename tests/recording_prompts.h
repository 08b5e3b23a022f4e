#pragma once

#include "prompts.h"

#include <QStringList>

// Answers every message at once and keeps what was shown.
class RecordingPrompts : public UserPrompts {
public:
    void message(const QString& text) override { messages.append(text); }
    void error(const QString& text) override { errors.append(text); }

    QStringList messages;
    QStringList errors;
};
