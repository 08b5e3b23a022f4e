#include "program_editor.h"

#include "atomic_file.h"
#include "card_list.h"
#include "card_sender.h"
#include "program_file.h"
#include "prompts.h"
#include "settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// The texts of this file, translated in the context "ProgramEditor".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(ProgramEditor)
};

} // namespace

CardRef findCard(const cardListClass& catalogue, UserPrompts& prompts, const QString& name,
                 const QString& context) {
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
                             UserPrompts& prompts, SettingsStore& settings, FileDialogs& dialogs,
                             QString programFolder)
    : catalogue_(catalogue), sender_(sender), prompts_(prompts), settings_(settings),
      dialogs_(dialogs), programFolder_(std::move(programFolder)), recent_(settings) {}

CardRef ProgramEditor::findCard(const QString& name, const QString& context) const {
    return ::findCard(catalogue_, prompts_, name, context);
}

TransmissionDone ProgramEditor::bound(std::function<void(const TransmissionOutcome&)> done) {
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
                         if (!outcome.sent())
                             return;
                         program_.advanceAfterForwardStep();
                         if (moved)
                             moved();
                     }));
}

void ProgramEditor::stepBackward(std::function<void()> moved) {
    const int i = program_.selected();
    if (i <= 0)
        return;
    const QString entry = program_.entries()[i - 1];
    const CardRef card = findCard(entry, Tr::tr("Entry %1 of the program:").arg(i));
    if (!card)
        return;
    const auto stepBack = [this, i, moved = std::move(moved)] {
        program_.select(i - 1);
        if (moved)
            moved();
    };
    if (card->revert.isEmpty())
        return stepBack();
    const CardRef reverse =
        findCard(card->revert,
                 Tr::tr("The reverse card of entry %1 (\"%2\") cannot be sent:").arg(i).arg(entry));
    if (reverse) {
        sender_.sendCard(reverse, bound([stepBack](const TransmissionOutcome& outcome) {
                             if (outcome.sent())
                                 stepBack();
                         }));
    }
}

bool ProgramEditor::pathGiven(const QString& path) const {
    if (!path.trimmed().isEmpty())
        return true;
    prompts_.error(Tr::tr("No program file is given: choose one with \"Select Program\"."));
    return false;
}

bool ProgramEditor::save(const QString& path) {
    return write(path, true);
}

bool ProgramEditor::write(const QString& path, bool remember) {
    if (!pathGiven(path))
        return false;
    // The settings file holds the card catalogue: a program saved over it would lose them all.
    if (isSameFile(path, settings_.path())) {
        prompts_.error(Tr::tr("Cannot save the program to \"%1\": it is the settings "
                              "file, which holds the cards; choose another file.")
                           .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (const Result<void> written = writeProgramFile(path, program_.entries()); !written) {
        prompts_.error(Tr::tr("Cannot save the program to \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), written.error()));
        return false;
    }
    if (remember)
        settings_.write(QStringLiteral("path"), QStringLiteral("programPath"), path);
    recent_.add(RecentFiles::Kind::Program, path);
    program_.markSaved();
    file_ = path;
    emit changed();
    emit saved(path);
    return true;
}

bool ProgramEditor::load(const QString& path) {
    if (!pathGiven(path))
        return false;
    const Result<QStringList> read = readProgramFile(path);
    if (!read) {
        prompts_.error(Tr::tr("Cannot open the program \"%1\": %2")
                           .arg(QDir::toNativeSeparators(path), read.error()));
        return false;
    }
    program_.setEntries(*read, Tr::tr("load \"%1\"").arg(QFileInfo(path).fileName()));
    program_.markSaved();
    file_ = path;
    recent_.add(RecentFiles::Kind::Program, path);
    emit changed();
    return true;
}

void ProgramEditor::chooseFileToSave(QWidget* owner,
                                     std::function<void(const QString& path)> chosen) {
    FileQuestion question;
    question.purpose = FileQuestion::Purpose::Save;
    question.title = Tr::tr("Save the program as");
    question.folder = recent_.folder(RecentFiles::Folder::Program, file_, programFolder_);
    question.filters = chooserFilters(QCoreApplication::translate("ConsoleFiles", "Ruvo program"),
                                      QStringLiteral("ruvop"));
    question.fileName = QFileInfo(file_).fileName();
    question.defaultSuffix = QStringLiteral("ruvop");
    dialogs_.chooseFile(
        owner, question, &context_,
        [this, owner, chosen = std::move(chosen)](const QString& answer) mutable {
            const QString path = answer.trimmed();
            if (path.isEmpty())
                return;
            if (!QFileInfo::exists(path) || isSameFile(path, file_))
                return chosen(path);
            prompts_.confirm(Tr::tr("The file \"%1\" exists already. Replace it with this program?")
                                 .arg(QDir::toNativeSeparators(path)),
                             &context_,
                             [this, owner, path, chosen = std::move(chosen)](bool yes) mutable {
                                 if (yes)
                                     chosen(path);
                                 else
                                     chooseFileToSave(owner, std::move(chosen));
                             });
        });
}

void ProgramEditor::saveAs(QWidget* owner, std::function<void(const QString& path)> saved) {
    chooseFileToSave(owner, [this, saved = std::move(saved)](const QString& path) {
        if (write(path, true) && saved)
            saved(path);
    });
}

void ProgramEditor::whenChangesKept(QWidget* owner, const QString& before,
                                    std::function<void()> proceed) {
    if (!program_.isModified())
        return proceed();
    const QString question =
        file_.isEmpty() ? Tr::tr("The program has not been saved. Save it before %1?").arg(before)
                        : Tr::tr("The program \"%1\" has changes that have not been saved. Save "
                                 "them before %2?")
                              .arg(QFileInfo(file_).fileName(), before);
    prompts_.askToSave(
        question, &context_,
        [this, owner, proceed = std::move(proceed)](UserPrompts::Unsaved answer) mutable {
            switch (answer) {
            case UserPrompts::Unsaved::Cancel:
                return;
            case UserPrompts::Unsaved::Discard:
                return proceed();
            case UserPrompts::Unsaved::Save:
                break;
            }
            // Saved where it came from; the path field is left as it is, since it may already
            // name the file about to be loaded.
            if (!file_.isEmpty()) {
                if (write(file_, false))
                    proceed();
                return;
            }
            chooseFileToSave(owner, [this, proceed = std::move(proceed)](const QString& path) {
                if (write(path, false))
                    proceed();
            });
        });
}
