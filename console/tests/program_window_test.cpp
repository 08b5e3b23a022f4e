// The main window's program and files as a teacher uses them: undo, the question before unsaved
// changes are lost, "Enregistrer sous…", the recent files, files dropped on the window, Return
// in the size, and the notices of saves.

#include "main_window_fixture.h"
#include "notice_line.h"
#include "preview_window.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct ProgramWindowFixture : MainWindowFixture {
    QTemporaryDir dir;

    // The window, shown and active as a teacher has it; again: as the console started anew.
    void open() {
        window.reset();
        MainWindowFixture::open();
        window->show();
        // The window's keys act while it is the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Cards pressed in programming mode.
    void pressCards(const QStringList& cards) {
        if (!find<QCheckBox>("programming")->isChecked())
            click("programming");
        MainWindowFixture::pressCards(cards);
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        writeFileBytes(path, bytes);
        return path;
    }
    QString notice() { return window->noticeLine()->shown(); }
    // The entries of a recent files' menu, as it shows them when it opens.
    QStringList recentMenu(const QString& button) {
        QMenu* menu = find<QToolButton>(button)->menu();
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* a : menu->actions())
            entries.append(a->text());
        return entries;
    }
    void chooseRecent(const QString& button, int index) {
        QMenu* menu = find<QToolButton>(button)->menu();
        emit menu->aboutToShow();
        menu->actions().at(index)->trigger();
    }
    // Drops files on a widget of the window as a file manager does.
    bool drop(QWidget* on, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls.append(QUrl::fromLocalFile(p));
        data.setUrls(urls);
        const QPoint at = on->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &dropped);
        return dropped.isAccepted();
    }
};

const QByteArray carre = "AV_10\r\nTD_90\r\n";

} // namespace

// "Effacer tout", "Charg. Program" and closing the window ask before the program's unsaved
// changes are lost, and each answer does what it says; once saved or discarded, nothing is
// asked again.
TEST_F(ProgramWindowFixture, UnsavedChangesAreNeverLostWithoutAsking) {
    enum class Trigger { Clear, Load, Close };
    using A = UserPrompts::Unsaved;
    const QStringList changed = {"AV_10", "TD_90", "AV_20"};
    const QByteArray saved = "AV_10\r\nTD_90\r\nAV_20\r\n";
    const struct {
        Trigger trigger;
        A answer;
        QStringList listAfter;
        QByteArray fileAfter;
        bool closed;
    } cases[] = {
        {Trigger::Clear, A::Save, {}, saved, false},
        {Trigger::Clear, A::Discard, {}, carre, false},
        {Trigger::Clear, A::Cancel, changed, carre, false},
        {Trigger::Load, A::Save, {"B_C"}, saved, false},
        {Trigger::Load, A::Discard, {"B_C"}, carre, false},
        {Trigger::Load, A::Cancel, changed, carre, false},
        {Trigger::Close, A::Save, {}, saved, true},
        {Trigger::Close, A::Discard, {}, carre, true},
        {Trigger::Close, A::Cancel, changed, carre, false},
    };
    const char* triggers[] = {"clearing the list", "loading another program",
                              "closing the console"};
    for (const auto& c : cases) {
        const auto trigger = static_cast<int>(c.trigger);
        SCOPED_TRACE(QStringLiteral("%1, answer %2")
                         .arg(triggers[trigger])
                         .arg(static_cast<int>(c.answer))
                         .toStdString());
        const QString path = file("carre.ruvop", carre);
        const QString other = file("autre.ruvop", "B_C\r\n");
        open();
        find<QLineEdit>("programPath")->setText(path);
        click("LoadProgram");
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("carre.ruvop — Ruvo Manager V3.7"));
        pressCards({"AV_20"});
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("carre.ruvop* — Ruvo Manager V3.7"));
        prompts.questions.clear();
        prompts.unsavedAnswer = c.answer;

        const auto fire = [&] {
            switch (c.trigger) {
            case Trigger::Clear:
                return click("ClearProgramCommandList");
            case Trigger::Load:
                // The path field names the program to load, not the one to save.
                find<QLineEdit>("programPath")->setText(other);
                return click("LoadProgram");
            case Trigger::Close:
                window->close();
                return;
            }
        };
        fire();
        EXPECT_EQ(prompts.questions,
                  QStringList{QStringLiteral("The program \"carre.ruvop\" has changes that have "
                                             "not been saved. Save them before %1?")
                                  .arg(triggers[trigger])});
        EXPECT_EQ(readFileBytes(path), c.fileAfter);
        EXPECT_EQ(window->isVisible(), !c.closed);
        if (c.closed)
            continue;
        EXPECT_EQ(listed(), c.listAfter);
        // Asked once only: saved or discarded, the same action goes ahead without a word.
        if (c.answer != A::Cancel && !window->program().isModified()) {
            prompts.questions.clear();
            fire();
            EXPECT_TRUE(prompts.questions.isEmpty());
        }
    }
}

// A program that was never saved has no file to be saved to: Save asks for one, and a file that
// exists is replaced only once the teacher has agreed.
TEST_F(ProgramWindowFixture, ANewProgramIsSavedWhereTheTeacherChooses) {
    const QString taken = file("pris.ruvop", "B_C\r\n");
    open();
    pressCards({"AV_10", "TD_90"});
    EXPECT_EQ(window->windowTitle(), "Ruvo Manager V3.7*");
    prompts.unsavedAnswer = UserPrompts::Unsaved::Save;

    // The dialog cancelled: nothing is saved, and the list stays.
    click("ClearProgramCommandList");
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].question.purpose, FileQuestion::Purpose::Save);
    EXPECT_EQ(dialogs.shown[0].title, "Save the program as");
    EXPECT_EQ(dialogs.shown[0].filters, QStringList({"Ruvo program (*.ruvop)", "Tous (*.*)"}));
    EXPECT_EQ(dialogs.shown[0].question.defaultSuffix, "ruvop");

    prompts.questions.clear();
    prompts.answer = false; // not over the file that exists: the dialog comes back
    dialogs.answers = {taken, dir.filePath("carre.ruvop")};
    click("ClearProgramCommandList");
    EXPECT_EQ(prompts.questions,
              QStringList({"The program has not been saved. Save it before clearing the list?",
                           QStringLiteral("The file \"%1\" exists already. Replace it with this "
                                          "program?")
                               .arg(QDir::toNativeSeparators(taken))}));
    EXPECT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(readFileBytes(taken), "B_C\r\n");
    EXPECT_EQ(readFileBytes(dir.filePath("carre.ruvop")), carre);
    EXPECT_TRUE(listed().isEmpty());
    // The path field is the teacher's: the save on the way leaves it alone.
    EXPECT_EQ(find<QLineEdit>("programPath")->text(), "");
    EXPECT_EQ(notice(), QStringLiteral("The program was saved to \"%1\".")
                            .arg(QDir::toNativeSeparators(dir.filePath("carre.ruvop"))));
}

TEST_F(ProgramWindowFixture, SaveAsWritesTheProgramToTheFileChosenWhichBecomesItsPath) {
    open();
    pressCards({"AV_10", "TD_90"});
    dialogs.answers = {dir.filePath("carre.ruvop")};
    click("SaveProgramAs");
    EXPECT_EQ(readFileBytes(dir.filePath("carre.ruvop")), carre);
    EXPECT_EQ(find<QLineEdit>("programPath")->text(), dir.filePath("carre.ruvop"));
    EXPECT_EQ(settings.get("path", "programPath"), dir.filePath("carre.ruvop"));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("carre.ruvop — Ruvo Manager V3.7"));
    EXPECT_EQ(notice(), QStringLiteral("The program was saved to \"%1\".")
                            .arg(QDir::toNativeSeparators(dir.filePath("carre.ruvop"))));
    // The next dialog opens where this one saved, proposing the program's file.
    dialogs.answers = {};
    click("SaveProgramAs");
    EXPECT_EQ(dialogs.shown.back().folder, dir.path());
    EXPECT_EQ(dialogs.shown.back().question.fileName, "carre.ruvop");

    // "Sauv. Program" and Ctrl+S save to the path field.
    pressCards({"B_C"});
    find<QLineEdit>("programPath")->setText(dir.filePath("copie.ruvop"));
    QTest::keyClick(find<QListWidget>("ProgramCommandList"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFileBytes(dir.filePath("copie.ruvop")), "AV_10\r\nTD_90\r\nB_C\r\n");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("copie.ruvop — Ruvo Manager V3.7"));
}

// The buttons, the keys and their tool tips, the Delete key, and the title's mark that follows
// the history back to the saved program.
TEST_F(ProgramWindowFixture, UndoAndRedoFromTheButtonsAndTheKeys) {
    const QString path = file("carre.ruvop", carre);
    open();
    auto* list = find<QListWidget>("ProgramCommandList");
    auto* undo = find<QPushButton>("UndoProgramChange");
    auto* redo = find<QPushButton>("RedoProgramChange");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    find<QLineEdit>("programPath")->setText(path);
    click("LoadProgram");
    list->setCurrentRow(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(listed(), QStringList({"TD_90"}));
    EXPECT_EQ(undo->toolTip(),
              "Undo the last change of the Program Command List (Ctrl+Z): remove AV_10");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("carre.ruvop* — Ruvo Manager V3.7"));

    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("carre.ruvop — Ruvo Manager V3.7"));
    EXPECT_EQ(redo->toolTip(), "Redo the change of the Program Command List undone last "
                               "(Ctrl+Shift+Z or Ctrl+Y): remove AV_10");
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(listed(), QStringList({"TD_90"}));
    click("UndoProgramChange");
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(listed(), QStringList({"TD_90"}));
    click("UndoProgramChange");
    click("UndoProgramChange"); // the load itself
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(undo->isEnabled());
    click("RedoProgramChange");
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));

    // Within a text field the keys are the field's own.
    auto* size = find<QLineEdit>("Size");
    size->setFocus();
    QTest::keyClicks(size, "5");
    QTest::keyClick(size, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    EXPECT_EQ(size->text(), "30");
}

// Several entries selected in the list, as Shift and Ctrl clicks select them, are removed
// together; the step buttons act on the current one alone.
TEST_F(ProgramWindowFixture, SeveralEntriesSelectedInTheList) {
    open();
    pressCards({"AV_1", "AV_10", "AV_20", "TD_90"});
    auto* list = find<QListWidget>("ProgramCommandList");
    const auto clickEntry = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    };
    clickEntry(1, {});
    clickEntry(3, Qt::ControlModifier);
    EXPECT_EQ(window->program().selection(), QList<int>({1, 3}));
    EXPECT_EQ(window->program().selected(), 3);
    click("Send_Program_Step_Backward_To_Ruvo"); // the entry before the current one: AV_20
    EXPECT_EQ(sender.sent, QStringList({"RE_20"}));
    EXPECT_EQ(window->program().selection(), QList<int>({2}));

    clickEntry(0, {});
    clickEntry(2, Qt::ShiftModifier);
    click("RemoveCommand");
    EXPECT_EQ(listed(), QStringList({"TD_90"}));
    EXPECT_EQ(list->selectedItems().size(), 1);
    click("UndoProgramChange");
    EXPECT_EQ(listed(), QStringList({"AV_1", "AV_10", "AV_20", "TD_90"}));
    EXPECT_EQ(list->selectedItems().size(), 3);
}

// The programs loaded or saved last and the drawings chosen last are offered again, the latest
// first, after a restart too; one that is gone is said and leaves the list.
TEST_F(ProgramWindowFixture, RecentFilesAcrossARestart) {
    const QString first = file("premier.ruvop", carre);
    const QString second = file("second.ruvop", "B_C\r\n");
    const QString house = file("maison.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    open();
    EXPECT_EQ(recentMenu("RecentPrograms"),
              QStringList({QString::fromUtf8("Aucun fichier récent")}));
    find<QLineEdit>("programPath")->setText(first);
    click("LoadProgram");
    find<QLineEdit>("programPath")->setText(second);
    click("LoadProgram");
    dialogs.answers = {house};
    click("selectImage_Button");

    open(); // the console started again on the same settings file
    EXPECT_EQ(recentMenu("RecentPrograms"), QStringList({"&1 second.ruvop", "&2 premier.ruvop"}));
    EXPECT_EQ(recentMenu("RecentDrawings"), QStringList({"&1 maison.svg"}));
    find<QLineEdit>("imagePath")->clear();
    chooseRecent("RecentPrograms", 1);
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    EXPECT_EQ(find<QLineEdit>("programPath")->text(), first);
    EXPECT_EQ(settings.get("path", "programPath"), first);
    EXPECT_EQ(recentMenu("RecentPrograms"), QStringList({"&1 premier.ruvop", "&2 second.ruvop"}));
    chooseRecent("RecentDrawings", 0);
    EXPECT_EQ(find<QLineEdit>("imagePath")->text(), house);

    QFile::remove(second);
    chooseRecent("RecentPrograms", 1);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("second.ruvop"));
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    EXPECT_EQ(find<QLineEdit>("programPath")->text(), first);
    EXPECT_EQ(recentMenu("RecentPrograms"), QStringList({"&1 premier.ruvop"}));
}

// A program dropped on the window is loaded (asking first when the program has unsaved
// changes), a drawing becomes the image; dropped on a text field they are opened too, not typed.
TEST_F(ProgramWindowFixture, FilesDroppedOnTheWindowAreOpened) {
    const QString program = file("carre.ruvop", carre);
    const QString drawing = file("maison.SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    const QString notes = file("notes.txt", "x");
    open();
    EXPECT_FALSE(drop(window.get(), {notes}));
    EXPECT_TRUE(drop(find<QLineEdit>("imageEditorPath"), {drawing, program}));
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90"}));
    EXPECT_EQ(find<QLineEdit>("programPath")->text(), program);
    EXPECT_EQ(find<QLineEdit>("imagePath")->text(), drawing);
    EXPECT_EQ(find<QLineEdit>("imageEditorPath")->text(), "");
    EXPECT_EQ(settings.get("path", "imagePath"), drawing);

    pressCards({"B_C"});
    prompts.unsavedAnswer = UserPrompts::Unsaved::Cancel;
    EXPECT_TRUE(drop(find<QListWidget>("ProgramCommandList")->viewport(),
                     {file("autre.ruvop", "AV_1\r\n"), file("encore.ruvop", "AV_1\r\n"), notes}));
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90", "B_C"}));
    EXPECT_EQ(notice(), "Not opened: another program, since the console holds one at a time; "
                        "\"notes.txt\" is neither a card program (.ruvop) nor an SVG image "
                        "(.svg).");
}

// Return in the size converts the drawing at that size, as "Generer commandes" does.
TEST_F(ProgramWindowFixture, ReturnInTheSizeGeneratesTheCommands) {
    const QString drawing = file("ligne.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path "
                                              "d=\"M 0,0 L 100,0\"/></svg>");
    open();
    click("UseCorrections"); // nominal steps: the test file has no calibration
    find<QLineEdit>("imagePath")->setText(drawing);
    auto* size = find<QLineEdit>("Size");
    size->setText("10");
    QTest::keyClick(size, Qt::Key_Return);
    waitForConversion();
    EXPECT_TRUE(find<QPlainTextEdit>("TextCommandList")->toPlainText().contains("\n2 commandes\n"));
    EXPECT_TRUE(window->preview()->isVisible());
}
