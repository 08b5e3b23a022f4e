#include "scrolling_mod.h"

#include "picture_caption.h"
#include "scanning_logic.h"
#include "scrolling_mod_configuration.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

constexpr QSize windowSize(766, 616);
constexpr QSize pictureSize(pictureWidth, pictureHeight);
constexpr int captionPointSize = 24;

const QString frameTitle = QStringLiteral("Carte");

} // namespace

void ScanningPicture::setScaled(bool scaled) {
    scaled_ = scaled;
    setFrameStyle(scaled ? QFrame::NoFrame : QFrame::Panel | QFrame::Sunken);
    update();
}

// Any button: switch interfaces and adapted mice send the one they were set up for.
void ScanningPicture::mousePressEvent(QMouseEvent* event) {
    emit pressed();
    event->accept();
}

// The second press of a quick double press is a press of its own (the debounce time decides
// whether it counts).
void ScanningPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    emit pressed();
    event->accept();
}

void ScanningPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton)
        emit released();
    event->accept();
}

void ScanningPicture::paintEvent(QPaintEvent* event) {
    if (!scaled_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return;
    const QRect area = contentsRect();
    QRect target(QPoint(), shown.size().scaled(area.size(), Qt::KeepAspectRatio));
    target.moveCenter(area.center());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, shown);
}

Scrolling_Mod::Scrolling_Mod(cardListClass& cardList, SettingsStore& settings, CardSender& sender,
                             const QString& programFolder, SoundPlayer& player, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      logic_(std::make_unique<ScanningLogic>(cardList, settings, sender, player, programFolder)) {
    setObjectName(QStringLiteral("Scrolling_Mod"));
    setWindowTitle(QStringLiteral("Mode défilement"));
    setFixedSize(windowSize);

    buildFrame();
    buildNoticeBand();
    buildButtons();
    configuration_ = new Scrolling_Mod_Configuration(settings, cardList, *logic_, this);
    connectControls();
}

// The frame: the card's picture, its caption and the countdown of a confirmation.
void Scrolling_Mod::buildFrame() {
    frame_ = new QGroupBox(frameTitle, this);
    cardPicture_ = new ScanningPicture(frame_);
    cardPicture_->setObjectName(QStringLiteral("cardPicture"));
    cardPicture_->setFixedSize(pictureSize);
    cardPicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cardPicture_->setScaled(false);
    cardPicture_->setFocusPolicy(Qt::StrongFocus);
    cardText_ = new QLabel(frame_);
    cardText_->setObjectName(QStringLiteral("CardText"));
    cardText_->setFixedWidth(pictureSize.width());
    cardText_->setAlignment(Qt::AlignCenter);
    QFont captionFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    captionFont.setPointSize(captionPointSize);
    cardText_->setFont(captionFont);
    // The time left of a pending confirmation, under the question.
    countdown_ = new QProgressBar(frame_);
    countdown_->setObjectName(QStringLiteral("confirm_countdown"));
    countdown_->setFixedWidth(pictureSize.width());
    countdown_->setAlignment(Qt::AlignCenter);
    // Dark text, over the bar as over the rest of it: well above 4.5:1 on both.
    QPalette countdownColours = countdown_->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        countdownColours.setColor(group, QPalette::Highlight, QColor(0x9f, 0xd0, 0xff));
        countdownColours.setColor(group, QPalette::Base, QColor(0xff, 0xff, 0xff));
        countdownColours.setColor(group, QPalette::Text, QColor(0x1e, 0x1e, 0x1e));
        countdownColours.setColor(group, QPalette::HighlightedText, QColor(0x1e, 0x1e, 0x1e));
    }
    countdown_->setPalette(countdownColours);
    QSizePolicy keepRoom = countdown_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    countdown_->setSizePolicy(keepRoom);
    countdown_->hide();
    frameLayout_ = new QVBoxLayout(frame_);
    frameLayout_->setContentsMargins(4, 4, 4, 4);
    frameLayout_->setSpacing(2);
    frameLayout_->addWidget(cardPicture_, 0, Qt::AlignHCenter);
    frameLayout_->addWidget(cardText_, 0, Qt::AlignHCenter);
    frameLayout_->addWidget(countdown_, 0, Qt::AlignHCenter);
    frameLayout_->addStretch(1);
}

void Scrolling_Mod::buildNoticeBand() {
    // Notices lie over the bottom of the picture, dark text on light yellow; a press there is
    // still a press of the switch, only the "OK" button is the teacher's.
    noticeBand_ = new QFrame(cardPicture_);
    noticeBand_->setObjectName(QStringLiteral("ScanningNotice"));
    static_cast<QFrame*>(noticeBand_)->setFrameStyle(QFrame::Box | QFrame::Plain);
    noticeBand_->setAutoFillBackground(true);
    QPalette noticePalette = noticeBand_->palette();
    noticePalette.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xc2));
    noticePalette.setColor(QPalette::WindowText, QColor(0x1e, 0x1e, 0x1e));
    noticePalette.setColor(QPalette::ButtonText, QColor(0x1e, 0x1e, 0x1e));
    noticeBand_->setPalette(noticePalette);
    noticeText_ = new QLabel(noticeBand_);
    noticeText_->setObjectName(QStringLiteral("ScanningNoticeText"));
    noticeText_->setWordWrap(true);
    noticeButton_ = new QPushButton(QStringLiteral("OK"), noticeBand_);
    noticeButton_->setObjectName(QStringLiteral("ScanningNoticeButton"));
    noticeButton_->setFocusPolicy(Qt::NoFocus);
    noticeButton_->setAutoDefault(false);
    noticeButton_->setToolTip(tr("Close the notice"));
    auto* noticeLayout = new QHBoxLayout(noticeBand_);
    noticeLayout->setContentsMargins(8, 6, 8, 6);
    noticeLayout->addWidget(noticeText_, 1);
    noticeLayout->addWidget(noticeButton_, 0, Qt::AlignVCenter);
    auto* pictureLayout = new QVBoxLayout(cardPicture_);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addStretch(1);
    pictureLayout->addWidget(noticeBand_);
    noticeBand_->hide();
}

// The row under the frame, and the window's layout.
void Scrolling_Mod::buildButtons() {
    // Only the picture takes the focus, so that the switch keys always act as the switch.
    pause_ = new QCheckBox(QStringLiteral("Pause"), this);
    pause_->setObjectName(QStringLiteral("Scrolling_Pause"));
    pause_->setFocusPolicy(Qt::NoFocus);
    fullScreenButton_ = new QPushButton(QStringLiteral("Plein écran"), this);
    fullScreenButton_->setObjectName(QStringLiteral("Scrolling_FullScreen_Button"));
    fullScreenButton_->setFocusPolicy(Qt::NoFocus);
    fullScreenButton_->setAutoDefault(false);
    fullScreenButton_->setToolTip(
        tr("Show the scanning full screen for the pupil: the picture fills the screen "
           "and the caption is large. Escape, or going to another window of the "
           "console, leaves it."));
    configurationButton_ = new QPushButton(QStringLiteral("Configuration"), this);
    configurationButton_->setObjectName(QStringLiteral("Scrolling_Configuraton_Button"));
    configurationButton_->setFocusPolicy(Qt::NoFocus);
    configurationButton_->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pause_);
    bottom->addStretch();
    bottom->addWidget(fullScreenButton_);
    bottom->addWidget(configurationButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(frame_, 1);
    layout->addLayout(bottom);
}

void Scrolling_Mod::connectControls() {
    connect(cardPicture_, &ScanningPicture::pressed, logic_.get(),
            [this] { logic_->switchDown(); });
    connect(cardPicture_, &ScanningPicture::released, logic_.get(), &ScanningLogic::switchUp);
    // The switch keys, from whichever window of the program has the focus.
    qApp->installEventFilter(this);
    connect(pause_, &QCheckBox::toggled, logic_.get(), &ScanningLogic::setPaused);
    connect(fullScreenButton_, &QPushButton::clicked, this, [this] { setPupilView(true); });
    connect(configurationButton_, &QPushButton::clicked, this, [this] {
        configuration_->show();
        configuration_->raise();
        configuration_->activateWindow();
    });
    connect(noticeButton_, &QPushButton::clicked, this, [this] {
        hideNotice();
        answerNotice(true);
    });
    connect(logic_.get(), &ScanningLogic::displayChanged, this, &Scrolling_Mod::updateDisplay);
    connect(logic_.get(), &ScanningLogic::countdownChanged, this, &Scrolling_Mod::updateCountdown);
    // The notice waits until the click that raised it is over.
    connect(
        logic_.get(), &ScanningLogic::soundDeviceMissing, this,
        [this] {
            showNotice(tr("No sound device was found: the scanning mode goes on without sound."));
        },
        Qt::QueuedConnection);
    // The teacher going to another window of the console leaves the full-screen view.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (pupilView_ && focused && focused != windowHandle())
            setPupilView(false);
    });
}

Scrolling_Mod::~Scrolling_Mod() {
    // The configuration window refers to the logic: it goes first.
    delete configuration_;
    configuration_ = nullptr;
}

void Scrolling_Mod::load_scrollConfiguration() {
    logic_->load_scrollConfiguration();
}

bool Scrolling_Mod::isOpen() const {
    return isVisible() && !isMinimized();
}

bool Scrolling_Mod::isSwitchKey(const QKeyEvent* event) const {
    // With Ctrl, Alt or the system key, the key is the teacher's shortcut.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    const int learned = switchKeyFrom(logic_->options().switchKey);
    return learned != 0 && key == learned;
}

void Scrolling_Mod::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    load_scrollConfiguration();
    logic_->start();
    cardPicture_->setFocus();
    if (logic_->options().fullScreen && !pupilView_)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                setPupilView(true);
        });
}

void Scrolling_Mod::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || isVisible())
        return;
    logic_->stop();
    paused_ = false;
    hideNotice();
    answerNotice(false);
    if (pupilView_) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setPupilView(false);
    }
    emit closed();
}

namespace {

// A field that takes typed text.
bool isTextField(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

} // namespace

bool Scrolling_Mod::keepsKey(const QWidget* receiver) const {
    if (receiver->property("takesEveryKey").toBool())
        return true;
    return receiver->window() != this && isTextField(receiver) && typedAt_ &&
           logic_->now() - *typedAt_ < typingMs;
}

bool Scrolling_Mod::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || !isOpen())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isSwitchKey(key)) {
        // The teacher types into a field of another window (the event comes here first for
        // the widget with the focus, then for each parent it goes on to).
        if (type == QEvent::KeyPress && receiver->window() != this && isTextField(receiver) &&
            !key->text().isEmpty())
            typedAt_ = logic_->now();
        return false;
    }
    if (keepsKey(receiver))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken as a key, never as another window's shortcut; it comes back as a press.
        event->accept();
        return true;
    }
    switchKeyEvent(key);
    return true;
}

void Scrolling_Mod::switchKeyEvent(const QKeyEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        // A held key repeats as releases and presses; Qt marks most of them, and an unmarked
        // release comes with the same time stamp as the press that follows it.
        if (event->isAutoRepeat())
            return;
        keyReleasedAt_ = event->timestamp();
        logic_->switchUp();
        return;
    }
    const bool repeat =
        event->isAutoRepeat() || (event->timestamp() != 0 && event->timestamp() == keyReleasedAt_);
    logic_->switchDown(repeat);
}

void Scrolling_Mod::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && pupilView_) {
        setPupilView(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Scrolling_Mod::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isVisible())
        return;
    // Nobody sees a minimized window: nothing is selected or sent behind the pupil's back.
    if (isMinimized() && !paused_) {
        paused_ = true;
        logic_->stop();
    } else if (!isMinimized() && paused_) {
        paused_ = false;
        logic_->start();
    }
}

void Scrolling_Mod::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!pupilView_)
        return;
    // The caption as large as the screen allows: a twelfth of its height; the time left of a
    // confirmation half as large.
    QFont large = cardText_->font();
    large.setPixelSize(std::max(32, height() / 12));
    cardText_->setFont(large);
    QFont countdown = countdown_->font();
    countdown.setPixelSize(std::max(24, height() / 24));
    countdown_->setFont(countdown);
    countdown_->setFixedHeight(QFontMetrics(countdown).height() + 8);
}

void Scrolling_Mod::setPupilView(bool on) {
    if (on == pupilView_)
        return;
    pupilView_ = on;
    frame_->setTitle(on ? QString() : frameTitle);
    frame_->setFlat(on);
    for (QWidget* w : {static_cast<QWidget*>(pause_), static_cast<QWidget*>(fullScreenButton_),
                       static_cast<QWidget*>(configurationButton_)})
        w->setVisible(!on);
    cardPicture_->setScaled(on);
    constexpr int any = QWIDGETSIZE_MAX;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(any, any);
        cardPicture_->setMinimumSize(1, 1);
        cardPicture_->setMaximumSize(any, any);
        for (QWidget* w : {static_cast<QWidget*>(cardText_), static_cast<QWidget*>(countdown_)}) {
            w->setMinimumWidth(0);
            w->setMaximumWidth(any);
        }
        frameLayout_->setAlignment(cardPicture_, {});
        frameLayout_->setAlignment(cardText_, {});
        frameLayout_->setAlignment(countdown_, {});
        frameLayout_->setStretch(0, 1);
        frameLayout_->setStretch(3, 0);
        // Covering the screen also where the window manager ignores the full-screen state.
        normalGeometry_ = geometry();
        if (QScreen* shown = screen())
            setGeometry(shown->geometry());
        if (isVisible())
            showFullScreen();
        raise();
        activateWindow();
        cardPicture_->setFocus();
    } else {
        if (isVisible())
            showNormal();
        setFixedSize(windowSize);
        // The window's own area goes back where it was: unlike the frame's corner, it does not
        // depend on when the window manager puts the frame back.
        if (normalGeometry_.isValid())
            setGeometry(normalGeometry_);
        cardPicture_->setFixedSize(pictureSize);
        cardText_->setFixedWidth(pictureSize.width());
        countdown_->setFixedWidth(pictureSize.width());
        frameLayout_->setAlignment(cardPicture_, Qt::AlignHCenter);
        frameLayout_->setAlignment(cardText_, Qt::AlignHCenter);
        frameLayout_->setAlignment(countdown_, Qt::AlignHCenter);
        frameLayout_->setStretch(0, 0);
        frameLayout_->setStretch(3, 1);
        QFont normal = cardText_->font();
        normal.setPointSize(captionPointSize);
        cardText_->setFont(normal);
        countdown_->setFont(font());
        countdown_->setMinimumHeight(0);
        countdown_->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void Scrolling_Mod::showNotice(const QString& text) {
    noticeText_->setText(text);
    noticeBand_->show();
}

void Scrolling_Mod::askNotice(const QString& text, const QObject* context,
                              std::function<void(bool acknowledged)> answered) {
    answerNotice(false);
    showNotice(text);
    noticeAnswer_ = std::move(answered);
    if (context) {
        noticeOwner_ = connect(context, &QObject::destroyed, this, [this] {
            noticeAnswer_ = nullptr;
            hideNotice();
        });
    }
}

void Scrolling_Mod::answerNotice(bool acknowledged) {
    disconnect(noticeOwner_);
    if (auto answered = std::exchange(noticeAnswer_, nullptr))
        answered(acknowledged);
}

QString Scrolling_Mod::notice() const {
    return noticeBand_->isVisible() ? noticeText_->text() : QString();
}

void Scrolling_Mod::hideNotice() {
    noticeBand_->hide();
    noticeText_->clear();
}

void Scrolling_Mod::updateDisplay(bool repaintNow) {
    cardText_->setText(logic_->caption());
    if (logic_->picture() != shownPicture_ || logic_->pictureName() != shownPictureName_) {
        shownPicture_ = logic_->picture();
        shownPictureName_ = logic_->pictureName();
        // A file that cannot be read leaves the area empty; a category without a picture of
        // its own gets its name painted.
        // An empty path is not read at all (Qt would warn of a file without a name).
        const QImage image = shownPicture_.isEmpty() ? QImage() : QImage(shownPicture_);
        QPixmap picture;
        if (!shownPictureName_.isEmpty())
            picture = QPixmap::fromImage(paintCategoryName(image, shownPictureName_));
        else
            picture = QPixmap::fromImage(image);
        cardPicture_->setPixmap(picture);
    }
    if (repaintNow)
        cardText_->repaint();
}

void Scrolling_Mod::updateCountdown() {
    const int total = logic_->countdownTotal();
    const bool shown = logic_->confirm() && total > 0 && logic_->options().showCountdown;
    if (shown) {
        const int left = std::max(logic_->countdown(), 0);
        countdown_->setRange(0, total);
        countdown_->setValue(left);
        countdown_->setFormat(
            QStringLiteral("%1 s").arg(static_cast<int>(std::ceil(left / 1000.0))));
    }
    countdown_->setVisible(shown);
}
