#pragma once

#include "transmission_display.h"

class Com;
struct ConsoleState;
class Ruvo_Manager;
class UserPrompts;

// The main window as the display of the robot link: the window is disabled while a card or a
// program goes out, its progress bar and label show a program's progress, and the program
// list's selection follows the card being sent.
class MainWindowLink : public TransmissionDisplay {
public:
    // Makes the window the display of the link's single cards, and its Com_Number and
    // Combo_Com_Setting fields their port: every card goes where the fields say at that moment.
    // A transmission that the user stops is said through prompts, with the count of cards that
    // went out.
    MainWindowLink(Ruvo_Manager& window, ConsoleState& state, Com& com, UserPrompts& prompts);

    // "Envoy. vers Ruvo": the window's card program, on the port of its Com_Number and
    // Combo_Com_Setting fields.
    bool sendProgram();
    // "Envoyer vers Ruvo": the drawing converted afresh on a list of its own (the preview keeps
    // showing the last "Generer commandes"), sent with the window's progress display.
    bool sendImage();

    // "Tester": the card SONNE on the port of the window's Com_Number and Combo_Com_Setting
    // fields.
    bool testPort();
    // "Arrêter l'envoi": ends the running transmission after the card in flight.
    void stop();

    void setWindowsEnabled(bool enabled) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(double value) override;
    void setProgressText(const QString& text) override;
    void setTimeLeft(qint64 ms) override;
    void selectProgramEntry(int index) override;

    // A drawing whose transmission takes longer than this asks first: the minutes of
    // confirmDrawingMinutes in section [com] of the settings file, 10 without a number there.
    qint64 confirmationThresholdMs() const;
    static constexpr double defaultConfirmMinutes = 10;

private:
    Ruvo_Manager& window_;
    ConsoleState& state_;
    Com& com_;
    UserPrompts& prompts_;
};
