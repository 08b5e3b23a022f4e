#pragma once

#include "com.h"
#include "main_window.h"
#include "main_window_link.h"

#include <memory>

class Calibration;
class FileDialogs;
class Launcher;
class Scrolling_Mod;
class SoundPlayer;
class UserPrompts;
class Waiter;
struct ConsoleState;

// What the console's windows take from outside: how they ask the user, choose files, start
// programs, wait, reach the serial line and play sounds.
struct ConsoleServices {
    UserPrompts& prompts;
    FileDialogs& dialogs;
    Launcher& launcher;
    Waiter& waiter;
    SerialLineFactory lines;
    SoundPlayer& sounds;
};

// The console's windows as the program puts them together, on one state and one link: the main
// window, the calibration window it owns, and the scanning window, which is a window of its own
// so that it stays usable while a transmission disables the main window.
class ConsoleWindows {
public:
    ConsoleWindows(ConsoleState& state, ConsoleServices services);
    ~ConsoleWindows();
    ConsoleWindows(const ConsoleWindows&) = delete;
    ConsoleWindows& operator=(const ConsoleWindows&) = delete;

    Com& com() { return com_; }
    Ruvo_Manager& mainWindow() { return window_; }
    Scrolling_Mod& scanning() { return *scanning_; }

private:
    ConsoleState& state_;
    Com com_;
    Ruvo_Manager window_;
    MainWindowLink link_;
    Calibration* calibration_ = nullptr; // owned by the main window
    std::unique_ptr<Scrolling_Mod> scanning_;
};
