#pragma once

#include <QString>

// Questions and notices to the user. The console shows them as modal message boxes, the command
// line as prompts on standard error, and tests answer them.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // A modal notice with an "OK" button only, under the application's title; returns when the
    // user has acknowledged it.
    virtual void message(const QString& text) = 0;
    // A failure the user must know about.
    virtual void error(const QString& text) = 0;
    // A yes-or-no question; true for yes. Without a way to ask, the answer is yes.
    virtual bool confirm(const QString& text) {
        (void)text;
        return true;
    }
};

inline const QString applicationTitle = QStringLiteral("Ruvo Manager");
