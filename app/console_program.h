#pragma once

#include "console_state.h"
#include "console_windows.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "message_box_prompts.h"
#include "multimedia_sound_player.h"
#include "settings_location.h"
#include "virtual_port.h"
#include "virtual_robot_window.h"
#include "waiter.h"

// The console as the program starts it: the located settings file and the shipped files, the
// platform's file dialogs, programs, serial ports and sounds, the virtual robot's port, message
// boxes over the main window, and the console's windows on one state and one link.
class ConsoleProgram {
public:
    // prompts: where the console's notices go instead of the message boxes (tests answer them).
    ConsoleProgram(const SettingsLocation& settings, const QString& shippedFolder,
                   UserPrompts* prompts = nullptr);
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

    // Shows the main window with the line that names the settings file. A settings file that
    // cannot be read is said in that line; a catalogue that cannot be built from a file that
    // was read is reported once the window is up.
    void start();

    ConsoleState& state() { return state_; }
    ConsoleWindows& windows() { return windows_; }

private:
    // The scanning window's frame while it is open for the pupil: the boxes keep clear of it.
    QRect scanningArea() const;
    // Message boxes over a window of the console.
    PromptsFactory boxesOver();

    SettingsLocation location_;
    MessageBoxPrompts boxes_;
    ConsoleState state_;
    QtFileDialogs dialogs_;
    QtLauncher launcher_;
    TimerWaiter waiter_;
    // The port "virtuel" reaches a robot on the screen instead of a serial device.
    VirtualRobotPort virtualRobot_;
    MultimediaSoundPlayer sounds_;
    // A window of its own, hidden until a transmission opens the port "virtuel". It is not the
    // main window's child, so that it stays usable while a transmission disables the main
    // window and what it owns.
    VirtualRobotWindow robotWindow_;
    ConsoleWindows windows_;
};
