/*
 * Looks cards up by name in the catalogue, reporting failures, and runs the program's step buttons
 * and file saving and loading. The step methods find the card to send and hand it to CardSender.
 * They move the selection only in a callback that runs once the card has gone out. Those callbacks
 * pass through bound, which drops them once the editor's context_ object is gone. save and load
 * report every failure through the prompts and change nothing when they fail.
 */
#include "program_editor.h"

#include "atomic_file.h"
#include "card_list.h"
#include "card_sender.h"
#include "program_file.h"
#include "prompts.h"
#include "settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

// The texts of this file, translated in the context "ProgramEditor".
struct Tr {
    // Gives Tr a static tr() whose texts are translated in the context "ProgramEditor".
    Q_DECLARE_TR_FUNCTIONS(ProgramEditor)
};

} // namespace

CardRef findCard(const cardListClass& catalogue, UserPrompts& prompts, const QString& name,
                 const QString& context) {
    // An unusable catalogue reports its own error instead of an unknown-card message.
    if (!catalogue.isValid()) {
        prompts.error(catalogue.error());
        return nullptr;
    }
    CardRef card = catalogue.listByName().find(name);
    if (!card)
        prompts.error(context.isEmpty() ? unknownCardMessage(name)
                                        : context + u' ' + unknownCardMessage(name));
    return card;
}

ProgramEditor::ProgramEditor(const cardListClass& catalogue, CardSender& sender,
                             UserPrompts& prompts, SettingsStore& settings)
    : catalogue_(catalogue), sender_(sender), prompts_(prompts), settings_(settings) {}

CardRef ProgramEditor::findCard(const QString& name, const QString& context) const {
    // The leading :: calls the free function rather than this member.
    return ::findCard(catalogue_, prompts_, name, context);
}

TransmissionDone ProgramEditor::bound(std::function<void(const TransmissionOutcome&)> done) {
    // The QPointer watches the editor's own context_ member and becomes null when the editor is
    // destroyed, so a late outcome is dropped.
    return [alive = QPointer<QObject>(&context_),
            done = std::move(done)](const TransmissionOutcome& outcome) {
        if (alive)
            done(outcome);
    };
}

void ProgramEditor::stepForward(std::function<void()> moved) {
    const int i = program_.selected();
    if (i < 0)
        return;
    const CardRef card =
        findCard(program_.entries()[i], Tr::tr("Entry %1 of the program:").arg(i + 1));
    if (!card)
        return;
    // The selection moves on once the card has gone out.
    sender_.sendCard(card,
                     bound([this, moved = std::move(moved)](const TransmissionOutcome& outcome) {
                         // An unsent card leaves the selection where it was.
                         if (!outcome.sent())
                             return;
                         program_.advanceAfterForwardStep();
                         if (moved)
                             moved();
                     }));
}

void ProgramEditor::stepBackward(std::function<void()> moved) {
    const int i = program_.selected();
    // Covers both no selection (-1) and the first entry (0), which has no entry before it.
    if (i <= 0)
        return;
    const QString entry = program_.entries()[i - 1];
    // With index 3 selected, the entry at index 2 is sent and is called "Entry 3", its 1-based
    // number.
    const CardRef card = findCard(entry, Tr::tr("Entry %1 of the program:").arg(i));
    if (!card)
        return;
    // i is captured by value, so the entry the user stepped back from is used even if the
    // selection moves before the card goes out.
    const auto stepBack = [this, i, moved = std::move(moved)] {
        program_.select(i - 1);
        if (moved)
            moved();
    };
    // A card without a reverse card moves the selection at once, with nothing sent.
    if (card->revert.isEmpty())
        return stepBack();
    const CardRef reverse =
        findCard(card->revert,
                 Tr::tr("The reverse card of entry %1 (\"%2\") cannot be sent:").arg(i).arg(entry));
    // A missing reverse card has already been reported; the selection stays.
    if (reverse) {
        sender_.sendCard(reverse, bound([stepBack](const TransmissionOutcome& outcome) {
                             if (outcome.sent())
                                 stepBack();
                         }));
    }
}

bool ProgramEditor::pathGiven(const QString& path) const {
    // A path of only spaces counts as no path.
    if (!path.trimmed().isEmpty())
        return true;
    prompts_.error(Tr::tr("No program file is given: choose one with \"Select Program\"."));
    return false;
}

void ProgramEditor::save(const QString& path) {
    if (!pathGiven(path))
        return;
    // The settings file holds the card catalogue: a program saved over it would lose them all.
    if (isSameFile(path, settings_.path())) {
        prompts_.error(Tr::tr("Cannot save the program to \"%1\": it is the settings "
                              "file, which holds the cards; choose another file.")
                           .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // A failed write reports the error text of the Result and returns before the path is
    // remembered.
    if (const Result<void> written = writeProgramFile(path, program_.entries()); !written) {
        prompts_.error(Tr::tr("Cannot save the program to \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), written.error()));
        return;
    }
    // Stored under the "path" section's "programPath" key only after a successful write.
    settings_.write(QStringLiteral("path"), QStringLiteral("programPath"), path);
}

void ProgramEditor::load(const QString& path) {
    if (!pathGiven(path))
        return;
    const Result<QStringList> read = readProgramFile(path);
    if (!read) {
        prompts_.error(Tr::tr("Cannot open the program \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), read.error()));
        return;
    }
    // Reached only after a successful read, so a failed load leaves the program untouched.
    program_.setEntries(*read);
}
