#pragma once

#include "category.h"
#include "scroll_configuration.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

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
class ScanningLogic : public QObject {
    Q_OBJECT
public:
    ScanningLogic(const cardListClass& cardList, SettingsStore& settings, CardSender& sender,
                  SoundPlayer& player, QString programFolder, QObject* parent = nullptr);

    // Reads the scanning keys (configurationLoaded hands them to the configuration window),
    // sets the scanning timer, rebuilds the scanning lists from the catalogue and shows the
    // first element: the one after the start. A pending confirmation is kept, and so is its
    // question on the display.
    void load_scrollConfiguration();

    // One scanning step: advances to the next category or card and shows it. Nothing new is
    // shown while paused.
    void refreshCardPicture();
    void tickScroll();  // the scanning timer
    void tickConfirm(); // the confirmation timer, every 10 ms
    void click();       // the switch

    // The live option values, as the configuration window's controls hold them.
    void setOptions(const ScanningOptions& options) { options_ = options; }
    const ScanningOptions& options() const { return options_; }
    // Applies a scanning time text to the scanning timer (see scrollIntervalFrom).
    void setScrollTime(const QString& text);
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // The timers run between start() and stop(); the window starts them when it is shown.
    void start();
    void stop();
    int scrollInterval() const { return scrollTimer_.interval(); }
    bool isScrollTimerActive() const { return scrollTimer_.isActive(); }
    bool isConfirmTimerActive() const { return confirmTimer_.isActive(); }

    // What the window shows: the caption and the picture file (empty: a cleared picture area).
    const QString& caption() const { return caption_; }
    const QString& picture() const { return picture_; }

    const CategoryList& categories() const { return scroll_CardCategoryList; }
    std::int16_t getCategoryNumber(const QString& catName) const;
    int currentCategory() const { return currentCategory_; }
    int currentCardIndex() const { return currentCardIndex_; }
    bool categoryScroll() const { return categoryScroll_; }
    bool loading() const { return loading_; }
    bool confirm() const { return confirm_; }
    const CardRef& confirmCard() const { return confirmCard_; }
    int countdown() const { return countdown_; }

signals:
    // Raised while loading, with the values read from the settings file.
    void configurationLoaded(const ScrollConfiguration& config);
    // The display changed; repaintNow asks for the caption to be painted before a card is sent.
    void displayChanged(bool repaintNow);
    // A sound was to be played but the machine has no audio output; raised once.
    void soundDeviceMissing();

private:
    enum class Mode { None, Accept, Cancel, Other };

    void buildCategoryList();
    void step(bool honourPause);
    void showNothing();
    void show(const QString& caption, const QString& picture);
    void setCaption(const QString& caption, bool repaintNow);
    void handleClick();
    void selectCard(const CardRef& card, bool mayReturn);
    void startConfirmation(const CardRef& card);
    void closeConfirmation(bool send);
    void returnToCategories();
    void send(const CardRef& card);
    void handleQueuedClick();
    void playSound(const QString& path);
    void playIfExists(const QString& path);
    bool holding() const;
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
    QTimer scrollTimer_;
    QTimer confirmTimer_;
    bool running_ = false;

    CategoryList scroll_CardCategoryList;
    int currentCategory_ = 1;
    int currentCardIndex_ = 1;
    bool categoryScroll_ = false;
    bool loading_ = false;
    bool confirm_ = false;
    CardRef confirmCard_;
    std::int16_t countdown_ = 0;

    // Whether the current element is the one on display: a click acts on what the user sees,
    // never on an element the display has not reached yet.
    bool currentShown_ = false;
    bool sending_ = false;
    bool clickQueued_ = false;
    bool soundNoticeGiven_ = false;

    QString caption_;
    QString picture_;
};
