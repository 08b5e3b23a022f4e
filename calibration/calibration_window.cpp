#include "calibration_window.h"

#include "card_names.h"
#include "com.h"
#include "console_state.h"
#include "numbers.h"
#include "prompts.h"
#include "settings_store.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <limits>

namespace {

// The bar counts in hundredths, so that the test's fractional values show as they are.
constexpr int barScale = 100;

QString unitOf(const QString& card) {
    return isTranslationCard(card) ? QStringLiteral("cm") : QStringLiteral("°");
}

// Targets and results carry the sign of the card's step: negative for the backward moves and the
// right turns. A number of the other sign would give the card a corrected step of the wrong
// sign, or a test without the card; it is refused with the reason, naming the row.
Result<void> checkSign(const CardRef& card, bool target, const QString& text, double number) {
    if (!card || card->value == 0 || number == 0 || (number < 0) == (card->value < 0))
        return {};
    const bool negative = card->value < 0;
    const QString message =
        target ? (negative ? Calibration::tr("The target of %1 (\"%2\") must be negative, like the "
                                             "step of %1 (%3 %4)")
                           : Calibration::tr("The target of %1 (\"%2\") must be positive, like the "
                                             "step of %1 (%3 %4)"))
               : (negative ? Calibration::tr("The result of %1 (\"%2\") must be negative, like the "
                                             "step of %1 (%3 %4)")
                           : Calibration::tr("The result of %1 (\"%2\") must be positive, like the "
                                             "step of %1 (%3 %4)"));
    return Failure(
        message.arg(card->name, text, formatNumber(card->value, QLocale()), unitOf(card->name)));
}

} // namespace

Calibration::Calibration(ConsoleState& state, Com& com, UserPrompts& prompts, QWidget* mainControls,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state), com_(com), prompts_(&prompts), mainControls_(mainControls),
      progress_(this, [this] { com_.stop(); }) {
    setObjectName(QStringLiteral("Calibration"));
    setWindowTitle(QStringLiteral("Calibration"));

    QLayout* frames = buildFrames();

    save_ = new QPushButton(QStringLiteral("Sauver"));
    save_->setObjectName(QStringLiteral("save_Calibrate"));
    connect(save_, &QPushButton::clicked, this, &Calibration::save);

    buildNotice();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(save_);
    layout->addLayout(buildProgressDisplay());
    layout->addWidget(notice_);
    // The window keeps its size when the progress display appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Another console saved its calibration: the catalogue takes it, and the boxes show it.
    connect(&state_.settings, &SettingsStore::changedElsewhere, this,
            &Calibration::showSavedElsewhere);
    state_.settings.watchForChanges();
}

// The progress of a test: its label and the time left above the bar, the stop beside it.
QLayout* Calibration::buildProgressDisplay() {
    progress_.label()->setAlignment(Qt::AlignCenter);
    progress_.label()->setMinimumHeight(progress_.label()->sizeHint().height());
    progress_.bar()->setRange(0, 100 * barScale);
    auto* grid = new QGridLayout;
    grid->addWidget(progress_.label(), 0, 0);
    grid->addWidget(progress_.timeLeft(), 0, 1);
    grid->addWidget(progress_.bar(), 1, 0);
    grid->addWidget(progress_.stopButton(), 1, 1);
    grid->setVerticalSpacing(3);
    return grid;
}

// The three frames side by side: the targets, the tests, the results.
QLayout* Calibration::buildFrames() {
    auto* targets = new QGroupBox(QStringLiteral("Objectifs"));
    auto* tests = new QGroupBox(QStringLiteral("Testes"));
    auto* results = new QGroupBox(QStringLiteral("Resultats"));
    auto* targetGrid = new QGridLayout(targets);
    auto* testColumn = new QVBoxLayout(tests);
    auto* resultGrid = new QGridLayout(results);
    const auto box = [&](const QString& name, QGridLayout* grid, int row) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaximumWidth(90);
        grid->addWidget(edit, row, 0);
        grid->addWidget(new QLabel(unitOf(name.section(u'_', 0, 1))), row, 1);
        return edit;
    };
    // Tab order runs down each frame: the targets, the tests, then the results.
    int row = 0;
    for (const QString& card : movementCardNames())
        targets_.insert(card, box(card + QStringLiteral("_Target"), targetGrid, row++));
    for (const QString& card : movementCardNames()) {
        auto* test = new QPushButton(cardButtonCaption(card));
        test->setObjectName(card + QStringLiteral("_button"));
        connect(test, &QPushButton::clicked, this, [this, card] { runTest(card); });
        testColumn->addWidget(test);
    }
    row = 0;
    for (const QString& card : movementCardNames())
        results_.insert(card, box(card + QStringLiteral("_Result"), resultGrid, row++));

    inputs_ = {targets, tests, results};
    auto* frames = new QHBoxLayout;
    frames->addWidget(targets);
    frames->addWidget(tests);
    frames->addWidget(results);
    return frames;
}

void Calibration::buildNotice() {
    // A "Sauver" that the settings file refuses is said here, until a write goes through; a
    // save that went through is confirmed here.
    notice_ = new QLabel;
    notice_->setObjectName(QStringLiteral("Notice"));
    notice_->setWordWrap(true);
    notice_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    noticePalette_ = notice_->palette();
    showNotice();
    connect(&state_.settings, &SettingsStore::problemChanged, notice_, [this] { showNotice(); });
}

void Calibration::showNotice() {
    const QString problem = state_.settings.problem();
    QPalette palette = noticePalette_;
    if (!problem.isEmpty())
        palette.setColor(QPalette::WindowText, QColor(0xa0, 0x00, 0x00));
    notice_->setPalette(palette);
    notice_->setText(problem.isEmpty() ? saved_ : problem);
    notice_->setVisible(!notice_->text().isEmpty());
}

void Calibration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        load();
}

void Calibration::load() {
    saved_.clear();
    showNotice();
    fillBoxes(false);
    rebuildCatalogue();
}

void Calibration::fillBoxes(bool keepTyped) {
    const QLocale locale;
    const auto fill = [&](QLineEdit* box, const CardRef& record, double CardClass::*value) {
        // A box typed into since it was filled keeps what the user typed, to be saved.
        if (keepTyped && box->text() != filled_.value(box))
            return;
        box->setText(record ? formatNumber((*record).*value, locale) : QString());
        filled_.insert(box, box->text());
    };
    for (const QString& card : movementCardNames()) {
        const CardRef record = state_.cardList.listByName().find(card);
        fill(targets_[card], record, &CardClass::target);
        fill(results_[card], record, &CardClass::result);
    }
}

void Calibration::showSavedElsewhere() {
    // A file that cannot be read now shows nothing new; a catalogue that the file cannot give
    // is said when it is used.
    if (!state_.settings.readable())
        return;
    (void)state_.cardList.init();
    fillBoxes(true);
}

void Calibration::rebuildCatalogue() {
    // A settings file that cannot be read is said in the notice already.
    if (!state_.cardList.init() && state_.settings.readable())
        prompts_->error(state_.cardList.error());
}

void Calibration::runTest(const QString& card) {
    const QString text = targets_[card]->text();
    const auto number = parseUserNumber(text, QLocale());
    const double target = number ? nearest(*number) : 0;
    if (!number || target < std::numeric_limits<std::int16_t>::min() ||
        target > std::numeric_limits<std::int16_t>::max()) {
        prompts_->error(tr("The target of %1 (\"%2\") is not a number from -32768 to "
                           "32767; nothing was sent.")
                            .arg(card, text));
        return;
    }
    const CardRef record = state_.cardList.listByName().find(card);
    if (!record) {
        prompts_->error(state_.cardList.isValid() ? unknownCardMessage(card)
                                                  : state_.cardList.error());
        return;
    }
    if (const Result<void> sign = checkSign(record, true, text, target); !sign) {
        prompts_->error(sign.error() + tr("; nothing was sent."));
        return;
    }
    emit aboutToSend();
    com_.sendCalibrationTest(record, static_cast<std::int16_t>(target), state_.port, *this);
}

void Calibration::save() {
    // The catalogue reads these values back with either decimal separator; anything else would
    // leave it unable to load, so nothing is saved until every box holds a number of the card's
    // sign, or nothing.
    const auto check = [&](const QHash<QString, QLineEdit*>& boxes, bool target) {
        for (const QString& card : movementCardNames()) {
            const QString text = boxes[card]->text();
            if (text.trimmed().isEmpty())
                continue;
            const auto number = parseDecimal(text);
            if (!number) {
                prompts_->error(
                    (target ? tr("The target of %1 (\"%2\") is not a number; nothing was saved.")
                            : tr("The result of %1 (\"%2\") is not a number; nothing was saved."))
                        .arg(card, text));
                return false;
            }
            if (const Result<void> sign =
                    checkSign(state_.cardList.listByName().find(card), target, text, *number);
                !sign) {
                prompts_->error(sign.error() + tr("; nothing was saved."));
                return false;
            }
        }
        return true;
    };
    if (!check(targets_, true) || !check(results_, false))
        return;
    IniFile ini = state_.settings.load();
    for (const auto& [section, boxes] :
         {std::pair{QStringLiteral("target"), &targets_}, {QStringLiteral("result"), &results_}}) {
        for (const QString& card : movementCardNames()) {
            if (!state_.settings.report(ini.setValue(section, card, (*boxes)[card]->text())))
                return;
        }
    }
    if (!state_.settings.save(ini))
        return;
    for (QLineEdit* box : std::as_const(filled_).keys())
        filled_.insert(box, box->text());
    saved_ = tr("The calibration was saved to the settings file.");
    showNotice();
    rebuildCatalogue();
}

void Calibration::setWindowsEnabled(bool enabled) {
    // The display learns where the focus is first, and gives it back last (see
    // TransmissionProgress::setSending).
    if (!enabled)
        progress_.setSending(true);
    if (mainControls_)
        mainControls_->setEnabled(enabled);
    // Only the progress display and its stop stay alive while a test goes out.
    for (QWidget* w : std::as_const(inputs_))
        w->setEnabled(enabled);
    save_->setEnabled(enabled);
    if (enabled)
        progress_.setSending(false);
}

void Calibration::setProgressVisible(bool visible) {
    progress_.setVisible(visible);
}

void Calibration::setTimeLeft(qint64 ms) {
    progress_.setTimeLeft(ms);
}

void Calibration::setProgressValue(double value) {
    progress_.bar()->setValue(static_cast<int>(nearest(value * barScale)));
}

void Calibration::setProgressText(const QString& text) {
    progress_.label()->setText(text);
    progress_.label()->repaint();
}
