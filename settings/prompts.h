#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Questions and notices to the user. The console shows them as message boxes, the command line
// as prompts on standard error, and tests answer them.
//
// None of them blocks: each returns at once, and an answer comes back through its callback from
// the event loop (a test's prompts may answer before the call returns). A question or a notice
// given a context belongs to it: once the context is destroyed it is taken away unanswered, and
// its callback is never called.
class UserPrompts {
public:
    using Acknowledged = std::function<void()>;
    using Answered = std::function<void(bool yes)>;
    // What to do with changes that have not been saved, before they would be lost.
    enum class Unsaved { Save, Discard, Cancel };
    using UnsavedAnswered = std::function<void(Unsaved answer)>;

    virtual ~UserPrompts() = default;
    // A notice with an "OK" button only, under the application's title; acknowledged, when
    // given, is called once the user has answered it.
    virtual void message(const QString& text, const QObject* context = nullptr,
                         Acknowledged acknowledged = {}) = 0;
    // A failure the user must know about.
    virtual void error(const QString& text) = 0;
    // A yes-or-no question; answered with true for yes. Without a way to ask, the answer is yes.
    virtual void confirm(const QString& text, const QObject* context, Answered answered) {
        (void)text;
        (void)context;
        if (answered)
            answered(true);
    }
    // Asks whether to save changes before they are lost, with the answers "Save", "Discard"
    // and "Cancel". Without a way to ask, the answer is Cancel: nothing is lost.
    virtual void askToSave(const QString& text, const QObject* context, UnsavedAnswered answered) {
        (void)text;
        (void)context;
        if (answered)
            answered(Unsaved::Cancel);
    }
};

inline const QString applicationTitle = QStringLiteral("Ruvo Manager");
