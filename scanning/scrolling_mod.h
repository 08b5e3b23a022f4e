#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

class CardSender;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class ScanningLogic;
class Scrolling_Mod_Configuration;
class SettingsStore;
class SoundPlayer;
class cardListClass;

// The picture of the scanning window, which is also its switch: a press of any mouse button, or
// of a switch key, is a click. It shows its picture at its own size from the top-left corner,
// or, in the full-screen view, scaled to its area with its proportions kept.
class ScanningPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Which keys act as the switch.
    void setSwitchKeyTest(std::function<bool(const QKeyEvent*)> test) {
        isSwitchKey_ = std::move(test);
    }
    void setScaled(bool scaled);

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool(const QKeyEvent*)> isSwitchKey_;
    bool scaled_ = false;
};

// The scanning window "Mode défilement": one card or category after another, on a large picture
// with its caption; one click on the picture, or a switch key while the window has the focus,
// selects what is shown. The switch keys are Space, Enter and the key learned in the
// configuration window. It creates its configuration window, hidden.
//
// It is a window of its own, meant to stay usable while the rest of the console is disabled for
// a transmission, and it shows no box: notices for the teacher appear in a band over the bottom
// of the picture, where they leave the switch to the pupil.
class Scrolling_Mod : public QWidget {
    Q_OBJECT
public:
    Scrolling_Mod(cardListClass& cardList, SettingsStore& settings, CardSender& sender,
                  const QString& programFolder, SoundPlayer& player, QWidget* parent = nullptr);
    ~Scrolling_Mod() override;

    // Reads the scanning configuration into the configuration window and starts the scanning
    // again from its first element. Runs each time the window is shown.
    void load_scrollConfiguration();

    ScanningLogic& logic() { return *logic_; }
    Scrolling_Mod_Configuration& configuration() { return *configuration_; }

    // A notice for the teacher. It stays until its "OK" button is clicked or another notice
    // replaces it.
    void showNotice(const QString& text);
    // The same for a notice that waits for the user: answered is called once "OK" has been
    // clicked (true) or the window has been closed first (false). With a context, the notice
    // belongs to it: destroyed, the context takes it away unanswered. A notice that waits
    // replaces one that waited before, which is answered false.
    void askNotice(const QString& text, const QObject* context,
                   std::function<void(bool acknowledged)> answered);
    // The notice on display, empty when there is none.
    QString notice() const;

    // The full-screen view for the pupil: the picture scaled to the screen, the caption large,
    // nothing else. Escape, or another window of the console taking the focus, leaves it.
    void setPupilView(bool on);
    bool pupilView() const { return pupilView_; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void buildNoticeBand();
    void buildButtons();
    void connectControls();
    bool isSwitchKey(const QKeyEvent* event) const;
    void updateDisplay(bool repaintNow);
    void updateCountdown();
    void placeNotice();
    void hideNotice();
    void answerNotice(bool acknowledged);

    std::unique_ptr<ScanningLogic> logic_;
    QGroupBox* frame_ = nullptr;
    QBoxLayout* frameLayout_ = nullptr;
    ScanningPicture* cardPicture_ = nullptr;
    QLabel* cardText_ = nullptr;
    QProgressBar* countdown_ = nullptr;
    QWidget* noticeBand_ = nullptr;
    QLabel* noticeText_ = nullptr;
    QPushButton* noticeButton_ = nullptr;
    std::function<void(bool acknowledged)> noticeAnswer_;
    QMetaObject::Connection noticeOwner_;
    QCheckBox* pause_ = nullptr;
    QPushButton* fullScreenButton_ = nullptr;
    QPushButton* configurationButton_ = nullptr;
    Scrolling_Mod_Configuration* configuration_ = nullptr;
    QString shownPicture_;
    QString shownPictureName_;
    bool pupilView_ = false;
    QPoint normalPosition_; // where the window stood before the full-screen view
};
