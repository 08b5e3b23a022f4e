#pragma once

#include <QLabel>
#include <QWidget>

#include <memory>

class CardSender;
class QCheckBox;
class QPushButton;
class ScanningLogic;
class Scrolling_Mod_Configuration;
class SettingsStore;
class SoundPlayer;
class UserPrompts;
class cardListClass;

// The picture of the scanning window, which is also its switch: a press of the mouse button, or
// of Space or Enter (the keys that switch interfaces send), is a click.
class ScanningPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The scanning window "Mode défilement": one card or category after another, on a large picture
// with its caption; one click on the picture, or Space or Enter while the window has the focus,
// selects what is shown. It creates its configuration window, hidden.
class Scrolling_Mod : public QWidget {
    Q_OBJECT
public:
    Scrolling_Mod(cardListClass& cardList, SettingsStore& settings, CardSender& sender,
                  const QString& programFolder, UserPrompts& prompts, SoundPlayer& player,
                  QWidget* parent = nullptr);
    ~Scrolling_Mod() override;

    // Reads the scanning configuration into the configuration window and starts the scanning
    // again from its first element. Runs each time the window is shown.
    void load_scrollConfiguration();

    ScanningLogic& logic() { return *logic_; }
    Scrolling_Mod_Configuration& configuration() { return *configuration_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateDisplay(bool repaintNow);

    UserPrompts& prompts_;
    std::unique_ptr<ScanningLogic> logic_;
    ScanningPicture* cardPicture_ = nullptr;
    QLabel* cardText_ = nullptr;
    QCheckBox* pause_ = nullptr;
    QPushButton* configurationButton_ = nullptr;
    Scrolling_Mod_Configuration* configuration_ = nullptr;
    QString shownPicture_;
};
