#pragma once

#include "category.h"
#include "scroll_configuration.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class CardSender;
class SettingsStore;
class SoundPlayer;
class cardListClass;

// The scanning mode without its window: the scanning lists, the stepping through categories and
// cards, the click of the switch, the confirmation and the sounds. The window maps its controls
// onto it; tests drive it tick by tick.
//
// While a card is being sent (by this mode or by any other part of the console) the display
// holds: neither timer advances, and a click made meanwhile is kept and handled once the
// transmission is over.
//
// The switch is made for a pupil who may press it late, hold it, or press it twice or shakily: a
// press counts only once the switch has been released since the press before it, so a held
// switch is one press however long it is held; a press closer to the last press seen (taken or
// not) than the debounce time is ignored, so a hand that shakes or a contact that bounces gives
// one press; a press within the grace time after a step
// acts on the element shown before it; after a press, a send or a confirmation, what is on
// display stays a whole scanning time (the first card of a category entered, the first-element
// delay times that) before the next step. Steps are timed from the moment each display changed.
class ScanningLogic : public QObject {
    Q_OBJECT
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    // The period of the confirmation timer, in milliseconds: each tick takes as much off the
    // time left of a pending confirmation.
    static constexpr int confirmTickMs = 10;

    ScanningLogic(const cardListClass& cardList, SettingsStore& settings, CardSender& sender,
                  SoundPlayer& player, QString programFolder, QObject* parent = nullptr);

    // The clock that times presses and steps; by default the system's monotonic clock.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    qint64 now() const { return clock_(); }

    // Reads the scanning keys (configurationLoaded hands them to the configuration window),
    // sets the scanning timer, rebuilds the scanning lists from the catalogue and shows the
    // first element: the one after the start. A pending confirmation is kept, and so is its
    // question on the display.
    void load_scrollConfiguration();

    // One scanning step: advances to the next category or card and shows it. Nothing new is
    // shown while paused.
    void refreshCardPicture();
    void tickScroll();  // the scanning timer: a step, then the next one a scanning time later
    void tickConfirm(); // the confirmation timer, every confirmTickMs: counts down on the clock

    // The switch: it went down (a switch key or a mouse button pressed) or up again. A key's own
    // repeat while it is held (repeat) is never a press of its own.
    void switchDown(bool repeat = false);
    void switchUp();
    bool switchIsDown() const { return down_; }
    // A whole press: down, then up.
    void click();

    // The live option values, as the configuration window's controls hold them.
    void setOptions(const ScanningOptions& options) { options_ = options; }
    const ScanningOptions& options() const { return options_; }
    // Applies a scanning time text to the scanning timer (see checkScrollingTime).
    void setScrollTime(const QString& text);
    // Pausing holds the display; going on gives what is shown a whole scanning time.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // The timers run between start() and stop(); the window starts them when it is shown and
    // stops them when it is closed. Stopping drops a pending confirmation and a kept press:
    // nothing goes out later that was not confirmed while the window was open.
    void start();
    void stop();
    int scrollInterval() const { return interval_; }
    bool isScrollTimerActive() const { return scrollTimer_.isActive(); }
    bool isConfirmTimerActive() const { return confirmTimer_.isActive(); }
    // When the next step is due on the clock; nothing while no step is coming (no scanning
    // time, a confirmation pending, a transmission running).
    std::optional<qint64> nextStepDue() const { return nextStepDue_; }

    // What the window shows: the caption and the picture file (empty: a cleared picture area).
    // For a category without a picture of its own, pictureName is the name to paint onto the
    // picture (then the background of category pictures, when there is one).
    const QString& caption() const { return caption_; }
    const QString& picture() const { return picture_; }
    const QString& pictureName() const { return pictureName_; }

    const CategoryList& categories() const { return scroll_CardCategoryList; }
    std::int16_t getCategoryNumber(const QString& catName) const;
    int currentCategory() const { return currentCategory_; }
    int currentCardIndex() const { return currentCardIndex_; }
    bool categoryScroll() const { return categoryScroll_; }
    bool loading() const { return loading_; }
    bool confirm() const { return confirm_; }
    const CardRef& confirmCard() const { return confirmCard_; }
    int countdown() const { return countdown_; }
    // The length of the running confirmation, 0 when it never counts down.
    int countdownTotal() const { return countdownTotal_; }

signals:
    // Raised while loading, with the values read from the settings file.
    void configurationLoaded(const ScrollConfiguration& config);
    // The display changed; repaintNow asks for the caption to be painted before a card is sent.
    void displayChanged(bool repaintNow);
    // A confirmation started, counted down or ended.
    void countdownChanged();
    // A sound was to be played but the machine has no audio output; raised once.
    void soundDeviceMissing();

private:
    enum class Mode { None, Accept, Cancel, Other };

    // What is on display and what a press acts on.
    struct Shown {
        int category = 1;
        int cardIndex = 1;
        bool categoryScroll = false;
        QString caption;
        QString picture;
        QString pictureName;
    };

    void buildCategoryList();
    void step(bool honourPause);
    void showNothing();
    void show(const QString& caption, const QString& picture, const QString& pictureName = {});
    void setCaption(const QString& caption, bool repaintNow);
    void handleClick(qint64 pressedAt);
    void selectCard(const CardRef& card, bool mayReturn);
    void startConfirmation(const CardRef& card);
    void closeConfirmation(bool send);
    void endConfirmation();
    void returnToCategories();
    // The card is held here: a close during the send may drop the pending card.
    void send(CardRef card);
    void handleQueuedClick();
    void transmissionEnded();
    void playSound(const QString& path);
    void playIfExists(const QString& path);
    // Whether a card is going out (from here or elsewhere in the console): the display holds.
    bool holding() const;
    // Schedules the next step the given number of scanning times from now; none without a
    // scanning time.
    void scheduleStep(double intervals = 1);
    void cancelStep();
    void actOnElementBefore(qint64 pressedAt);
    int debounceMs() const;
    int graceMs() const;
    Mode confirmMode() const;
    bool categoriesUsed() const { return options_.useCategory; }
    const CategoryClass* category(int position) const;
    CardRef currentCard() const;
    QString mediaPath(const QString& kind, const QString& fileName) const;

    const cardListClass& cardList_;
    SettingsStore& settings_;
    CardSender& sender_;
    SoundPlayer& player_;
    QString programFolder_;

    ScanningOptions options_;
    bool paused_ = false;
    Clock clock_;
    QTimer scrollTimer_;
    QTimer confirmTimer_;
    bool running_ = false;
    int interval_ = 1000;
    std::optional<qint64> nextStepDue_;
    // The next step shows the first card of the category just entered.
    bool firstOfCategory_ = false;
    // The last step: when it came and what was on display before it.
    qint64 lastStepAt_ = 0;
    std::optional<Shown> before_;
    std::optional<qint64> lastPress_; // the last press seen, for the debounce time
    bool down_ = false;               // the switch is held
    qint64 lastConfirmTick_ = 0;      // when the countdown last counted

    CategoryList scroll_CardCategoryList;
    int currentCategory_ = 1;
    int currentCardIndex_ = 1;
    bool categoryScroll_ = false;
    bool loading_ = false;
    bool confirm_ = false;
    CardRef confirmCard_;
    std::int16_t countdown_ = 0;
    std::int16_t countdownTotal_ = 0;

    // Whether the current element is the one on display: a click acts on what the user sees,
    // never on an element the display has not reached yet.
    bool currentShown_ = false;
    bool sending_ = false;
    bool clickQueued_ = false;
    qint64 queuedAt_ = 0;
    bool soundNoticeGiven_ = false;

    QString caption_;
    QString picture_;
    QString pictureName_;
};
