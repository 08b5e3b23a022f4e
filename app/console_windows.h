#pragma once

#include "com.h"
#include "drawing_requests.h"
#include "main_window.h"
#include "main_window_link.h"
#include "scanning_prompts.h"
#include "transmission_requests.h"

#include <memory>

class Calibration;
class FileDialogs;
class Launcher;
class PortList;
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
    // The serial ports offered beside Com:; the platform's own list when none is given.
    const PortList* ports = nullptr;
};

// The console's windows as the program puts them together, on one state and one link: the main
// window, the calibration window it owns, and the scanning window. The scanning window is a
// window of its own, kept above the main window but not its child, so that it stays usable while
// a transmission disables the main window; while it is open, the console's notices appear in it
// instead of boxes that would take the pupil's switch.
class ConsoleWindows {
public:
    ConsoleWindows(ConsoleState& state, ConsoleServices services);
    ~ConsoleWindows();
    ConsoleWindows(const ConsoleWindows&) = delete;
    ConsoleWindows& operator=(const ConsoleWindows&) = delete;

    // The prompts every window of the console uses.
    UserPrompts& prompts() { return prompts_; }
    Com& com() { return com_; }
    Ruvo_Manager& mainWindow() { return window_; }
    Scrolling_Mod& scanning() { return *scanning_; }

private:
    ConsoleState& state_;
    ScanningPrompts prompts_;
    Com com_;
    TransmissionRequests requests_;
    DrawingRequests drawings_;
    Ruvo_Manager window_;
    MainWindowLink link_;
    Calibration* calibration_ = nullptr; // owned by the main window
    std::unique_ptr<Scrolling_Mod> scanning_;
};
