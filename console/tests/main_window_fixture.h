#pragma once

#include "console_fakes.h"
#include "console_state.h"
#include "main_window.h"
#include "recording_prompts.h"
#include "test_settings.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The main window on a test settings file, its dialogs, programs, questions and single cards
// answered by fakes; found and clicked by its controls' names.
struct MainWindowFixture : ::testing::Test {
    TestSettings settings;
    std::unique_ptr<ConsoleState> state;
    RecordingPrompts prompts;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    RecordingSender sender;
    std::unique_ptr<Ruvo_Manager> window;

    void open() {
        makeState();
        makeWindow(sender);
    }
    void makeState() { state = std::make_unique<ConsoleState>(settings.path(), "/opt/ruvo"); }
    void makeWindow(CardSender& cardSender, DrawingRequests* drawings = nullptr) {
        window = std::make_unique<Ruvo_Manager>(
            *state,
            Ruvo_Manager::Services{prompts, dialogs, launcher, cardSender, nullptr, drawings});
    }
    template <typename T = QWidget> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    // A click, then whatever conversion and transmission it started run to their end.
    void click(const QString& name) {
        find<QAbstractButton>(name)->click();
        settle();
    }
    virtual void settle() { waitForConversion(); }
    void waitForConversion() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isConverting(); }, 60000));
    }
    // The drawing at path to convert at 10 cm with the nominal steps (the test file has no
    // calibration).
    void chooseDrawing(const QString& path) {
        click("UseCorrections");
        find<QLineEdit>("Size")->setText("10");
        find<QLineEdit>("imagePath")->setText(path);
    }
    void pressCards(const QStringList& cards) {
        for (const QString& c : cards)
            click(c + "_button");
    }
    QStringList listed() {
        QStringList items;
        auto* list = find<QListWidget>("ProgramCommandList");
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        return items;
    }
    void selectEntry(int row) { find<QListWidget>("ProgramCommandList")->setCurrentRow(row); }
    // The entry shown as selected, -1 when none is.
    int selectedEntry() {
        auto* list = find<QListWidget>("ProgramCommandList");
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
};
