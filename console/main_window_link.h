#pragma once

#include "transmission_display.h"
#include "transmission_plans.h"

#include <functional>
#include <variant>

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
    void sendProgram();
    // "Envoyer vers Ruvo": the drawing converted afresh on a list of its own (the preview keeps
    // showing the last "Generer commandes"), sent with the window's progress display.
    void sendImage();
    // Both ask first when sending takes longer than confirmationThresholdMs.

    // "Tester": the card SONNE on the port of the window's Com_Number and Combo_Com_Setting
    // fields.
    void testPort();
    // "Arrêter l'envoi": ends the running transmission after the card in flight.
    void stop();

    void setWindowsEnabled(bool enabled) override;
    void setProgressVisible(bool visible) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(double value) override;
    void setProgressText(const QString& text) override;
    void setTimeLeft(qint64 ms) override;
    void selectProgramEntry(int index) override;

    // A drawing or a program whose transmission takes longer than this asks first: the minutes of
    // confirmDrawingMinutes in section [com] of the settings file, 10 without a number there.
    qint64 confirmationThresholdMs() const;
    static constexpr double defaultConfirmMinutes = 10;

private:
    // Calls send at once, or once the user has said yes when the plan takes long to send.
    void sendOnceConfirmed(const std::variant<TransmissionPlan, QString>& plan,
                           const QString& question, std::function<void()> send);

    Ruvo_Manager& window_;
    ConsoleState& state_;
    Com& com_;
    UserPrompts& prompts_;
};
