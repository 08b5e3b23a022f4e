#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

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

// The picture of the scanning window, which is also its switch: any mouse button pressed on it
// is the switch going down, and the last one released the switch going up. It shows its picture
// at its own size from the top-left corner, or, in the full-screen view, scaled to its area with
// its proportions kept.
class ScanningPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setScaled(bool scaled);

signals:
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool scaled_ = false;
};

// The scanning window "Mode défilement": one card or category after another, on a large picture
// with its caption; one click on the picture, or a switch key, selects what is shown. The switch
// keys are Space, Enter and the key learned in the configuration window.
//
// While the window is open and not minimized, the switch keys act on it whichever window of the
// program has the keyboard focus: the configuration window, a dialog or a message box of the
// teacher's never takes the pupil's press. Two exceptions: a control that asks for every key
// (the "takesEveryKey" property, as "Apprendre une touche" while it waits), and a text field the
// teacher is typing into (a key other than a switch key typed into a text field of another
// window less than typingMs ago), which takes a blank or Enter as typed. It creates its
// configuration window, hidden. Minimized, it pauses the scanning and drops a pending
// confirmation, as when it is closed.
//
// It is a window of its own, meant to stay usable while the rest of the console is disabled for
// a transmission, and it shows no box: notices for the teacher appear in a band over the bottom
// of the picture, where they leave the switch to the pupil.
class Scrolling_Mod : public QWidget {
    Q_OBJECT
public:
    // How long after a key typed into a text field the teacher still counts as typing there.
    static constexpr int typingMs = 3000;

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

    // Open for the pupil: shown and not minimized.
    bool isOpen() const;
    // Whether the key is one of the switch keys (modifiers aside from Shift and the keypad).
    bool isSwitchKey(const QKeyEvent* event) const;

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame();
    void buildNoticeBand();
    void buildButtons();
    void connectControls();
    // Whether the key goes to the widget it was meant for instead of the switch.
    bool keepsKey(const QWidget* receiver) const;
    void switchKeyEvent(const QKeyEvent* event);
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
    bool paused_ = false;           // minimized: the scanning waits
    QRect normalGeometry_;          // where the window stood before the full-screen view
    quint64 keyReleasedAt_ = 0;     // the time stamp of the switch key's last release
    std::optional<qint64> typedAt_; // when the teacher last typed into a text field
};
