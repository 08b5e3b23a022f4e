#include "console_fakes.h"
#include "console_state.h"
#include "program_editor.h"
#include "recording_prompts.h"
#include "test_settings.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct ProgramEditorFixture : ::testing::Test {
    TestSettings settings;
    RecordingPrompts prompts;
    RecordingSender sender;
    FakeDialogs dialogs;
    std::unique_ptr<ConsoleState> state;
    std::unique_ptr<ProgramEditor> editor;

    // After the test has changed the settings file.
    void open(const QStringList& entries = {}) {
        state = std::make_unique<ConsoleState>(settings.path(), "/opt/ruvo");
        editor = std::make_unique<ProgramEditor>(state->cardList, sender, prompts, state->settings,
                                                 dialogs);
        editor->program().setEntries(entries);
    }
    int selected() const { return editor->program().selected(); }
};

} // namespace

TEST_F(ProgramEditorFixture, StepsForwardAndBackward) {
    settings.set("revert", "TD_90", "");
    open({"AV_10", "TD_90"});
    editor->stepForward(); // nothing selected
    editor->stepBackward();
    EXPECT_TRUE(sender.sent.isEmpty());

    editor->program().select(0);
    editor->stepForward();
    EXPECT_EQ(selected(), 1);
    editor->stepForward();
    EXPECT_EQ(selected(), 1); // the last entry stays selected
    EXPECT_EQ(sender.sent, QStringList({"AV_10", "TD_90"}));

    sender.sent.clear();
    editor->stepBackward(); // undoes AV_10
    EXPECT_EQ(sender.sent, QStringList({"RE_10"}));
    EXPECT_EQ(selected(), 0);
    editor->stepBackward(); // first entry: nothing
    EXPECT_EQ(sender.sent, QStringList({"RE_10"}));

    // TD_90 has no reverse card: nothing is sent, the selection still moves back.
    editor->program().addCard("AV_1", false);
    editor->program().select(2);
    editor->stepBackward();
    EXPECT_EQ(sender.sent, QStringList({"RE_10"}));
    EXPECT_EQ(selected(), 1);

    // A failed transmission does not move the cursor, forwards or backwards.
    sender.accept = false;
    editor->stepForward();
    EXPECT_EQ(selected(), 1);
    editor->stepBackward();
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(ProgramEditorFixture, EntriesAndReverseCardsThatNameNoCardAreReported) {
    settings.set("revert", "AV_1", "0");
    QTemporaryDir dir;
    writeFileBytes(dir.filePath("p.ruvop"), "AV_1\r\nAV_99\r\n");
    open();
    editor->load(dir.filePath("p.ruvop"));
    editor->program().select(1);
    editor->stepForward();
    editor->stepBackward(); // AV_1's reverse card "0" names no card
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(selected(), 1);
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors[0].contains("Entry 2") && prompts.errors[0].contains("AV_99"));
    EXPECT_TRUE(prompts.errors[1].contains("entry 1") && prompts.errors[1].contains("\"0\""));
}

TEST_F(ProgramEditorFixture, AStepWithABrokenCatalogueSendsNothing) {
    settings.set("code", "AV_20", QString::number(TestSettings::codeOf("AV_1")));
    open({"AV_10", "TD_90"});
    editor->program().select(1);
    editor->stepForward();
    editor->stepBackward();
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(selected(), 1);
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_EQ(prompts.errors[0], state->cardList.error());
}

TEST_F(ProgramEditorFixture, SavesAndLoadsProgramFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dessin.ruvop");
    open({"AV_10", "TD_90", "B_C"});
    editor->save(path);
    EXPECT_EQ(readFileBytes(path), "AV_10\r\nTD_90\r\nB_C\r\n");
    EXPECT_EQ(settings.get("path", "programPath"), path);

    editor->program().clear();
    editor->program().select(0);
    editor->load(path);
    EXPECT_EQ(editor->program().entries(), QStringList({"AV_10", "TD_90", "B_C"}));
    EXPECT_EQ(selected(), -1);

    // A path that cannot be used is reported, and changes neither the program nor the settings.
    const QString missing = dir.filePath("none/x.ruvop");
    for (const QString& bad : {missing, QStringLiteral("  ")}) {
        editor->load(bad);
        editor->save(bad);
    }
    EXPECT_EQ(editor->program().entries(), QStringList({"AV_10", "TD_90", "B_C"}));
    ASSERT_EQ(prompts.errors.size(), 4);
    EXPECT_TRUE(prompts.errors[0].contains(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(prompts.errors[2], "No program file is given: choose one with \"Select Program\".");
    EXPECT_EQ(prompts.errors[3], prompts.errors[2]);
    EXPECT_EQ(settings.get("path", "programPath"), path);

    // Never over the settings file, which holds the cards.
    const QByteArray catalogue = readFileBytes(settings.path());
    editor->save(settings.path());
    EXPECT_EQ(readFileBytes(settings.path()), catalogue);
    ASSERT_EQ(prompts.errors.size(), 5);
    EXPECT_TRUE(prompts.errors[4].contains("it is the settings file"))
        << prompts.errors[4].toStdString();
}

// Save, when the program's file cannot be written any more, does not go on to what would lose
// the changes: the failure is said and the program stays as it is.
TEST_F(ProgramEditorFixture, AFailedSaveInTheQuestionLosesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("classe");
    QDir().mkpath(folder);
    const QString path = folder + "/p.ruvop";
    writeFileBytes(path, "AV_10\r\n");
    open();
    ASSERT_TRUE(editor->load(path));
    EXPECT_FALSE(editor->program().isModified());
    editor->program().addCard("TD_90", false);
    QDir(folder).removeRecursively();

    prompts.unsavedAnswer = UserPrompts::Unsaved::Save;
    bool proceeded = false;
    editor->whenChangesKept(nullptr, "clearing the list", [&] { proceeded = true; });
    EXPECT_FALSE(proceeded);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("Cannot save the program to"))
        << prompts.errors[0].toStdString();
    EXPECT_EQ(editor->program().entries(), QStringList({"AV_10", "TD_90"}));
    EXPECT_TRUE(editor->program().isModified());

    // Nothing to lose: no question.
    prompts.questions.clear();
    editor->program().undo();
    editor->whenChangesKept(nullptr, "clearing the list", [&] { proceeded = true; });
    EXPECT_TRUE(proceeded);
    EXPECT_TRUE(prompts.questions.isEmpty());
}
