#pragma once

#include "transmission_display.h"
#include "transmission_progress.h"

#include <QHash>
#include <QWidget>

#include <optional>

class Com;
struct ConsoleState;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class UserPrompts;

// "Calibration": a test run for each of the twenty movement cards, and the targets and results
// the user measured, stored so that the drawing conversion can use the robot's real steps.
class Calibration : public QWidget, private TransmissionDisplay {
    Q_OBJECT
public:
    // mainControls (the main window's controls, which must not hold this window) are disabled
    // together with this window's boxes and buttons while a test runs; the test can then be
    // stopped here.
    Calibration(ConsoleState& state, Com& com, UserPrompts& prompts, QWidget* mainControls,
                QWidget* parent = nullptr);

    // Runs the test of one row's card with the target typed in its box.
    void runTest(const QString& card);
    // "Sauver": the forty boxes into the settings file, then one rebuild of the catalogue.
    void save();
    // Where the window's own refusals and errors are said from now on.
    void setPrompts(UserPrompts& prompts) { prompts_ = &prompts; }

signals:
    // A test is about to be sent: what the link says about it from now on is this window's.
    void aboutToSend();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* buildFrames();
    QLayout* buildProgressDisplay();
    void buildNotice();
    // The notice under "Sauver": the settings file's problem while there is one (in red), else
    // the confirmation of the last save, or nothing.
    void showNotice();
    // Fills the boxes from the catalogue, then rebuilds the catalogue.
    void load();
    // Fills the boxes from the catalogue; keepTyped leaves those typed into since.
    void fillBoxes(bool keepTyped);
    // What another program saved: the catalogue is rebuilt from the file and the boxes show
    // its values, but for those the user has typed into and not saved.
    void showSavedElsewhere();
    void rebuildCatalogue();

    // What a test run shows.
    void setWindowsEnabled(bool enabled) override;
    void setProgressVisible(bool visible) override;
    void setProgressValue(double value) override;
    void setProgressText(const QString& text) override;
    void setTimeLeft(qint64 ms) override;

    ConsoleState& state_;
    Com& com_;
    UserPrompts* prompts_;
    QWidget* mainControls_;
    QHash<QString, QLineEdit*> targets_;
    QHash<QString, QLineEdit*> results_;
    QHash<QLineEdit*, QString> filled_; // what each box was filled with, or saved
    QList<QWidget*> inputs_;            // the three frames
    QPushButton* save_;
    TransmissionProgress progress_;
    QLabel* notice_;
    QPalette noticePalette_;
    QString saved_; // the confirmation of the last save, until the boxes are filled again
};
