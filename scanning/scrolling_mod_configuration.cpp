#include "scrolling_mod_configuration.h"

#include "card_list.h"
#include "card_names.h"
#include "ini_file.h"
#include "scanning_logic.h"
#include "settings_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr QSize windowSize(905, 654);

struct CardGroup {
    QColor background;
    QColor text;
    QStringList cards;
    int columns;
};

QList<CardGroup> cardGroups() {
    QStringList procedures;
    for (int i = 1; i <= 36; ++i)
        procedures.append(QStringLiteral("PROCEDURE_N%1").arg(i));
    return {
        {Qt::white, Qt::black, movementCardNames(), 1},
        {QColor(0x80, 0xFF, 0x80),
         Qt::black,
         {"ARC_AVG_5", "ARC_AVG_10", "ARC_AVG_20", "ARC_AVD_5", "ARC_AVD_10", "ARC_AVD_20", "L_C",
          "B_C", "ALLUME", "CLIGNE_G", "CLIGNE_D", "ETEINS", "ETEINS_G", "ETEINS_D", "SONNE",
          "RALE", "JOUE_AIR"},
         1},
        {QColor(0xFF, 0x80, 0x80),
         Qt::black,
         {"OUBLIE", "APPRENDS", "C_EST", "EXECUTE", "EXECUTE_P", "EXECUTE_M", "GOMME", "TEST",
          "ARRET", "SUPPRIME", "TOUT", "REGLAGE", "DES_QUE", "TOUCHE_AVG", "TOUCHE_AVD",
          "TOUCHE_AR", "FIN", "TOUCHE_STOP"},
         1},
        {QColor(0x00, 0x00, 0xC0), QColor(0xE0, 0xE0, 0xFF), procedures, 2},
    };
}

// The names and caption of a card's row. The check boxes of the movement cards end in
// "_Check", all others in "_check"; a few captions keep the card's own spelling.
QString checkName(const QString& card) {
    return card + (isTranslationCard(card) || isRotationCard(card) ? QStringLiteral("_Check")
                                                                   : QStringLiteral("_check"));
}

QString textName(const QString& card) {
    return card == QLatin1String("TOUT") ? QStringLiteral("Tout_Text")
                                         : card + QStringLiteral("_Text");
}

QString rowCaption(const QString& card) {
    static const QStringList asNamed = {"TG_1", "TD_1", "L_C", "B_C", "TOUCHE_AVG"};
    if (asNamed.contains(card))
        return card;
    if (card == QLatin1String("TG_120"))
        return QStringLiteral("TG 120");
    return cardButtonCaption(card);
}

// A text box keeps what the user typed when it reads back as the loaded value (blanks around a
// value are not kept in the file), so that typing is never disturbed by the reload.
void setTextKeepingTyping(QLineEdit* box, const QString& value) {
    if (box->text().trimmed() != value)
        box->setText(value);
}

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

} // namespace

Scrolling_Mod_Configuration::Scrolling_Mod_Configuration(SettingsStore& settings,
                                                         cardListClass& cardList,
                                                         ScanningLogic& logic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings), cardList_(cardList), logic_(logic) {
    setObjectName(QStringLiteral("Scrolling_Mod_Configuration"));
    setWindowTitle(QStringLiteral("Configuration mode défilement"));
    setFixedSize(windowSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildCards(), 1);
    layout->addWidget(buildOptions());

    connect(&logic_, &ScanningLogic::configurationLoaded, this, &Scrolling_Mod_Configuration::fill);
}

QWidget* Scrolling_Mod_Configuration::buildCards() {
    auto* frame = new QGroupBox(QStringLiteral("Cartes"), this);
    // 91 rows in five columns: a slightly smaller text lets every caption show whole.
    QFont small = frame->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    frame->setFont(small);
    auto* groupsLayout = new QHBoxLayout(frame);
    groupsLayout->setContentsMargins(4, 4, 4, 4);
    groupsLayout->setSpacing(4);
    for (const CardGroup& group : cardGroups()) {
        auto* box = new QFrame(frame);
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, group.background);
        palette.setColor(QPalette::WindowText, group.text);
        box->setPalette(palette);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(1);
        const int rowsPerColumn =
            static_cast<int>((group.cards.size() + group.columns - 1) / group.columns);
        for (int c = 0; c < group.columns; ++c) {
            grid->addWidget(label(QStringLiteral("Actif :"), box), 0, 2 * c);
            grid->addWidget(label(QStringLiteral("Catégories :"), box), 0, 2 * c + 1);
        }
        for (int i = 0; i < group.cards.size(); ++i) {
            const QString& card = group.cards[i];
            Row row;
            row.check = new QCheckBox(rowCaption(card), box);
            row.check->setObjectName(checkName(card));
            row.text = new QLineEdit(box);
            row.text->setObjectName(textName(card));
            row.text->setMaxLength(IniFile::maxValueLength);
            // The caption is never cut; the text boxes share what is left.
            row.check->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
            row.text->setMinimumWidth(40);
            row.text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            const int column = i / rowsPerColumn;
            grid->addWidget(row.check, 1 + i % rowsPerColumn, 2 * column);
            grid->addWidget(row.text, 1 + i % rowsPerColumn, 2 * column + 1);
            rows_.insert(card, row);
            connect(row.check, &QCheckBox::toggled, this,
                    &Scrolling_Mod_Configuration::save_scrollConfiguration);
            connect(row.text, &QLineEdit::textChanged, this,
                    &Scrolling_Mod_Configuration::save_scrollConfiguration);
        }
        grid->setRowStretch(rowsPerColumn + 1, 1);
        groupsLayout->addWidget(box);
    }
    return frame;
}

QWidget* Scrolling_Mod_Configuration::buildOptions() {
    auto* frame = new QGroupBox(QStringLiteral("Options"), this);
    scrollTime_ = new QLineEdit(frame);
    scrollTime_->setObjectName(QStringLiteral("scroll_time"));
    soundMod_ = new QComboBox(frame);
    soundMod_->setObjectName(QStringLiteral("sound_mod"));
    soundMod_->setEditable(true);
    soundMod_->setInsertPolicy(QComboBox::NoInsert);
    soundMod_->addItems({QStringLiteral("Non"), QStringLiteral("Bip"), QStringLiteral("Parole")});
    useCategory_ = new QCheckBox(QStringLiteral("Utiliser catégorie"), frame);
    useCategory_->setObjectName(QStringLiteral("Use_Category"));
    autoReturn_ =
        new QCheckBox(QStringLiteral("Retour automatique aux catégories après carte"), frame);
    autoReturn_->setObjectName(QStringLiteral("Auto_Return"));
    confirmTime_ = new QLineEdit(frame);
    confirmTime_->setObjectName(QStringLiteral("confirm_time"));
    confirmMod_ = new QComboBox(frame);
    confirmMod_->setObjectName(QStringLiteral("confirm_mod"));
    confirmMod_->setEditable(true);
    confirmMod_->setInsertPolicy(QComboBox::NoInsert);
    confirmMod_->addItems(
        {QStringLiteral("Non"), QStringLiteral("Accepter"), QStringLiteral("Annuler")});
    for (QLineEdit* time : {scrollTime_, confirmTime_}) {
        time->setMaxLength(IniFile::maxValueLength);
        time->setFixedWidth(70);
    }

    auto* grid = new QGridLayout(frame);
    grid->addWidget(label(QStringLiteral("Temps de défilement :"), frame), 0, 0);
    grid->addWidget(scrollTime_, 0, 1);
    grid->addWidget(label(QStringLiteral("ms"), frame), 0, 2);
    grid->addWidget(label(QStringLiteral("Son :"), frame), 0, 3, Qt::AlignRight);
    grid->addWidget(soundMod_, 0, 4);
    grid->addWidget(useCategory_, 0, 5);
    grid->addWidget(autoReturn_, 0, 6);
    grid->addWidget(label(QStringLiteral("Temps de confirmation :"), frame), 1, 0);
    grid->addWidget(confirmTime_, 1, 1);
    grid->addWidget(label(QStringLiteral("ms"), frame), 1, 2);
    grid->addWidget(confirmMod_, 1, 4);
    grid->setColumnStretch(7, 1);

    // Each change saves; typing into a list's own text only changes the live value.
    const auto saveOptions = [this] {
        optionsEdited();
        save_scrollConfiguration();
    };
    connect(useCategory_, &QCheckBox::toggled, this, saveOptions);
    connect(autoReturn_, &QCheckBox::toggled, this, saveOptions);
    connect(soundMod_, &QComboBox::activated, this, saveOptions);
    connect(confirmMod_, &QComboBox::activated, this, saveOptions);
    connect(soundMod_, &QComboBox::editTextChanged, this,
            &Scrolling_Mod_Configuration::optionsEdited);
    connect(confirmMod_, &QComboBox::editTextChanged, this,
            &Scrolling_Mod_Configuration::optionsEdited);
    connect(confirmTime_, &QLineEdit::textChanged, this, saveOptions);
    connect(scrollTime_, &QLineEdit::textChanged, this, [this, saveOptions](const QString& text) {
        saveOptions();
        if (!text.isEmpty())
            logic_.setScrollTime(text);
    });
    return frame;
}

void Scrolling_Mod_Configuration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        logic_.load_scrollConfiguration();
}

ScanningOptions Scrolling_Mod_Configuration::options() const {
    ScanningOptions o;
    o.useCategory = useCategory_->isChecked();
    o.autoReturn = autoReturn_->isChecked();
    o.scrollingTime = scrollTime_->text();
    o.soundMod = soundMod_->currentText();
    o.confirmTime = confirmTime_->text();
    o.confirmMod = confirmMod_->currentText();
    return o;
}

ScrollConfiguration Scrolling_Mod_Configuration::configuration() const {
    ScrollConfiguration config;
    for (const QString& card : allCardNames()) {
        const Row& row = rows_[card];
        config.scrolling.append(row.check->isChecked());
        config.categories.append(row.text->text());
    }
    config.options = options();
    return config;
}

void Scrolling_Mod_Configuration::optionsEdited() {
    if (!logic_.loading())
        logic_.setOptions(options());
}

void Scrolling_Mod_Configuration::fill(const ScrollConfiguration& config) {
    const QStringList& cards = allCardNames();
    for (int i = 0; i < cards.size(); ++i) {
        const Row& row = rows_[cards[i]];
        row.check->setChecked(config.scrolling.value(i));
        setTextKeepingTyping(row.text, config.categories.value(i));
    }
    const ScanningOptions& o = config.options;
    useCategory_->setChecked(o.useCategory);
    autoReturn_->setChecked(o.autoReturn);
    setTextKeepingTyping(scrollTime_, o.scrollingTime);
    if (soundMod_->currentText() != o.soundMod)
        soundMod_->setCurrentText(o.soundMod);
    setTextKeepingTyping(confirmTime_, o.confirmTime);
    if (confirmMod_->currentText() != o.confirmMod)
        confirmMod_->setCurrentText(o.confirmMod);
}

void Scrolling_Mod_Configuration::save_scrollConfiguration() {
    if (logic_.loading())
        return;
    IniFile ini = settings_.load();
    // A save that fails leaves the file as it was; the controls then keep what the user set
    // instead of being filled again from the old file.
    if (!settings_.report(writeScrollConfiguration(ini, configuration())) || !settings_.save(ini))
        return;
    cardList_.init();
    logic_.load_scrollConfiguration();
}
