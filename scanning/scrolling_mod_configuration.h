#pragma once

#include "scroll_configuration.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScanningLogic;
class SettingsStore;
class cardListClass;

// The configuration window "Configuration mode défilement": for every card whether it takes
// part in scanning and its category, the scanning options and the comforts of switch access.
// It has no OK button: every change is saved at once (all the keys in one write), the catalogue
// is rebuilt and the scanning starts again with the new values. Its controls hold the live
// option values of the scanning.
//
// A time or delay that the scanning cannot use is marked in its box with the reason and is not
// stored: the settings file and the scanning keep the value before it until the box holds one
// that can be used.
class Scrolling_Mod_Configuration : public QWidget {
    Q_OBJECT
public:
    Scrolling_Mod_Configuration(SettingsStore& settings, cardListClass& cardList,
                                ScanningLogic& logic, QWidget* parent = nullptr);

    // Saves the whole configuration as the controls hold it, rebuilds the catalogue and reloads
    // the scanning. Does nothing while the scanning is loading (filling these controls).
    void save_scrollConfiguration();

    // The configuration as the controls hold it, with the stored value in place of a time the
    // scanning cannot use.
    ScrollConfiguration configuration() const;
    ScanningOptions options() const;

    // "Apprendre une touche": the next key pressed while the button waits with the focus
    // becomes the switch key; Escape, a click elsewhere or the focus going elsewhere gives up.
    void learnSwitchKey();
    bool learningSwitchKey() const { return learning_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QCheckBox* check = nullptr;
        QLineEdit* text = nullptr;
    };

    // A box whose text is checked before it is stored.
    struct CheckedBox {
        QLineEdit* box = nullptr;
        QString toolTip;
        QString stored; // what the settings file holds
    };

    QWidget* buildCards();
    QWidget* buildOptions();
    void buildTimingOptions(QWidget* frame);
    void buildSwitchOptions(QWidget* frame);
    void layOutOptions(QWidget* frame);
    void connectOptions();
    void fill(const ScrollConfiguration& config);
    // What another program saved of the scanning's keys: the catalogue is rebuilt and the
    // scanning reloaded, as after a save here.
    void showSavedElsewhere();
    void optionsEdited();
    void checkedBoxEdited(QLineEdit* box);
    // Marks every checked box by what its text gives and shows the reasons; true when the box
    // given can be used.
    bool markProblems(const QLineEdit* edited = nullptr);
    // Whether the scanning can use the text of a checked box; a failure says why.
    Result<void> check(const QLineEdit* box) const;
    // The text of a checked box, or the stored one while the box's cannot be used.
    QString usableText(const QLineEdit* box) const;
    void setSwitchKey(const QString& text);
    void stopLearning();

    SettingsStore& settings_;
    cardListClass& cardList_;
    ScanningLogic& logic_;
    QHash<QString, Row> rows_; // by card name
    QLineEdit* scrollTime_ = nullptr;
    QComboBox* soundMod_ = nullptr;
    QCheckBox* useCategory_ = nullptr;
    QCheckBox* autoReturn_ = nullptr;
    QLineEdit* confirmTime_ = nullptr;
    QComboBox* confirmMod_ = nullptr;
    QLineEdit* debounceTime_ = nullptr;
    QLineEdit* graceTime_ = nullptr;
    QLineEdit* firstElementDelay_ = nullptr;
    QLineEdit* switchKeyBox_ = nullptr;
    QPushButton* learnKey_ = nullptr;
    QPushButton* forgetKey_ = nullptr;
    QCheckBox* showCountdown_ = nullptr;
    QCheckBox* fullScreen_ = nullptr;
    QCheckBox* escapeStops_ = nullptr;
    QLabel* problems_ = nullptr;
    QList<CheckedBox> checked_;
    QString switchKey_;
    bool learning_ = false;
    bool reloadingAfterSave_ = false;
};
