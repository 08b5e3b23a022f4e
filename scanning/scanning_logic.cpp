/*
 * Drives the scanning display: a single-shot precise timer steps through categories and cards, and
 * a repeating timer counts down a pending confirmation against an injectable monotonic clock. A
 * switch press enters through switchDown, which drops held, repeated and bouncing presses and
 * either queues the press while a card is going out or passes it to handleClick. handleClick
 * answers a pending confirmation, enters a category, or selects a card; selecting either sends the
 * card or starts a confirmation that a press or the countdown closes. The position, whether it is
 * on display, the element shown before the last step and the confirm, hold and queued-click flags
 * are shared by these paths, and most paths that change the display reschedule the next step
 * unless a confirmation or transmission holds it. load_scrollConfiguration sets the options,
 * interval and lists, and start() arms the timers.
 */
#include "scanning_logic.h"

#include "card_list.h"
#include "card_sender.h"
#include "paths.h"
#include "settings_store.h"
#include "sound_player.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>

namespace {

// Option texts compared exactly against soundMod and confirmMod; offMode serves both, speechMode
// only the sound option, and confirmMode maps the last three onto Mode.
const QString offMode = QStringLiteral("Non");
const QString speechMode = QStringLiteral("Parole");
const QString acceptMode = QStringLiteral("Accepter");
const QString cancelMode = QStringLiteral("Annuler");
// Caption put up when a press answers a pending confirmation, in Accept mode and in Cancel mode
// alike.
const QString acceptedCaption = QStringLiteral("OK !");
// Shown when there is nothing to scan: no scanning card at all.
const QString nothingCaption = QStringLiteral("Aucune carte");

// An empty path is rejected before any disk lookup, so an unset picture or sound counts as
// missing; a directory does not count as a file.
bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Only differences between two readings mean anything; steady_clock does not go back when the wall
// clock is changed.
qint64 monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Sets a flag for the length of a scope.
class FlagScope {
public:
    // The flag is cleared on destruction, also when the scope is left by an exception, so
    // holding() and loading() cannot stay set after the guarded call.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

// The timers are configured here but not started; start() does that. transmissionEnded is reached
// in this file only through the sender's busyChanged going false.
ScanningLogic::ScanningLogic(const cardListClass& cardList, SettingsStore& settings,
                             CardSender& sender, SoundPlayer& player, QString programFolder,
                             QObject* parent)
    : QObject(parent), cardList_(cardList), settings_(settings), sender_(sender), player_(player),
      programFolder_(std::move(programFolder)), clock_(monotonicMs) {
    // The step is timed anew after each display change; a precise timer keeps it within a
    // millisecond or two of the scanning time, where a coarse one may drift by 5 %.
    scrollTimer_.setObjectName(QStringLiteral("Scroll_Timer"));
    // Single shot: every step is scheduled explicitly by scheduleStep, so a skipped step (hold or
    // confirmation) simply leaves no timer running.
    scrollTimer_.setSingleShot(true);
    scrollTimer_.setTimerType(Qt::PreciseTimer);
    confirmTimer_.setObjectName(QStringLiteral("confirm_timer"));
    // Repeats; tickConfirm measures the time that actually passed on the clock, so the tick period
    // only sets how often the countdown is refreshed.
    confirmTimer_.setInterval(confirmTickMs);
    confirmTimer_.setTimerType(Qt::PreciseTimer);
    connect(&scrollTimer_, &QTimer::timeout, this, &ScanningLogic::tickScroll);
    connect(&confirmTimer_, &QTimer::timeout, this, &ScanningLogic::tickConfirm);
    connect(&sender_, &CardSender::busyChanged, this, [this](bool busy) {
        if (!busy)
            transmissionEnded();
    });
}

void ScanningLogic::load_scrollConfiguration() {
    // loading() reports true for the whole load, including while configurationLoaded's receivers
    // run.
    FlagScope loading(loading_);
    const ScrollConfiguration config = readScrollConfiguration(settings_.load());
    // Emitted before options_ is replaced: receivers see the file's values while this object still
    // holds the previous ones.
    emit configurationLoaded(config);
    options_ = config.options;
    // Has an effect only when the text is valid and differs from the current interval.
    setScrollTime(options_.scrollingTime);
    currentCategory_ = categoriesUsed() ? 2 : 1;
    currentCardIndex_ = 1;
    buildCategoryList();
    currentShown_ = false;
    firstOfCategory_ = false;
    before_.reset();
    // A pending confirmation keeps its question on display, and a transmission holds the
    // display; the next scanning step then shows the first element.
    if (!confirm_ && !holding()) {
        // step increments before showing, so the first element is the one after the start: with
        // categories, position 3 (or 2 when the list has exactly two entries); without, card 2 of
        // position 1 (card 1 when it is the only one).
        step(false);
        scheduleStep();
    }
}

void ScanningLogic::buildCategoryList() {
    // With categories the scan starts on category names; without, on the cards of position 1.
    categoryScroll_ = categoriesUsed();
    scroll_CardCategoryList = groupScanningCards(cardList_.listByName(), programFolder_);
    currentCategory_ = categoriesUsed() ? 2 : 1;
}

std::int16_t ScanningLogic::getCategoryNumber(const QString& catName) const {
    return ::getCategoryNumber(scroll_CardCategoryList, catName);
}

void ScanningLogic::setScrollTime(const QString& text) {
    // Invalid text, or the interval already in use, leaves the timer alone, so retyping the same
    // value does not restart what is shown. Example: "250" sets 250 ms, "abc" is ignored, "0"
    // cancels stepping.
    const Result<int> interval = checkScrollingTime(text);
    if (!interval || *interval == interval_)
        return;
    interval_ = *interval;
    // What is on display gets the new time in full.
    if (interval_ == 0)
        cancelStep();
    else if (!confirm_ && !holding())
        scheduleStep();
}

void ScanningLogic::setPaused(bool paused) {
    // Pausing does not stop the timer: tickScroll still fires, step returns early through
    // honourPause and the schedule goes on; unpausing reschedules from now so the shown element
    // gets a whole interval.
    paused_ = paused;
    if (!paused_ && nextStepDue_)
        scheduleStep();
}

void ScanningLogic::start() {
    running_ = true;
    // Reset so the first tick after starting does not take the stopped time off a countdown.
    lastConfirmTick_ = clock_();
    confirmTimer_.start();
    if (!confirm_ && !holding())
        scheduleStep();
}

void ScanningLogic::stop() {
    running_ = false;
    cancelStep();
    confirmTimer_.stop();
    clickQueued_ = false;
    // With lastPress_ and down_ cleared, the first press after a restart is neither debounced nor
    // taken for a held switch.
    lastPress_.reset();
    down_ = false;
    before_.reset();
    if (confirm_) {
        // The question goes; the card it asked about is shown again, and nothing goes out.
        const QString text = confirmCard_ ? confirmCard_->text : caption_;
        confirm_ = false;
        countdown_ = 0;
        countdownTotal_ = 0;
        confirmCard_.reset();
        emit countdownChanged();
        setCaption(text, false);
    }
}

void ScanningLogic::scheduleStep(double intervals) {
    if (interval_ <= 0) {
        cancelStep();
        return;
    }
    // The delay is interval_ times intervals, rounded: an interval of 1000 and a first-element
    // delay of 1.5 give 1500 ms.
    const int delay = static_cast<int>(std::lround(interval_ * intervals));
    // Recorded even while stopped, so nextStepDue() and setPaused see a pending step; the timer
    // itself runs only after start().
    nextStepDue_ = clock_() + delay;
    if (running_)
        scrollTimer_.start(delay);
}

void ScanningLogic::cancelStep() {
    nextStepDue_.reset();
    scrollTimer_.stop();
}

void ScanningLogic::refreshCardPicture() {
    step(true);
}

void ScanningLogic::step(bool honourPause) {
    if (honourPause && paused_)
        return;
    // The display before the step is captured first so a late press can act on it; it is kept as
    // before_ only if it had been on display.
    const Shown shown{currentCategory_, currentCardIndex_, categoryScroll_,
                      caption_,         picture_,          pictureName_};
    const bool wasShown = currentShown_;
    // In category mode position 1 is never shown: the cycle runs from 2 to the list size and wraps
    // to 2, so fewer than two entries leave nothing. With three entries and position 2 the steps
    // show 3, 2, 3.
    if (categoriesUsed() && categoryScroll_) {
        if (scroll_CardCategoryList.size() < 2) {
            showNothing();
            return;
        }
        if (++currentCategory_ > scroll_CardCategoryList.size())
            currentCategory_ = 2;
        const QString& name = scroll_CardCategoryList[currentCategory_ - 1].name;
        // A picture named after the category is preferred; otherwise the shared background with
        // the name painted on it, or an empty picture with the name when neither file exists.
        const QString own = mediaPath(QStringLiteral("image"),
                                      QStringLiteral("categorie ") + name + QStringLiteral(".bmp"));
        const QString background =
            mediaPath(QStringLiteral("image"), QStringLiteral("categorie-fond.bmp"));
        if (isFile(own))
            show(name, own);
        else
            show(name, isFile(background) ? background : QString(), name);
    } else {
        const CategoryClass* current = category(currentCategory_);
        if (!current || current->list.isEmpty()) {
            showNothing();
            return;
        }
        // Cards of the current position cycle from 1 to the list size and wrap back to 1.
        if (++currentCardIndex_ > current->list.size())
            currentCardIndex_ = 1;
        const CardRef& card = current->list[currentCardIndex_ - 1];
        show(card->text, isFile(card->picture) ? card->picture : QString());
    }
    // The grace time is measured from here; showNothing returns before this line, so an empty step
    // neither moves it nor keeps a previous element.
    lastStepAt_ = clock_();
    if (wasShown)
        before_ = shown;
    else
        before_.reset();
}

// Each element shown goes through here; marking it on display is what lets a click act on it.
void ScanningLogic::show(const QString& caption, const QString& picture,
                         const QString& pictureName) {
    caption_ = caption;
    picture_ = picture;
    pictureName_ = pictureName;
    currentShown_ = true;
    emit displayChanged(false);
}

// With nothing on display a click does nothing. The signal is skipped when the display already
// shows nothing, so repeated empty steps cause no repaint.
void ScanningLogic::showNothing() {
    currentShown_ = false;
    before_.reset();
    if (caption_ == nothingCaption && picture_.isEmpty() && pictureName_.isEmpty())
        return;
    caption_ = nothingCaption;
    picture_.clear();
    pictureName_.clear();
    emit displayChanged(false);
}

// Only the caption changes; the picture and position stay, which is how the question and the
// accepted caption replace a card's text over its picture.
void ScanningLogic::setCaption(const QString& caption, bool repaintNow) {
    caption_ = caption;
    emit displayChanged(repaintNow);
}

void ScanningLogic::tickScroll() {
    if (holding() || confirm_) {
        // The step is timed anew when the transmission or the confirmation ends.
        cancelStep();
        return;
    }
    // Read before the step; the flag is cleared only once that first card has really been shown,
    // so a paused tick or an empty category keeps the longer delay for the next real step.
    const bool firstComing = firstOfCategory_ && !paused_;
    refreshCardPicture();
    if (firstComing && currentShown_) {
        firstOfCategory_ = false;
        // An invalid first-element delay counts as 1; a delay of 2 with an interval of 800 keeps
        // the first card up 1600 ms.
        scheduleStep(checkFirstElementDelay(options_.firstElementDelay).value_or(1));
    } else {
        scheduleStep();
    }
}

void ScanningLogic::tickConfirm() {
    // The time that went by since the last count, however late the timer came; none while a
    // transmission holds the display.
    const qint64 now = clock_();
    const qint64 elapsed = std::max<qint64>(now - lastConfirmTick_, 0);
    lastConfirmTick_ = now;
    // A countdown of 0 or less belongs to a confirmation that waits for a press and never times
    // out.
    if (holding() || countdown_ <= 0)
        return;
    // Example: a countdown of 1000 and a tick 12 ms after the last leaves 988; it stops at 0
    // rather than going negative.
    countdown_ = static_cast<std::int16_t>(std::max<qint64>(countdown_ - elapsed, 0));
    if (!confirm_)
        return;
    emit countdownChanged();
    if (countdown_ > 0)
        return;
    // Time is up: "Annuler" sends, "Accepter" (or any other mode) lets the card go.
    closeConfirmation(confirmMode() == Mode::Cancel);
    // A press queued during a transmission that has ended is handled now that the question is
    // gone.
    handleQueuedClick();
}

void ScanningLogic::closeConfirmation(bool sendIt) {
    const CardRef card = confirmCard_;
    // Repainted at once so the card's text is visible before the send.
    setCaption(card->text, true);
    if (sendIt)
        send(card);
    endConfirmation();
}

void ScanningLogic::endConfirmation() {
    // confirmCard_ stays set; in this file only stop() clears it. The next step is timed from now,
    // so the caption gets a whole interval.
    confirm_ = false;
    countdown_ = 0;
    countdownTotal_ = 0;
    emit countdownChanged();
    if (!holding())
        scheduleStep();
}

void ScanningLogic::click() {
    // Goes through the same release, debounce and hold rules as a real press, since switchDown is
    // called without repeat.
    switchDown();
    switchUp();
}

void ScanningLogic::switchUp() {
    down_ = false;
}

void ScanningLogic::switchDown(bool repeat) {
    const qint64 now = clock_();
    // False when the previous switchDown had no switchUp after it, so a held switch counts once.
    const bool released = !down_;
    down_ = true;
    // Every press seen, taken or not, starts the debounce time anew: a shaking hand or a
    // bouncing contact gives one press, and so does a held key whose repeats come through.
    const bool bouncing = lastPress_ && now - *lastPress_ < debounceMs();
    lastPress_ = now;
    if (repeat || !released || bouncing)
        return;
    if (holding()) {
        // One click is kept for after the transmission; more add nothing.
        if (!clickQueued_) {
            clickQueued_ = true;
            queuedAt_ = now;
        }
        return;
    }
    handleClick(now);
    // Presses arriving while send() runs are queued because sending_ holds; they are handled here
    // once handleClick returns and nothing holds.
    handleQueuedClick();
}

void ScanningLogic::handleQueuedClick() {
    // A loop because a handled press may itself send, during which another press can be queued.
    while (clickQueued_ && !holding()) {
        clickQueued_ = false;
        // The original press time is kept, so the grace check refers to when the user pressed, not
        // to when the transmission ended.
        handleClick(queuedAt_);
    }
}

void ScanningLogic::transmissionEnded() {
    // The countdown goes on from here: the transmission's time does not count.
    lastConfirmTick_ = clock_();
    handleQueuedClick();
    if (!confirm_ && !holding())
        scheduleStep();
}

void ScanningLogic::actOnElementBefore(qint64 pressedAt) {
    const int grace = graceMs();
    // Only a press within graceMs of the last step goes back: with a grace of 300, a press 120 ms
    // after the step restores the previous element, one at 300 ms acts on the new one; a grace of
    // 0 turns this off.
    if (!before_ || grace <= 0 || pressedAt - lastStepAt_ >= grace)
        return;
    const Shown shown = *before_;
    currentCategory_ = shown.category;
    currentCardIndex_ = shown.cardIndex;
    categoryScroll_ = shown.categoryScroll;
    // show() marks the restored element as on display, so the rest of handleClick acts on it.
    show(shown.caption, shown.picture, shown.pictureName);
}

void ScanningLogic::handleClick(qint64 pressedAt) {
    // The beep plays in every sound mode except off.
    if (options_.soundMod != offMode)
        playSound(mediaPath(QStringLiteral("son"), QStringLiteral("bip.wav")));

    if (confirm_) {
        switch (confirmMode()) {
        // Accept mode sends on a press; Cancel mode withdraws the card on a press, and only the
        // timeout in tickConfirm sends it.
        case Mode::Accept:
            setCaption(acceptedCaption, true);
            send(confirmCard_);
            endConfirmation();
            return;
        case Mode::Cancel:
            setCaption(acceptedCaption, true);
            endConfirmation();
            return;
        case Mode::None:
        case Mode::Other:
            // The mode changed while the question was shown: the click ends it, nothing sent.
            closeConfirmation(false);
            return;
        }
    }

    actOnElementBefore(pressedAt);
    // Cleared after use so a second press cannot step back again.
    before_.reset();
    if (!currentShown_)
        return;

    // Without categories a press selects the shown card directly and never triggers the automatic
    // return.
    if (!categoriesUsed()) {
        if (const CardRef card = currentCard())
            selectCard(card, false);
        return;
    }

    if (categoryScroll_) {
        const CategoryClass* entered = category(currentCategory_);
        if (!entered)
            return;
        if (options_.soundMod == speechMode) {
            const QString own =
                mediaPath(QStringLiteral("son"),
                          QStringLiteral("categorie ") + entered->name + QStringLiteral(".wav"));
            playSound(isFile(own) ? own
                                  : mediaPath(QStringLiteral("son"),
                                              QStringLiteral("entre dans categorie.wav")));
        }
        // The card cycle of this category begins; currentCardIndex keeps its value. The
        // category stays on display a whole scanning time, its first card then the
        // first-element delay.
        categoryScroll_ = false;
        currentShown_ = false;
        firstOfCategory_ = true;
        scheduleStep();
        return;
    }

    const CardRef card = currentCard();
    if (!card)
        return;
    // The card named returnCardName goes back to the category list instead of being sent; its
    // sound plays whatever the sound mode, without a file check.
    if (card->name == returnCardName) {
        returnToCategories();
        playSound(card->sound);
        return;
    }
    selectCard(card, true);
}

void ScanningLogic::selectCard(const CardRef& card, bool mayReturn) {
    // Speech mode plays the card's own sound only when that file exists.
    if (options_.soundMod == speechMode)
        playIfExists(card->sound);
    // Any confirmation text other than off, including an unknown one, asks before sending.
    if (confirmMode() != Mode::None) {
        startConfirmation(card);
        return;
    }
    send(card);
    // Automatic return applies only in category mode and only to a card sent without confirmation;
    // a confirmed card leaves the scan in its category.
    if (mayReturn && options_.autoReturn)
        returnToCategories();
    // What is on display gets a whole scanning time from the end of the send.
    if (!holding())
        scheduleStep();
}

void ScanningLogic::startConfirmation(const CardRef& card) {
    // The question is the confirmation mode text followed by a question mark.
    setCaption(options_.confirmMod + QStringLiteral(" ?"), false);
    countdown_ = confirmTimeFrom(options_.confirmTime);
    // Zero for a non-positive confirmation time, the case where the question waits for a press.
    countdownTotal_ = std::max<std::int16_t>(countdown_, 0);
    lastConfirmTick_ = clock_();
    confirm_ = true;
    confirmCard_ = card;
    // The question holds the display until the confirmation ends.
    cancelStep();
    emit countdownChanged();
}

void ScanningLogic::returnToCategories() {
    // The next step increments before showing, so the scan resumes on position 3, or wraps to 2
    // when the list has only two entries.
    currentCategory_ = 2;
    categoryScroll_ = true;
    currentShown_ = false;
    firstOfCategory_ = false;
    scheduleStep();
}

void ScanningLogic::send(CardRef card) {
    // Makes holding() true for the whole sendCard call, even before the sender reports busy, so
    // presses during the call are queued.
    FlagScope sending(sending_);
    sender_.sendCard(card);
}

bool ScanningLogic::holding() const {
    return sending_ || sender_.isBusy();
}

int ScanningLogic::debounceMs() const {
    // Invalid debounce text falls back to defaultDebounceMs rather than turning the debounce off.
    return checkDebounceTime(options_.debounceTime).value_or(defaultDebounceMs);
}

int ScanningLogic::graceMs() const {
    // Checked against the current interval: a grace not shorter than the scanning time is rejected
    // and becomes 0, as 1000 ms with an interval of 800 would.
    return checkGraceTime(options_.graceTime, QString::number(interval_)).value_or(0);
}

ScanningLogic::Mode ScanningLogic::confirmMode() const {
    // Exact comparison, so a mode in another case or with spaces is Other.
    if (options_.confirmMod == offMode)
        return Mode::None;
    if (options_.confirmMod == acceptMode)
        return Mode::Accept;
    if (options_.confirmMod == cancelMode)
        return Mode::Cancel;
    return Mode::Other;
}

void ScanningLogic::playSound(const QString& path) {
    // Without audio output every sound is dropped, and soundDeviceMissing is raised only the first
    // time in this object's life.
    if (!player_.hasOutput()) {
        if (!soundNoticeGiven_) {
            soundNoticeGiven_ = true;
            emit soundDeviceMissing();
        }
        return;
    }
    player_.play(path);
}

void ScanningLogic::playIfExists(const QString& path) {
    if (isFile(path))
        playSound(path);
}

const CategoryClass* ScanningLogic::category(int position) const {
    // Positions are 1-based; out of range gives null.
    if (position < 1 || position > scroll_CardCategoryList.size())
        return nullptr;
    return &scroll_CardCategoryList[position - 1];
}

CardRef ScanningLogic::currentCard() const {
    const CategoryClass* current = category(currentCategory_);
    // Null when either position is out of range, so callers check before use.
    if (!current || currentCardIndex_ < 1 || currentCardIndex_ > current->list.size())
        return nullptr;
    return current->list[currentCardIndex_ - 1];
}

QString ScanningLogic::mediaPath(const QString& kind, const QString& fileName) const {
    return mediaFile(programFolder_, kind, fileName);
}
