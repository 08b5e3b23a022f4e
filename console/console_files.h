#pragma once

#include <QString>

class FileDialogs;
class Launcher;
class QWidget;
class UserPrompts;
struct ConsoleState;

// The four paths of the main window that a chooser fills and the settings file remembers.
enum class ChosenPath { ImageEditor, Image, ProgramEditor, Program };

// The files the main window chooses, edits and opens, without its fields: the choosers'
// dialogs and what they store, the external editors and the manual.
class ConsoleFiles {
public:
    ConsoleFiles(ConsoleState& state, FileDialogs& dialogs, Launcher& launcher,
                 UserPrompts& prompts);

    // Offers the path's dialog (its own filter and "Tous (*.*)", in the program's folder) and
    // stores the chosen path in the settings file. Returns the path, or an empty text when the
    // user cancels.
    QString choose(ChosenPath which, QWidget* owner);

    // Starts the editor of file (ChosenPath::Image or ChosenPath::Program) with the file as its
    // one argument, and reports a failure. Nothing while either path is empty.
    void edit(ChosenPath file, const QString& editorPath, const QString& filePath);

    // Opens the robot's manual of the current folder, else the one shipped with the program,
    // else the teacher's guide shipped with the program, and reports a failure.
    void openManual();

private:
    ConsoleState& state_;
    FileDialogs& dialogs_;
    Launcher& launcher_;
    UserPrompts& prompts_;
};
