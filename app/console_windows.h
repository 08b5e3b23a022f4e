#pragma once

#include "com.h"
#include "console_notices.h"
#include "drawing_requests.h"
#include "main_window.h"
#include "main_window_link.h"
#include "transmission_requests.h"

#include <functional>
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

// Makes the prompts shown over a window.
using PromptsFactory = std::function<std::unique_ptr<UserPrompts>(QWidget* owner)>;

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
    // The prompts over another window of the console than the main window (its message boxes
    // belong to it); prompts serves them all when none is given.
    PromptsFactory promptsOver = {};
};

// The console's windows as the program puts them together, on one state and one link: the main
// window, the calibration window it owns, and the scanning window.
//
// The scanning window is a window of its own, kept above the main window but not its child nor
// its dialog, so that it stays usable while a transmission disables the main window or a dialog
// of the main window is open; its switch keys reach it from every window (see Scrolling_Mod).
// Notices go to whoever caused them (see ConsoleNotices), each window's message boxes belong to
// it. While cards go out, Escape stops them from every window of the console, as "Arrêter
// l'envoi" does, but in a file dialog or an open list, which Escape closes, and in the scanning
// window unless the teacher set it so ("Échap arrête l'envoi").
class ConsoleWindows {
public:
    ConsoleWindows(ConsoleState& state, ConsoleServices services);
    ~ConsoleWindows();
    ConsoleWindows(const ConsoleWindows&) = delete;
    ConsoleWindows& operator=(const ConsoleWindows&) = delete;

    // The prompts every window of the console uses.
    ConsoleNotices& prompts() { return prompts_; }
    Com& com() { return com_; }
    Ruvo_Manager& mainWindow() { return window_; }
    Scrolling_Mod& scanning() { return *scanning_; }
    const Scrolling_Mod& scanning() const { return *scanning_; }

    Calibration& calibration() { return *calibration_; }

private:
    ConsoleState& state_;
    ConsoleNotices prompts_;
    std::unique_ptr<UserPrompts> calibrationPrompts_;
    std::unique_ptr<UserPrompts> previewPrompts_;
    Com com_;
    PupilSender pupilSender_;
    TransmissionRequests requests_;
    DrawingRequests drawings_;
    Ruvo_Manager window_;
    MainWindowLink link_;
    Calibration* calibration_ = nullptr; // owned by the main window
    std::unique_ptr<Scrolling_Mod> scanning_;
    std::unique_ptr<QObject> escape_;
};
