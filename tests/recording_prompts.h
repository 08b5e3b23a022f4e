#pragma once

#include "prompts.h"

#include <QStringList>

// Answers every notice and question at once and keeps what was shown.
class RecordingPrompts : public UserPrompts {
public:
    void message(const QString& text, const QObject* context = nullptr,
                 Acknowledged acknowledged = {}) override {
        (void)context;
        messages.append(text);
        if (acknowledged)
            acknowledged();
    }
    void error(const QString& text) override { errors.append(text); }
    void confirm(const QString& text, const QObject* context, Answered answered) override {
        (void)context;
        questions.append(text);
        if (answered)
            answered(answer);
    }

    void askToSave(const QString& text, const QObject* context, UnsavedAnswered answered) override {
        (void)context;
        questions.append(text);
        if (answered)
            answered(unsavedAnswer);
    }

    QStringList messages;
    QStringList errors;
    QStringList questions;
    bool answer = true;                       // to every question
    Unsaved unsavedAnswer = Unsaved::Discard; // to every question about unsaved changes
};
