#pragma once

#include "card.h"
#include "card_program.h"
#include "card_sender.h"

#include <QObject>
#include <QString>

#include <functional>

class CardSender;
class SettingsStore;
class UserPrompts;
class cardListClass;

// Looks a card up in the catalogue by its name. A catalogue that cannot be used, or a name that
// is no card, is reported (after the context, when one is given) and gives no card.
CardRef findCard(const cardListClass& catalogue, UserPrompts& prompts, const QString& name,
                 const QString& context = {});

// The card program as the "Programmes" frame works on it, without the frame's widgets: the
// entries and their selection, the step buttons and the program file. The window shows
// program() after every operation, and reports its own selection through program().select().
class ProgramEditor {
public:
    ProgramEditor(const cardListClass& catalogue, CardSender& sender, UserPrompts& prompts,
                  SettingsStore& settings);

    // Adding, removing and moving entries, and the selection.
    CardProgram& program() { return program_; }
    const CardProgram& program() const { return program_; }

    // "Envoyer pas +": sends the selected entry's card, and once it has gone out selects the
    // next entry (the last one stays selected) and calls moved. Nothing without a selection.
    void stepForward(std::function<void()> moved = {});
    // "Envoyer pas -": sends the reverse card of the entry before the selection, when that card
    // has one, and once it has gone out (at once without one) selects that entry and calls
    // moved; nothing when the card could not be sent. Nothing without a selection or on the
    // first entry.
    void stepBackward(std::function<void()> moved = {});

    // Writes the program to the file at path and remembers the path in the settings file. A
    // missing path or a failed write is reported and remembers nothing.
    void save(const QString& path);
    // Replaces the program by the file's entries, with nothing selected. A missing path or a
    // file that cannot be read is reported and leaves the program as it was.
    void load(const QString& path);

private:
    CardRef findCard(const QString& name, const QString& context) const;
    bool pathGiven(const QString& path) const;
    // done, called only while the editor lives.
    TransmissionDone bound(std::function<void(const TransmissionOutcome&)> done);

    const cardListClass& catalogue_;
    CardSender& sender_;
    UserPrompts& prompts_;
    SettingsStore& settings_;
    CardProgram program_;
    // The step buttons' callbacks are bound to it: an editor destroyed before its card has gone
    // out is not called back.
    QObject context_;
};
