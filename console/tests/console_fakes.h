#pragma once

#include "card_sender.h"
#include "file_dialogs.h"
#include "launcher.h"

#include <QPointer>
#include <QStringList>

#include <deque>
#include <vector>

// Takes every card at once, or refuses them all, and keeps the names of those it was given.
class RecordingSender : public CardSender {
public:
    bool sendCard(const CardRef& card, TransmissionDone done) override {
        sent.append(card->name);
        if (accept && done)
            done(TransmissionOutcome{});
        return accept;
    }
    QStringList sent;
    bool accept = true;
};

// Shows nothing: answers with the next of its answers (cancels when none is left) before the
// call returns, or, while holding, keeps the question for answer(); and keeps what it was asked.
class FakeDialogs : public FileDialogs {
public:
    struct Shown {
        QString title;
        QString folder;
        QStringList filters;
        FileQuestion question;
    };
    void chooseFile(QWidget*, const FileQuestion& question, const QObject* context,
                    Chosen chosen) override {
        shown.push_back({question.title, question.folder, question.filters, question});
        if (holding) {
            held.push_back(
                {QPointer<const QObject>(context), context != nullptr, std::move(chosen)});
            return;
        }
        QString answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (chosen)
            chosen(answer);
    }
    // Answers the oldest question held, unless its context is gone.
    void answer(const QString& path) {
        Held h = std::move(held.front());
        held.pop_front();
        if ((!h.bound || h.context) && h.chosen)
            h.chosen(path);
    }
    std::deque<QString> answers;
    std::vector<Shown> shown;
    bool holding = false;

private:
    struct Held {
        QPointer<const QObject> context;
        bool bound = false;
        Chosen chosen;
    };
    std::deque<Held> held;
};

class FakeLauncher : public Launcher {
public:
    QString startProgram(const QString& program, const QStringList& arguments) override {
        started.append(QStringList{program} + arguments);
        return failure;
    }
    QString openDocument(const QString& path) override {
        opened.append(path);
        return failure;
    }
    QList<QStringList> started;
    QStringList opened;
    QString failure;
};
