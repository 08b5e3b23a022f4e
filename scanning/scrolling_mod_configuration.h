#pragma once

#include "scroll_configuration.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class ScanningLogic;
class SettingsStore;
class cardListClass;

// The configuration window "Configuration mode défilement": for every card whether it takes
// part in scanning and its category, and the scanning options. It has no OK button: every change
// is saved at once (all 188 keys in one write), the catalogue is rebuilt and the scanning starts
// again with the new values. Its controls hold the live option values of the scanning.
class Scrolling_Mod_Configuration : public QWidget {
    Q_OBJECT
public:
    Scrolling_Mod_Configuration(SettingsStore& settings, cardListClass& cardList,
                                ScanningLogic& logic, QWidget* parent = nullptr);

    // Saves the whole configuration as the controls hold it, rebuilds the catalogue and reloads
    // the scanning. Does nothing while the scanning is loading (filling these controls).
    void save_scrollConfiguration();

    // The configuration as the controls hold it.
    ScrollConfiguration configuration() const;
    ScanningOptions options() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QCheckBox* check = nullptr;
        QLineEdit* text = nullptr;
    };

    QWidget* buildCards();
    QWidget* buildOptions();
    void fill(const ScrollConfiguration& config);
    void optionsEdited();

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
};
