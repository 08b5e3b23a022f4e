#pragma once

#include "card.h"
#include "card_program.h"
#include "card_sender.h"
#include "file_dialogs.h"
#include "recent_files.h"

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
// entries, their selection and their history, the step buttons, and the program's file. The
// window shows program() after every operation, and reports its own selection through
// program().setSelection().
//
// The program's file is the one it was last loaded from or saved to. Its changes since then
// are never lost without asking: whenChangesKept asks first.
class ProgramEditor : public QObject {
    Q_OBJECT
public:
    // dialogs: the "save as" dialog; programFolder: where it opens when no folder was used yet.
    ProgramEditor(const cardListClass& catalogue, CardSender& sender, UserPrompts& prompts,
                  SettingsStore& settings, FileDialogs& dialogs, QString programFolder = {});

    // Adding, removing and moving entries, the selection and the history.
    CardProgram& program() { return program_; }
    const CardProgram& program() const { return program_; }

    // The file the program was last loaded from or saved to; empty before either.
    const QString& file() const { return file_; }

    // "Envoyer pas +": sends the selected entry's card, and once it has gone out selects the
    // next entry (the last one stays selected) and calls moved. Nothing without a selection.
    void stepForward(std::function<void()> moved = {});
    // "Envoyer pas -": sends the reverse card of the entry before the selection, when that card
    // has one, and once it has gone out (at once without one) selects that entry and calls
    // moved; nothing when the card could not be sent. Nothing without a selection or on the
    // first entry.
    void stepBackward(std::function<void()> moved = {});

    // Writes the program to the file at path and remembers the path in the settings file and
    // among the recent programs. A missing path or a failed write is reported, remembers
    // nothing, and gives false.
    bool save(const QString& path);
    // Replaces the program by the file's entries, with nothing selected, as one step of the
    // history; the file goes first among the recent programs. A missing path or a file that
    // cannot be read is reported, leaves the program as it was, and gives false.
    bool load(const QString& path);

    // "Enregistrer sous…": offers a file to save the program to, in the folder last used for
    // programs; a file that exists is replaced only once the user has agreed (else the dialog
    // comes back). Once the program is saved, saved is called with the file; nothing happens
    // when the user cancels.
    void saveAs(QWidget* owner, std::function<void(const QString& path)> saved = {});

    // Runs proceed at once when the program has no unsaved changes. Otherwise asks first,
    // naming what is about to happen ("clearing the list"): Save writes the program to its file
    // (or, when it has none, to one the user chooses) and then proceeds once it is saved;
    // Discard proceeds; Cancel does nothing. proceed is never called once the editor is gone.
    void whenChangesKept(QWidget* owner, const QString& before, std::function<void()> proceed);

signals:
    // The program was saved to a file (by any of the ways above).
    void saved(const QString& path);
    // The program's file, its entries or its unsaved state changed through one of the editor's
    // own operations (a load, a save, an answer of the user).
    void changed();

private:
    CardRef findCard(const QString& name, const QString& context) const;
    bool pathGiven(const QString& path) const;
    // Writes the program to path; remember also stores the path in the settings file's
    // programPath.
    bool write(const QString& path, bool remember);
    // Offers the dialog again until the user has chosen a file that may be written, or cancelled.
    void chooseFileToSave(QWidget* owner, std::function<void(const QString& path)> chosen);
    // done, called only while the editor lives.
    TransmissionDone bound(std::function<void(const TransmissionOutcome&)> done);

    const cardListClass& catalogue_;
    CardSender& sender_;
    UserPrompts& prompts_;
    SettingsStore& settings_;
    FileDialogs& dialogs_;
    QString programFolder_;
    RecentFiles recent_;
    CardProgram program_;
    QString file_;
    // The callbacks of the step buttons, the dialogs and the questions are bound to it: an
    // editor destroyed before its card has gone out, or before the user answered, is not called
    // back.
    QObject context_;
};
