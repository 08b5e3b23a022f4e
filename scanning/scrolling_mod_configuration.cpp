/*
 * Builds the scanning configuration window: one coloured box of card rows (a check box and a
 * category text) per card group, then a frame of scanning options, switch-key learning and a line
 * of problems. The window has no OK step; each user change goes through save_scrollConfiguration,
 * which writes every key into the settings file in one write, rebuilds the card catalogue and asks
 * the scanning logic to reload. fill, connected to the logic's configurationLoaded, puts the
 * loaded values back into the controls, and every save or option update is skipped while the logic
 * reports loading(), so filling never writes back. The five time boxes are checked before use: an
 * unusable text is marked and the value last stored stands in for it. Learning a switch key
 * installs this window as an application-wide event filter until a key, Escape, a click elsewhere
 * or a focus loss ends it.
 */
#include "scrolling_mod_configuration.h"

#include "card_list.h"
#include "card_names.h"
#include "card_table.h"
#include "ini_file.h"
#include "scanning_logic.h"
#include "settings_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Wider than the 905 pixels the window once had, so that every category box shows a name of
// some fifteen letters whole.
constexpr QSize windowSize(1120, 654);

// The groups of cards in the order of their boxes, and how many columns of rows each takes.
struct CardBox {
    CardGroup group;
    // How many columns of rows the group's cards are spread over; also the box's stretch factor in
    // the row of boxes, so Procedures, at 2, gets twice the spare width of each other box.
    int columns;
};
// Boxes are added left to right in this order.
constexpr CardBox cardBoxes[] = {{CardGroup::Movement, 1},
                                 {CardGroup::ArcsPenLightsSounds, 1},
                                 {CardGroup::Programming, 1},
                                 {CardGroup::Procedures, 2}};

// The names of a card's row. The check boxes of the movement cards end in "_Check", all others
// in "_check".
QString checkName(const CardInfo& card) {
    // For a movement card named N the check box is "N_Check"; for a card of any other group it is
    // "N_check".
    return card.name + (card.group == CardGroup::Movement ? QStringLiteral("_Check")
                                                          : QStringLiteral("_check"));
}

QString textName(const QString& card) {
    // Only the card that cardDoing(CardAction::All) gives is named "Tout_Text"; every other card N
    // gets "N_Text".
    return card == cardDoing(CardAction::All).name ? QStringLiteral("Tout_Text")
                                                   : card + QStringLiteral("_Text");
}

// A text box keeps what the user typed when it reads back as the loaded value (blanks around a
// value are not kept in the file), so that typing is never disturbed by the reload. A box not
// being typed into shows the beginning of its text, and the whole text in its tool tip.
void setTextKeepingTyping(QLineEdit* box, const QString& value) {
    // Example: the box holds "Jeux " while being typed and the loaded value is "Jeux"; they
    // compare equal, so neither the text nor its cursor moves.
    if (box->text().trimmed() != value) {
        box->setText(value);
        // Only a box without focus is scrolled back to its start; a box being typed into keeps its
        // cursor.
        if (!box->hasFocus())
            box->setCursorPosition(0);
    }
}

// The controls of the options frame.
QLineEdit* optionTimeBox(QWidget* frame, const char* name, const QString& toolTip) {
    // A time box: limited to the longest value the settings file takes, 70 pixels wide, its tool
    // tip the base that markProblems adds reasons to.
    auto* box = new QLineEdit(frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(IniFile::maxValueLength);
    box->setFixedWidth(70);
    box->setToolTip(toolTip);
    return box;
}

QCheckBox* optionCheckBox(QWidget* frame, const QString& caption, const char* name,
                          const QString& toolTip) {
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(toolTip);
    return box;
}

// Editable without insertion: text typed into the list stays its currentText but is never added as
// a new item.
QComboBox* optionModeList(QWidget* frame, const char* name, const QStringList& modes) {
    auto* list = new QComboBox(frame);
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(modes);
    return list;
}

QPushButton* optionButton(QWidget* frame, const QString& caption, const char* name,
                          const QString& toolTip) {
    auto* b = new QPushButton(caption, frame);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setToolTip(toolTip);
    return b;
}

QLabel* label(const QString& text, QWidget* parent) {
    return new QLabel(text, parent);
}

// Whether an option's text can be used, whatever its value.
template <typename T> Result<void> usable(const Result<T>& checked) {
    if (!checked)
        return Failure(checked.error());
    return {};
}

} // namespace

// A fixed-size top-level window with title, system menu, minimise and close buttons.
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
    // The card boxes take all spare height (stretch 1); the options keep their own height below
    // them.
    layout->addWidget(buildCards(), 1);
    layout->addWidget(buildOptions());

    connect(&logic_, &ScanningLogic::configurationLoaded, this, &Scrolling_Mod_Configuration::fill);
    // A lambda, because markProblems' default argument does not pass through a signal connection.
    connect(&settings_, &SettingsStore::problemChanged, this, [this] { markProblems(); });
    connect(&settings_, &SettingsStore::changedElsewhere, this,
            &Scrolling_Mod_Configuration::showSavedElsewhere);
    // Watching starts only after the connections exist, so no change signal is lost.
    settings_.watchForChanges();
}

void Scrolling_Mod_Configuration::showSavedElsewhere() {
    // configuration() uses the stored value for a box the scanning cannot use, so a box holding an
    // unusable text does not by itself count as a difference from the file.
    const IniFile ini = settings_.load();
    // A file that cannot be read now shows nothing new; a change of other keys leaves the
    // pupil's scanning where it is.
    if (!ini.loadError().isEmpty() || readScrollConfiguration(ini) == configuration())
        return;
    // As after a save here, but filling the controls writes nothing back.
    (void)cardList_.init();
    // No reloadingAfterSave_ here: fill sets every time box, an unusable one too, to the value
    // read from the file.
    logic_.load_scrollConfiguration();
}

QWidget* Scrolling_Mod_Configuration::buildCards() {
    auto* frame = new QGroupBox(QStringLiteral("Cartes"), this);
    // 91 rows in five columns: a slightly smaller text lets every caption show whole.
    QFont small = frame->font();
    // Example: a 10-point window font gives 8.5-point captions and texts.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    frame->setFont(small);
    // Room for the name, the line edit's margins and frame, and a letter more.
    const int categoryBoxWidth =
        QFontMetrics(small).horizontalAdvance(QStringLiteral("ProgrammationW")) + 12;
    auto* groupsLayout = new QHBoxLayout(frame);
    groupsLayout->setContentsMargins(4, 4, 4, 4);
    groupsLayout->setSpacing(4);
    for (const auto& [group, columns] : cardBoxes) {
        const QList<const CardInfo*> cards = cardsOfGroup(group);
        auto* box = new QFrame(frame);
        box->setFrameShape(QFrame::Box);
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, QColor(groupColours(group).rowBackground));
        palette.setColor(QPalette::WindowText, QColor(groupColours(group).rowText));
        box->setPalette(palette);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(1);
        // Ceiling division: 21 cards in 2 columns give (21 + 1) / 2 = 11 rows, so the first column
        // holds 11 cards and the second 10.
        const int rowsPerColumn = static_cast<int>((cards.size() + columns - 1) / columns);
        for (int c = 0; c < columns; ++c) {
            // Row 0 of each column pair holds the headers: check boxes go in even grid columns,
            // texts in the odd one to their right.
            grid->addWidget(label(QStringLiteral("Actif :"), box), 0, 2 * c);
            grid->addWidget(label(QStringLiteral("Catégories :"), box), 0, 2 * c + 1);
        }
        for (int i = 0; i < cards.size(); ++i) {
            const QString& card = cards[i]->name;
            Row row;
            row.check = new QCheckBox(cards[i]->rowCaption, box);
            row.check->setObjectName(checkName(*cards[i]));
            row.text = new QLineEdit(box);
            row.text->setObjectName(textName(card));
            row.text->setMaxLength(IniFile::maxValueLength);
            // The caption is never cut; every text box holds a name as long as the longest
            // the console ships ("Programmation") and shares what is left.
            row.check->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
            row.text->setMinimumWidth(categoryBoxWidth);
            row.text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // With 11 rows per column, card 11 goes to column 1 at grid row 1 + 0 = 1, just under
            // the headers.
            const int column = i / rowsPerColumn;
            grid->addWidget(row.check, 1 + i % rowsPerColumn, 2 * column);
            grid->addWidget(row.text, 1 + i % rowsPerColumn, 2 * column + 1);
            // Keyed by card name: a second card of the same name would replace the first row in
            // the hash, although both rows stay on screen.
            rows_.insert(card, row);
            // Both signals also fire while fill sets the controls; save_scrollConfiguration
            // returns at once while the logic is loading.
            connect(row.check, &QCheckBox::toggled, this,
                    &Scrolling_Mod_Configuration::save_scrollConfiguration);
            connect(row.text, &QLineEdit::textChanged, this,
                    &Scrolling_Mod_Configuration::save_scrollConfiguration);
            // A name longer than its box reads whole in the tool tip.
            connect(row.text, &QLineEdit::textChanged, row.text, &QLineEdit::setToolTip);
        }
        // A stretching empty row after the last one keeps the rows packed at the top of a shorter
        // box.
        grid->setRowStretch(rowsPerColumn + 1, 1);
        // The stretch is the column count, so a box's width follows how many columns it holds.
        groupsLayout->addWidget(box, columns);
    }
    return frame;
}

QWidget* Scrolling_Mod_Configuration::buildOptions() {
    auto* frame = new QGroupBox(QStringLiteral("Options"), this);
    buildTimingOptions(frame);
    buildSwitchOptions(frame);
    // This order (scroll, confirmation, debounce, grace, first element) must match the stored[]
    // array that fill assigns by index.
    for (QLineEdit* box :
         {scrollTime_, confirmTime_, debounceTime_, graceTime_, firstElementDelay_})
        checked_.append({box, box->toolTip(), box->text()});

    layOutOptions(frame);
    connectOptions();
    return frame;
}

// The times and modes of the scanning, the sounds and the confirmation.
void Scrolling_Mod_Configuration::buildTimingOptions(QWidget* frame) {
    scrollTime_ = optionTimeBox(frame, "scroll_time",
                                tr("How long each card or category stays on screen, in "
                                   "milliseconds. 0 stops the scanning."));
    // Editable, so the sound mode saved is whatever text the list holds, one of its items or not.
    soundMod_ =
        optionModeList(frame, "sound_mod",
                       {QStringLiteral("Non"), QStringLiteral("Bip"), QStringLiteral("Parole")});
    soundMod_->setToolTip(tr("The sound of a press: none, a beep, or a beep and then "
                             "the spoken name of what was selected."));
    useCategory_ = optionCheckBox(frame, QStringLiteral("Utiliser catégorie"), "Use_Category",
                                  tr("Scan the categories first, then the cards of the "
                                     "category chosen."));
    autoReturn_ = optionCheckBox(
        frame, QStringLiteral("Retour automatique aux catégories après carte"), "Auto_Return",
        tr("After a card is sent without confirmation, go back to "
           "the categories."));
    confirmTime_ = optionTimeBox(frame, "confirm_time",
                                 tr("How long a confirmation waits for the second press, in "
                                    "milliseconds. 0 or less: it waits until the second "
                                    "press."));
    confirmMod_ = optionModeList(
        frame, "confirm_mod",
        {QStringLiteral("Non"), QStringLiteral("Accepter"), QStringLiteral("Annuler")});
    confirmMod_->setToolTip(
        tr("Non: a press sends the card at once. Accepter: a second press within "
           "the confirmation time sends it. Annuler: the card is sent when the time "
           "is up, unless a second press cancels it."));
    showCountdown_ =
        optionCheckBox(frame, QStringLiteral("Afficher le temps restant"), "show_countdown",
                       tr("While a confirmation waits, show under the question "
                          "how much time is left."));
    debounceTime_ =
        optionTimeBox(frame, "debounce_time",
                      tr("A press counts only once the switch has been released: a switch held "
                         "down gives one press, however long. Presses closer together than this, "
                         "in milliseconds, counted from the last press whether it counted or not, "
                         "give one press: a switch that bounces or a hand that shakes gives one "
                         "press. 0 takes every press after a release."));
    graceTime_ =
        optionTimeBox(frame, "grace_time",
                      tr("For this long after each step, in milliseconds, a press still selects "
                         "what was on screen before the step, for a pupil who presses a little "
                         "late. 0: a press selects what is on screen."));
    firstElementDelay_ =
        optionTimeBox(frame, "first_element_delay",
                      tr("The first card shown after a category is entered stays on screen this "
                         "many times the scanning time (1: as long as the others), to give the "
                         "pupil time to start."));
}

// The switch key, full screen, and the line that says what cannot be used.
void Scrolling_Mod_Configuration::buildSwitchOptions(QWidget* frame) {
    // Read-only and never focused: only setSwitchKey, from learning, forgetting or fill, changes
    // what it shows.
    switchKeyBox_ = new QLineEdit(frame);
    switchKeyBox_->setObjectName(QStringLiteral("switch_key"));
    switchKeyBox_->setReadOnly(true);
    switchKeyBox_->setFocusPolicy(Qt::NoFocus);
    switchKeyBox_->setFixedWidth(110);
    switchKeyBox_->setPlaceholderText(QStringLiteral("aucune"));
    switchKeyBox_->setToolTip(
        tr("The key your switch interface sends, if it is not Space or Enter. Space, "
           "Enter and every mouse button always act as the switch."));
    learnKey_ = optionButton(frame, QStringLiteral("Apprendre une touche"), "learn_switch_key",
                             tr("Click, then press the switch: the key it sends becomes the "
                                "switch key. Escape gives up."));
    forgetKey_ = optionButton(frame, QStringLiteral("Oublier la touche"), "forget_switch_key",
                              tr("No switch key any more: Space, Enter and the mouse buttons "
                                 "remain the switch."));
    fullScreen_ = optionCheckBox(frame, QStringLiteral("Plein écran pour l'élève"), "full_screen",
                                 tr("Open the scanning window full screen: the picture "
                                    "fills the screen and the caption is large. Escape, or "
                                    "going to another window of the console, leaves it."));
    escapeStops_ = optionCheckBox(frame, QStringLiteral("Échap arrête l'envoi"), "escape_stops",
                                  tr("Escape pressed in the scanning window stops the cards "
                                     "being sent, as it does in the other windows. Leave it off "
                                     "when the pupil uses a keyboard, so that no key stops the "
                                     "robot by accident."));
    // Dark red text; it keeps its room while hidden, so the options do not move when a problem
    // appears or goes.
    problems_ = new QLabel(frame);
    problems_->setObjectName(QStringLiteral("options_problem"));
    problems_->setWordWrap(true);
    QPalette warning = problems_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xa0, 0x00, 0x00));
    problems_->setPalette(warning);
    QSizePolicy keepRoom = problems_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    problems_->setSizePolicy(keepRoom);
    problems_->hide();
}

void Scrolling_Mod_Configuration::layOutOptions(QWidget* frame) {
    const auto text = [frame](const QString& t) {
        return label(t, frame);
    };
    // The trailing stretch keeps each line's widgets packed at its left.
    const auto line = [](std::initializer_list<QWidget*> widgets) {
        auto* l = new QHBoxLayout;
        l->setSpacing(6);
        for (QWidget* w : widgets)
            l->addWidget(w);
        l->addStretch();
        return l;
    };
    // Labels, boxes and units line up in the first columns; the rest of each row follows.
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(4);
    const QString ms = QStringLiteral("ms");
    grid->addWidget(text(QStringLiteral("Temps de défilement :")), 0, 0);
    grid->addWidget(scrollTime_, 0, 1);
    grid->addWidget(text(ms), 0, 2);
    // Column 3 holds right-aligned labels for the list or box in column 4; the confirmation list
    // has none.
    grid->addWidget(text(QStringLiteral("Son :")), 0, 3, Qt::AlignRight);
    grid->addWidget(soundMod_, 0, 4);
    grid->addLayout(line({useCategory_, autoReturn_}), 0, 5);
    grid->addWidget(text(QStringLiteral("Temps de confirmation :")), 1, 0);
    grid->addWidget(confirmTime_, 1, 1);
    grid->addWidget(text(ms), 1, 2);
    grid->addWidget(confirmMod_, 1, 4);
    grid->addLayout(line({showCountdown_}), 1, 5);
    grid->addWidget(text(QStringLiteral("Anti-rebond :")), 2, 0);
    grid->addWidget(debounceTime_, 2, 1);
    grid->addWidget(text(ms), 2, 2);
    grid->addWidget(text(QStringLiteral("Grâce :")), 2, 3, Qt::AlignRight);
    grid->addLayout(line({graceTime_, text(ms)}), 2, 4);
    grid->addLayout(line({text(QStringLiteral("Premier élément :")), firstElementDelay_,
                          text(QStringLiteral("× le temps de défilement"))}),
                    2, 5);
    grid->addWidget(text(QStringLiteral("Touche du contacteur :")), 3, 0);
    // The key box spans columns 1 and 2, the time boxes' and units' columns.
    grid->addWidget(switchKeyBox_, 3, 1, 1, 2);
    // Buttons and the last check boxes share one line over columns 3 to 5.
    grid->addLayout(line({learnKey_, forgetKey_, fullScreen_, escapeStops_}), 3, 3, 1, 3);
    // The problem line spans all six columns; column 5 takes the spare width.
    grid->addWidget(problems_, 4, 0, 1, 6);
    grid->setColumnStretch(5, 1);
    // Room for two lines of reasons even while hidden.
    problems_->setMinimumHeight(2 * problems_->fontMetrics().lineSpacing());
}

void Scrolling_Mod_Configuration::connectOptions() {
    // Each change saves; typing into a list's own text only changes the live value.
    const auto saveOptions = [this] {
        optionsEdited();
        save_scrollConfiguration();
    };
    for (QCheckBox* box : {useCategory_, autoReturn_, showCountdown_, fullScreen_, escapeStops_})
        connect(box, &QCheckBox::toggled, this, saveOptions);
    // activated fires only on a user's choice, not when fill sets the text, so filling never saves
    // through here.
    connect(soundMod_, &QComboBox::activated, this, saveOptions);
    connect(confirmMod_, &QComboBox::activated, this, saveOptions);
    // Typing into a list's text, or fill setting it, only updates the live options, and
    // optionsEdited does nothing while the logic is loading.
    connect(soundMod_, &QComboBox::editTextChanged, this,
            &Scrolling_Mod_Configuration::optionsEdited);
    connect(confirmMod_, &QComboBox::editTextChanged, this,
            &Scrolling_Mod_Configuration::optionsEdited);
    for (const CheckedBox& checked : checked_) {
        QLineEdit* box = checked.box;
        // Each time box is checked before anything is passed on; its box is captured so
        // checkedBoxEdited knows which one changed.
        connect(box, &QLineEdit::textChanged, this, [this, box] { checkedBoxEdited(box); });
    }
    connect(learnKey_, &QPushButton::clicked, this, &Scrolling_Mod_Configuration::learnSwitchKey);
    // An ongoing learning ends first; the empty text then disables the forget button again.
    connect(forgetKey_, &QPushButton::clicked, this, [this, saveOptions] {
        stopLearning();
        setSwitchKey(QString());
        saveOptions();
    });
}

void Scrolling_Mod_Configuration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show the application asks for reloads; a spontaneous one from the window system, such
    // as after restoring a minimised window, leaves the controls as they are.
    if (!event->spontaneous())
        logic_.load_scrollConfiguration();
}

// Each time box has its own checker; any other box is always usable.
Result<void> Scrolling_Mod_Configuration::check(const QLineEdit* box) const {
    const QString text = box->text();
    if (box == scrollTime_)
        return usable(checkScrollingTime(text));
    if (box == confirmTime_)
        return usable(checkConfirmTime(text));
    if (box == debounceTime_)
        return usable(checkDebounceTime(text));
    // The grace time is checked against the scroll time as the scanning would use it: the stored
    // scroll time while the scroll box's text is unusable.
    if (box == graceTime_)
        return usable(checkGraceTime(text, usableText(scrollTime_)));
    if (box == firstElementDelay_)
        return usable(checkFirstElementDelay(text));
    return {};
}

// Boxes not in checked_ give their text as it stands.
QString Scrolling_Mod_Configuration::usableText(const QLineEdit* box) const {
    for (const CheckedBox& checked : checked_) {
        if (checked.box == box)
            return check(box) ? box->text() : checked.stored;
    }
    return box->text();
}

// Every time box is checked again, not only the one edited, since the grace check depends on the
// scroll time.
bool Scrolling_Mod_Configuration::markProblems(const QLineEdit* edited) {
    QStringList problems;
    bool editedUsable = true;
    for (const CheckedBox& checked : checked_) {
        const QString problem = check(checked.box).error();
        // Marked: dark text on light red; usable: the palette of the window again.
        QPalette marked;
        if (!problem.isEmpty()) {
            marked = checked.box->palette();
            marked.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
            marked.setColor(QPalette::Text, QColor(0x1e, 0x1e, 0x1e));
        }
        checked.box->setPalette(marked);
        checked.box->setToolTip(problem.isEmpty()
                                    ? checked.toolTip
                                    : checked.toolTip + QStringLiteral("\n\n") + problem);
        // The reason, or an empty text, also stays on the box as its "problem" property.
        checked.box->setProperty("problem", problem);
        if (!problem.isEmpty())
            problems.append(problem + tr(" It is not stored."));
        if (checked.box == edited)
            editedUsable = problem.isEmpty();
    }
    // A save that the settings file refuses is said here too, until a write goes through.
    if (!settings_.problem().isEmpty())
        problems.append(settings_.problem());
    problems_->setText(problems.join(u'\n'));
    problems_->setVisible(!problems.isEmpty());
    // True also when no box, or one outside checked_, is given.
    return editedUsable;
}

void Scrolling_Mod_Configuration::checkedBoxEdited(QLineEdit* box) {
    // While filling, fill's own markProblems call marks the boxes once all of them hold their
    // values.
    if (logic_.loading())
        return;
    // A text the scanning cannot use changes nothing: it is marked and waits to be corrected.
    if (!markProblems(box))
        return;
    optionsEdited();
    save_scrollConfiguration();
    // The scroll time also goes to the logic on its own, after the save.
    if (box == scrollTime_)
        logic_.setScrollTime(box->text());
}

// The mode lists give their current text unchecked; the switch key is the stored text, not what
// its box displays.
ScanningOptions Scrolling_Mod_Configuration::options() const {
    ScanningOptions o;
    o.useCategory = useCategory_->isChecked();
    o.autoReturn = autoReturn_->isChecked();
    o.scrollingTime = usableText(scrollTime_);
    o.soundMod = soundMod_->currentText();
    o.confirmTime = usableText(confirmTime_);
    o.confirmMod = confirmMod_->currentText();
    o.debounceTime = usableText(debounceTime_);
    o.graceTime = usableText(graceTime_);
    o.firstElementDelay = usableText(firstElementDelay_);
    o.switchKey = switchKey_;
    o.showCountdown = showCountdown_->isChecked();
    o.fullScreen = fullScreen_->isChecked();
    o.escapeStops = escapeStops_->isChecked();
    return o;
}

ScrollConfiguration Scrolling_Mod_Configuration::configuration() const {
    ScrollConfiguration config;
    // The lists are built in allCardNames order; fill reads them back by the same index.
    for (const QString& card : allCardNames()) {
        const Row& row = rows_[card];
        config.scrolling.append(row.check->isChecked());
        config.categories.append(row.text->text());
    }
    config.options = options();
    return config;
}

void Scrolling_Mod_Configuration::optionsEdited() {
    // Filling the controls changes them one at a time, so the partial options are never pushed to
    // the logic.
    if (!logic_.loading())
        logic_.setOptions(options());
}

void Scrolling_Mod_Configuration::fill(const ScrollConfiguration& config) {
    const QStringList& cards = allCardNames();
    for (int i = 0; i < cards.size(); ++i) {
        const Row& row = rows_[cards[i]];
        // value(i) past the end of a shorter list gives false and an empty text, so the remaining
        // rows are unchecked and emptied.
        row.check->setChecked(config.scrolling.value(i));
        setTextKeepingTyping(row.text, config.categories.value(i));
    }
    const ScanningOptions& o = config.options;
    useCategory_->setChecked(o.useCategory);
    autoReturn_->setChecked(o.autoReturn);
    // Set only on a change, so an unchanged value leaves the list's edit text and cursor as they
    // are.
    if (soundMod_->currentText() != o.soundMod)
        soundMod_->setCurrentText(o.soundMod);
    if (confirmMod_->currentText() != o.confirmMod)
        confirmMod_->setCurrentText(o.confirmMod);
    // Same order as checked_ was built in buildOptions; reordering one means reordering the other.
    const QString stored[] = {o.scrollingTime, o.confirmTime, o.debounceTime, o.graceTime,
                              o.firstElementDelay};
    for (int i = 0; i < checked_.size(); ++i)
        checked_[i].stored = stored[i];
    for (const CheckedBox& checked : checked_) {
        // After a save, a box that holds a text the scanning cannot use keeps it, to be
        // corrected; opening the window shows what is stored.
        if (!reloadingAfterSave_ || check(checked.box))
            setTextKeepingTyping(checked.box, checked.stored);
    }
    showCountdown_->setChecked(o.showCountdown);
    fullScreen_->setChecked(o.fullScreen);
    escapeStops_->setChecked(o.escapeStops);
    // Also shows the key's native name and enables forgetting when a key is set.
    setSwitchKey(o.switchKey);
    // Marks are computed only after every box and stored value is in place.
    markProblems();
}

void Scrolling_Mod_Configuration::save_scrollConfiguration() {
    if (logic_.loading())
        return;
    // The whole file is read and rewritten, so keys of other parts of the file are kept.
    IniFile ini = settings_.load();
    // A save that fails leaves the file as it was; the controls then keep what the user set
    // instead of being filled again from the old file.
    if (!settings_.report(writeScrollConfiguration(ini, configuration())) || !settings_.save(ini))
        return;
    // The catalogue keeps what is wrong with the file, for whoever asks it for a card.
    (void)cardList_.init();
    // True only during this call, so only a fill reached through it keeps unusable box texts.
    reloadingAfterSave_ = true;
    logic_.load_scrollConfiguration();
    reloadingAfterSave_ = false;
}

void Scrolling_Mod_Configuration::setSwitchKey(const QString& text) {
    switchKey_ = text;
    const int key = switchKeyFrom(text);
    // A text switchKeyFrom turns into a key shows as that key's native name; one it gives 0 for
    // shows as typed, an empty one as the placeholder.
    switchKeyBox_->setText(key == 0 ? text : QKeySequence(key).toString(QKeySequence::NativeText));
    // Forgetting is offered only while a key is set.
    forgetKey_->setEnabled(!text.isEmpty());
}

void Scrolling_Mod_Configuration::learnSwitchKey() {
    // A second click while waiting changes nothing.
    if (learning_)
        return;
    learning_ = true;
    learnKey_->setText(QStringLiteral("Appuyez sur la touche…"));
    // The button waits with the focus and takes the next key itself, the switch keys too; a
    // click elsewhere, the focus going elsewhere or Escape gives up.
    learnKey_->setProperty("takesEveryKey", true);
    learnKey_->setFocus(Qt::OtherFocusReason);
    // From now on every event of every object passes through eventFilter until stopLearning
    // removes it.
    qApp->installEventFilter(this);
}

void Scrolling_Mod_Configuration::stopLearning() {
    // Does nothing when not learning, so each way of giving up can call it.
    if (!learning_)
        return;
    learning_ = false;
    qApp->removeEventFilter(this);
    learnKey_->setProperty("takesEveryKey", QVariant());
    learnKey_->setText(QStringLiteral("Apprendre une touche"));
}

bool Scrolling_Mod_Configuration::eventFilter(QObject* watched, QEvent* event) {
    // Not learning: events pass through untouched.
    if (!learning_)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (watched != learnKey_) {
        // A press of a mouse button anywhere but on the waiting button gives up.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // Only a press sent to a widget gives up, and the press is not consumed, so the click
            // still acts on what it hit.
            if (qobject_cast<QWidget*>(watched))
                stopLearning();
        }
        return false;
    }
    // The focus leaving the button gives up, whatever takes it.
    if (type == QEvent::FocusOut) {
        stopLearning();
        return false;
    }
    // Accepting ShortcutOverride keeps shortcuts from taking the key, so it reaches the button as
    // a KeyPress; releases are swallowed.
    if (type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    switch (key) {
    case Qt::Key_Escape:
        // Escape gives up and keeps the switch key as it was.
        stopLearning();
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return true; // a modifier on its own: wait for the key itself
    default:
        break;
    }
    // Learning ends first, so the filter is gone and the button's caption restored before the new
    // key is saved and the scanning reloaded.
    stopLearning();
    setSwitchKey(switchKeyText(key));
    optionsEdited();
    save_scrollConfiguration();
    return true;
}
