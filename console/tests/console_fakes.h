#pragma once

#include "card_sender.h"
#include "file_dialogs.h"
#include "launcher.h"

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

// Shows nothing: answers with the next of its answers (cancels when none is left), and keeps
// what it was asked to show.
class FakeDialogs : public FileDialogs {
public:
    struct Shown {
        QString title;
        QString folder;
        QStringList filters;
    };
    QString chooseFile(QWidget*, const QString& title, const QString& folder,
                       const QStringList& filters) override {
        shown.push_back({title, folder, filters});
        if (answers.empty())
            return QString();
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<QString> answers;
    std::vector<Shown> shown;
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
