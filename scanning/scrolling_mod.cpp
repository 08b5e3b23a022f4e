#include "scrolling_mod.h"

#include "prompts.h"
#include "scanning_logic.h"
#include "scrolling_mod_configuration.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QSize windowSize(766, 616);
constexpr QSize pictureSize(737, 473);

// Space or Enter, pressed anew: a held switch is one click, not a stream of them.
bool isSwitchKey(const QKeyEvent* event) {
    const int key = event->key();
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           !event->isAutoRepeat();
}

} // namespace

void ScanningPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

// The second press of a quick double press is a click of its own.
void ScanningPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mouseDoubleClickEvent(event);
}

// Handled here, before the frame around the picture would take Space for itself.
void ScanningPicture::keyPressEvent(QKeyEvent* event) {
    if (isSwitchKey(event)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

Scrolling_Mod::Scrolling_Mod(cardListClass& cardList, SettingsStore& settings, CardSender& sender,
                             const QString& programFolder, UserPrompts& prompts,
                             SoundPlayer& player, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      prompts_(prompts),
      logic_(std::make_unique<ScanningLogic>(cardList, settings, sender, player, programFolder)) {
    setObjectName(QStringLiteral("Scrolling_Mod"));
    setWindowTitle(QStringLiteral("Mode défilement"));
    setFixedSize(windowSize);

    auto* frame = new QGroupBox(QStringLiteral("Carte"), this);
    cardPicture_ = new ScanningPicture(frame);
    cardPicture_->setObjectName(QStringLiteral("cardPicture"));
    cardPicture_->setFixedSize(pictureSize);
    cardPicture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cardPicture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cardPicture_->setFocusPolicy(Qt::StrongFocus);
    cardText_ = new QLabel(frame);
    cardText_->setObjectName(QStringLiteral("CardText"));
    cardText_->setFixedWidth(pictureSize.width());
    cardText_->setAlignment(Qt::AlignCenter);
    QFont captionFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    captionFont.setPointSize(24);
    cardText_->setFont(captionFont);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    frameLayout->addWidget(cardPicture_, 0, Qt::AlignHCenter);
    frameLayout->addWidget(cardText_, 0, Qt::AlignHCenter);
    frameLayout->addStretch();

    // Only the picture takes the focus, so that Space and Enter always act as the switch.
    pause_ = new QCheckBox(QStringLiteral("Pause"), this);
    pause_->setObjectName(QStringLiteral("Scrolling_Pause"));
    pause_->setFocusPolicy(Qt::NoFocus);
    configurationButton_ = new QPushButton(QStringLiteral("Configuration"), this);
    configurationButton_->setObjectName(QStringLiteral("Scrolling_Configuraton_Button"));
    configurationButton_->setFocusPolicy(Qt::NoFocus);
    configurationButton_->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pause_);
    bottom->addStretch();
    bottom->addWidget(configurationButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(frame);
    layout->addLayout(bottom);

    configuration_ = new Scrolling_Mod_Configuration(settings, cardList, *logic_, this);

    connect(cardPicture_, &ScanningPicture::clicked, logic_.get(), &ScanningLogic::click);
    connect(pause_, &QCheckBox::toggled, logic_.get(), &ScanningLogic::setPaused);
    connect(configurationButton_, &QPushButton::clicked, this, [this] {
        configuration_->show();
        configuration_->raise();
        configuration_->activateWindow();
    });
    connect(logic_.get(), &ScanningLogic::displayChanged, this, &Scrolling_Mod::updateDisplay);
    // The notice waits until the click that raised it is over.
    connect(
        logic_.get(), &ScanningLogic::soundDeviceMissing, this,
        [this] {
            prompts_.message(QStringLiteral(
                "No sound device was found: the scanning mode goes on without sound."));
        },
        Qt::QueuedConnection);
}

Scrolling_Mod::~Scrolling_Mod() {
    // The configuration window refers to the logic: it goes first.
    delete configuration_;
    configuration_ = nullptr;
}

void Scrolling_Mod::load_scrollConfiguration() {
    logic_->load_scrollConfiguration();
}

void Scrolling_Mod::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    load_scrollConfiguration();
    logic_->start();
    cardPicture_->setFocus();
}

void Scrolling_Mod::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        logic_->stop();
}

// For the time the picture does not have the focus.
void Scrolling_Mod::keyPressEvent(QKeyEvent* event) {
    if (isSwitchKey(event)) {
        logic_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Scrolling_Mod::updateDisplay(bool repaintNow) {
    cardText_->setText(logic_->caption());
    if (logic_->picture() != shownPicture_) {
        shownPicture_ = logic_->picture();
        // Shown at its own size from the top-left corner; a file that cannot be read leaves
        // the area empty.
        cardPicture_->setPixmap(shownPicture_.isEmpty() ? QPixmap() : QPixmap(shownPicture_));
    }
    if (repaintNow)
        cardText_->repaint();
}
