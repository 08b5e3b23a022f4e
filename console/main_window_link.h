#pragma once

#include "main_window.h"
#include "transmission_display.h"

class Com;
struct ConsoleState;
class TransmissionRequests;

// The main window as the display of the robot link: the window is disabled while a card or a
// program goes out, its progress bar and label show a transmission's progress, and the program
// list's selection follows the card being sent. What is sent, and when, is asked of
// TransmissionRequests.
class MainWindowLink : public TransmissionDisplay {
public:
    // Makes the window the display of the link's single cards, and its Com_Number and
    // Combo_Com_Setting fields their port: every card goes where the fields say at that moment.
    MainWindowLink(Ruvo_Manager& window, ConsoleState& state, Com& com);

    // The window's transmission buttons as requests shown on this display: "Envoy. vers Ruvo"
    // (the window's program), "Envoyer vers Ruvo" (the drawing converted afresh on a list of its
    // own, so that the preview keeps showing the last "Generer commandes", and sent by the
    // window's DrawingRequests), "Tester" and "Arrêter l'envoi", each on the port of the window's
    // fields.
    void setButtonActions(Ruvo_Manager::Actions& actions, TransmissionRequests& requests);

    void setWindowsEnabled(bool enabled) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(double value) override;
    void setProgressText(const QString& text) override;
    void setTimeLeft(qint64 ms) override;
    void selectProgramEntry(int index) override;

private:
    Ruvo_Manager& window_;
    ConsoleState& state_;
    Com& com_;
};
