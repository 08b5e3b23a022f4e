#include "scanning_logic.h"

#include "card_list.h"
#include "card_sender.h"
#include "paths.h"
#include "settings_store.h"
#include "sound_player.h"

#include <QFileInfo>

namespace {

const QString offMode = QStringLiteral("Non");
const QString speechMode = QStringLiteral("Parole");
const QString acceptMode = QStringLiteral("Accepter");
const QString cancelMode = QStringLiteral("Annuler");
const QString acceptedCaption = QStringLiteral("OK !");
// Shown when there is nothing to scan: no scanning card at all.
const QString nothingCaption = QStringLiteral("Aucune carte");

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Sets a flag for the length of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace

ScanningLogic::ScanningLogic(const cardListClass& cardList, SettingsStore& settings,
                             CardSender& sender, SoundPlayer& player, QString programFolder,
                             QObject* parent)
    : QObject(parent), cardList_(cardList), settings_(settings), sender_(sender), player_(player),
      programFolder_(std::move(programFolder)) {
    scrollTimer_.setObjectName(QStringLiteral("Scroll_Timer"));
    scrollTimer_.setInterval(1000);
    confirmTimer_.setObjectName(QStringLiteral("confirm_timer"));
    confirmTimer_.setInterval(10);
    confirmTimer_.setTimerType(Qt::PreciseTimer);
    connect(&scrollTimer_, &QTimer::timeout, this, &ScanningLogic::tickScroll);
    connect(&confirmTimer_, &QTimer::timeout, this, &ScanningLogic::tickConfirm);
    // Queued: a click kept during someone else's transmission starts its own only once the
    // sender has wholly returned.
    connect(
        &sender_, &CardSender::busyChanged, this,
        [this](bool busy) {
            if (!busy)
                handleQueuedClick();
        },
        Qt::QueuedConnection);
}

void ScanningLogic::load_scrollConfiguration() {
    FlagScope loading(loading_);
    const ScrollConfiguration config = readScrollConfiguration(settings_.load());
    emit configurationLoaded(config);
    options_ = config.options;
    setScrollTime(options_.scrollingTime);
    currentCategory_ = categoriesUsed() ? 2 : 1;
    currentCardIndex_ = 1;
    buildCategoryList();
    currentShown_ = false;
    // A pending confirmation keeps its question on display, and a transmission holds the
    // display; the next scanning step then shows the first element.
    if (!confirm_ && !holding())
        step(false);
}

void ScanningLogic::buildCategoryList() {
    categoryScroll_ = categoriesUsed();
    scroll_CardCategoryList = groupScanningCards(cardList_.listByName(), programFolder_);
    currentCategory_ = categoriesUsed() ? 2 : 1;
}

std::int16_t ScanningLogic::getCategoryNumber(const QString& catName) const {
    return ::getCategoryNumber(scroll_CardCategoryList, catName);
}

void ScanningLogic::setScrollTime(const QString& text) {
    const auto interval = scrollIntervalFrom(text);
    if (!interval)
        return;
    if (*interval != scrollTimer_.interval())
        scrollTimer_.setInterval(*interval);
    if (*interval == 0)
        scrollTimer_.stop();
    else if (running_ && !scrollTimer_.isActive())
        scrollTimer_.start();
}

void ScanningLogic::start() {
    running_ = true;
    confirmTimer_.start();
    if (scrollTimer_.interval() > 0)
        scrollTimer_.start();
}

void ScanningLogic::stop() {
    running_ = false;
    scrollTimer_.stop();
    confirmTimer_.stop();
    clickQueued_ = false;
}

void ScanningLogic::refreshCardPicture() {
    step(true);
}

void ScanningLogic::step(bool honourPause) {
    if (categoriesUsed() && categoryScroll_) {
        if (scroll_CardCategoryList.isEmpty() || (honourPause && paused_))
            return;
        if (scroll_CardCategoryList.size() < 2) {
            showNothing();
            return;
        }
        if (++currentCategory_ > scroll_CardCategoryList.size())
            currentCategory_ = 2;
        const QString& name = scroll_CardCategoryList[currentCategory_ - 1].name;
        const QString own = mediaPath(QStringLiteral("image"),
                                      QStringLiteral("categorie ") + name + QStringLiteral(".bmp"));
        const QString generic = mediaPath(QStringLiteral("image"), QStringLiteral("categorie.bmp"));
        show(name, isFile(own) ? own : isFile(generic) ? generic : QString());
        return;
    }
    if (honourPause && paused_)
        return;
    const CategoryClass* current = category(currentCategory_);
    if (!current || current->list.isEmpty()) {
        showNothing();
        return;
    }
    if (++currentCardIndex_ > current->list.size())
        currentCardIndex_ = 1;
    const CardRef& card = current->list[currentCardIndex_ - 1];
    show(card->text, isFile(card->picture) ? card->picture : QString());
}

void ScanningLogic::show(const QString& caption, const QString& picture) {
    caption_ = caption;
    picture_ = picture;
    currentShown_ = true;
    emit displayChanged(false);
}

void ScanningLogic::showNothing() {
    currentShown_ = false;
    if (caption_ == nothingCaption && picture_.isEmpty())
        return;
    caption_ = nothingCaption;
    picture_.clear();
    emit displayChanged(false);
}

void ScanningLogic::setCaption(const QString& caption, bool repaintNow) {
    caption_ = caption;
    emit displayChanged(repaintNow);
}

void ScanningLogic::tickScroll() {
    if (holding() || confirm_)
        return;
    refreshCardPicture();
}

void ScanningLogic::tickConfirm() {
    if (holding() || countdown_ <= 0)
        return;
    countdown_ = static_cast<std::int16_t>(countdown_ - 10);
    if (countdown_ > 0 || !confirm_)
        return;
    // Time is up: "Annuler" sends, "Accepter" (or any other mode) lets the card go.
    closeConfirmation(confirmMode() == Mode::Cancel);
    handleQueuedClick();
}

void ScanningLogic::closeConfirmation(bool sendIt) {
    const CardRef card = confirmCard_;
    setCaption(card->text, true);
    if (sendIt)
        send(card);
    confirm_ = false;
}

void ScanningLogic::click() {
    if (holding()) {
        // One click is kept for after the transmission; more add nothing.
        clickQueued_ = true;
        return;
    }
    handleClick();
    handleQueuedClick();
}

void ScanningLogic::handleQueuedClick() {
    while (clickQueued_ && !holding()) {
        clickQueued_ = false;
        handleClick();
    }
}

void ScanningLogic::handleClick() {
    if (options_.soundMod != offMode)
        playSound(mediaPath(QStringLiteral("son"), QStringLiteral("bip.wav")));

    if (confirm_) {
        switch (confirmMode()) {
        case Mode::Accept:
            setCaption(acceptedCaption, true);
            send(confirmCard_);
            confirm_ = false;
            return;
        case Mode::Cancel:
            setCaption(acceptedCaption, true);
            confirm_ = false;
            return;
        case Mode::None:
        case Mode::Other:
            // The mode changed while the question was shown: the click ends it, nothing sent.
            closeConfirmation(false);
            return;
        }
    }

    if (!currentShown_)
        return;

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
        // The card cycle of this category begins; currentCardIndex keeps its value.
        categoryScroll_ = false;
        currentShown_ = false;
        return;
    }

    const CardRef card = currentCard();
    if (!card)
        return;
    if (card->name == returnCardName) {
        returnToCategories();
        playSound(card->sound);
        return;
    }
    selectCard(card, true);
}

void ScanningLogic::selectCard(const CardRef& card, bool mayReturn) {
    if (options_.soundMod == speechMode)
        playIfExists(card->sound);
    if (confirmMode() != Mode::None) {
        startConfirmation(card);
        return;
    }
    send(card);
    if (mayReturn && options_.autoReturn)
        returnToCategories();
}

void ScanningLogic::startConfirmation(const CardRef& card) {
    setCaption(options_.confirmMod + QStringLiteral(" ?"), false);
    countdown_ = confirmTimeFrom(options_.confirmTime);
    confirm_ = true;
    confirmCard_ = card;
}

void ScanningLogic::returnToCategories() {
    currentCategory_ = 2;
    categoryScroll_ = true;
    currentShown_ = false;
}

void ScanningLogic::send(const CardRef& card) {
    FlagScope sending(sending_);
    sender_.sendCard(card);
}

bool ScanningLogic::holding() const {
    return sending_ || sender_.isBusy();
}

ScanningLogic::Mode ScanningLogic::confirmMode() const {
    if (options_.confirmMod == offMode)
        return Mode::None;
    if (options_.confirmMod == acceptMode)
        return Mode::Accept;
    if (options_.confirmMod == cancelMode)
        return Mode::Cancel;
    return Mode::Other;
}

void ScanningLogic::playSound(const QString& path) {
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
    if (position < 1 || position > scroll_CardCategoryList.size())
        return nullptr;
    return &scroll_CardCategoryList[position - 1];
}

CardRef ScanningLogic::currentCard() const {
    const CategoryClass* current = category(currentCategory_);
    if (!current || currentCardIndex_ < 1 || currentCardIndex_ > current->list.size())
        return nullptr;
    return current->list[currentCardIndex_ - 1];
}

QString ScanningLogic::mediaPath(const QString& kind, const QString& fileName) const {
    return mediaFile(programFolder_, kind, fileName);
}
