#pragma once

#include "file_dialogs.h"
#include "recent_files.h"

#include <QObject>
#include <QString>

class Launcher;
class QWidget;
class UserPrompts;
struct ConsoleState;

// The four paths of the main window that a chooser fills and the settings file remembers.
enum class ChosenPath { ImageEditor, Image, ProgramEditor, Program };

// How the console opens a file given on the command line or dropped on its window, by the
// file's extension (in any letter case): a card program (.ruvop) is loaded, a drawing (.svg)
// becomes the chosen image; other files are not opened.
enum class OpenedAs { Program, Drawing, Other };
OpenedAs openedAs(const QString& path);
// Why a file named so is not opened.
QString notOpenedReason(const QString& name);

// The files the main window chooses, edits and opens, without its fields: the choosers' dialogs
// and what they store, the recent drawings, the external editors and the manual.
class ConsoleFiles {
public:
    ConsoleFiles(ConsoleState& state, FileDialogs& dialogs, Launcher& launcher,
                 UserPrompts& prompts);

    // Offers the path's dialog (its own filter and "Tous (*.*)") in the folder last used for its
    // kind of file, else in the folder of current (the path the field holds), else in the
    // program's folder. A chosen path is stored in the settings file, its folder remembered, and
    // a drawing put first among the recent ones. chosen gets the path, or an empty text when
    // the user cancels; it is not called once this object is gone.
    void choose(ChosenPath which, QWidget* owner, const QString& current,
                FileDialogs::Chosen chosen);
    // Stores a path chosen for which, by its dialog or otherwise (a recent drawing, a file
    // dropped): in the settings file, with its folder remembered, a drawing first among the
    // recent ones.
    void remember(ChosenPath which, const QString& path);

    // Starts the editor of file (ChosenPath::Image or ChosenPath::Program) with the file as its
    // one argument, and reports a failure. Nothing while either path is empty.
    void edit(ChosenPath file, const QString& editorPath, const QString& filePath);

    // Opens the robot's manual of the current folder, else the one shipped with the program,
    // else the teacher's guide shipped with the program, and reports a failure.
    void openManual();

    RecentFiles& recent() { return recent_; }

private:
    ConsoleState& state_;
    FileDialogs& dialogs_;
    Launcher& launcher_;
    UserPrompts& prompts_;
    RecentFiles recent_;
    // The dialogs' answers come only while this object lives.
    QObject context_;
};
