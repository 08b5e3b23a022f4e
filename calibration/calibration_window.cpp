#include "calibration_window.h"

#include "card_names.h"
#include "com.h"
#include "console_state.h"
#include "numbers.h"
#include "prompts.h"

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

} // namespace

Calibration::Calibration(ConsoleState& state, Com& com, UserPrompts& prompts, QWidget* mainWindow,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state), com_(com), prompts_(prompts), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Calibration"));
    setWindowTitle(QStringLiteral("Calibration"));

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

    auto* frames = new QHBoxLayout;
    frames->addWidget(targets);
    frames->addWidget(tests);
    frames->addWidget(results);

    auto* saveButton = new QPushButton(QStringLiteral("Sauver"));
    saveButton->setObjectName(QStringLiteral("save_Calibrate"));
    connect(saveButton, &QPushButton::clicked, this, &Calibration::save);
    progressLabel_ = new QLabel;
    progressLabel_->setObjectName(QStringLiteral("LabelProgress"));
    progressLabel_->setAlignment(Qt::AlignCenter);
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("ProgressBarSend"));
    progressBar_->setRange(0, 100 * barScale);
    progressBar_->setTextVisible(false);
    progressBar_->setVisible(false);
    progressLabel_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(saveButton);
    layout->addWidget(progressLabel_);
    layout->addWidget(progressBar_);
    // The window keeps its size when the progress display appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    progressLabel_->setMinimumHeight(progressLabel_->sizeHint().height());
}

void Calibration::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        load();
}

void Calibration::load() {
    const QLocale locale;
    for (const QString& card : movementCardNames()) {
        const CardRef record = state_.cardList.listByName().find(card);
        targets_[card]->setText(record ? formatNumber(record->target, locale) : QString());
        results_[card]->setText(record ? formatNumber(record->result, locale) : QString());
    }
    if (!state_.cardList.init())
        prompts_.error(state_.cardList.error());
}

void Calibration::runTest(const QString& card) {
    const QString text = targets_[card]->text();
    const auto number = parseUserNumber(text, QLocale());
    const double target = number ? nearest(*number) : 0;
    if (!number || target < std::numeric_limits<std::int16_t>::min() ||
        target > std::numeric_limits<std::int16_t>::max()) {
        prompts_.error(QStringLiteral("The target of %1 (\"%2\") is not a whole number from "
                                      "-32768 to 32767; nothing was sent.")
                           .arg(card, text));
        return;
    }
    const CardRef record = state_.cardList.listByName().find(card);
    if (!record) {
        prompts_.error(state_.cardList.isValid() ? unknownCardMessage(card)
                                                 : state_.cardList.error());
        return;
    }
    com_.sendCalibrationTest(record, static_cast<std::int16_t>(target), state_.port, *this);
}

void Calibration::save() {
    // The catalogue reads these values back with either decimal separator; anything else would
    // leave it unable to load, so nothing is saved until every box holds a number or nothing.
    const auto check = [&](const QHash<QString, QLineEdit*>& boxes, const QString& what) {
        for (const QString& card : movementCardNames()) {
            const QString text = boxes[card]->text();
            if (!text.trimmed().isEmpty() && !parseDecimal(text)) {
                prompts_.error(QStringLiteral("The %1 of %2 (\"%3\") is not a number; nothing "
                                              "was saved.")
                                   .arg(what, card, text));
                return false;
            }
        }
        return true;
    };
    if (!check(targets_, QStringLiteral("target")) || !check(results_, QStringLiteral("result")))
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
    if (!state_.cardList.init())
        prompts_.error(state_.cardList.error());
}

void Calibration::setWindowsEnabled(bool enabled) {
    if (mainWindow_)
        mainWindow_->setEnabled(enabled);
    setEnabled(enabled);
}

void Calibration::setProgressVisible(bool visible) {
    progressBar_->setVisible(visible);
    progressLabel_->setVisible(visible);
}

void Calibration::setProgressValue(double value) {
    progressBar_->setValue(static_cast<int>(nearest(value * barScale)));
}

void Calibration::setProgressText(const QString& text) {
    progressLabel_->setText(text);
    progressLabel_->repaint();
}
