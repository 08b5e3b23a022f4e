/*
 * Tests of the file services behind the console's path fields: the filter and folder rules of
 * showOpenDialog, the choosers of ConsoleFiles and the folders they remember, the bounded list of
 * RecentFiles, launching editors with a file, and the lookup of the manual. FakeDialogs answers
 * each question from its queue of answers, with an empty string once the queue is exhausted, and
 * keeps what each dialog was shown. FakeLauncher records what would be started or opened and
 * returns its failure text. The fixture builds ConsoleState on a TestSettings file with
 * "/opt/ruvo" as the program folder, so stored paths and folders can be read back from that file.
 */
#include "console_fakes.h"
#include "console_files.h"
#include "console_state.h"
#include "recent_files.h"
#include "recording_prompts.h"
#include "test_settings.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so files is built after state, dialogs, launcher and
// prompts, which it takes.
struct ConsoleFilesFixture : ::testing::Test {
    TestSettings settings;
    ConsoleState state{settings.path(), "/opt/ruvo"};
    RecordingPrompts prompts;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    ConsoleFiles files{state, dialogs, launcher, prompts};
};

} // namespace

TEST(ShowOpenDialog, FiltersFolderAndReturnModes) {
    FakeDialogs dialogs;
    struct Case {
        int mode;
        QString filterName, extension, folder, answer;
        QStringList filters;
        QString shownFolder, returned;
    };
    // Each row holds the mode, filter name, extension, folder and dialog answer, then the filters
    // and folder the dialog must show and what the callback receives. Mode 1 returns the trimmed
    // path, mode 2 only the file name ("b c.svg"), and mode 3 an empty string. Without a filter
    // name or an extension, only "Tous (*.*)" is offered. An empty folder falls back to "/prog",
    // and an empty answer gives an empty path.
    const Case cases[] = {
        {1,
         "SVG Files",
         "svg",
         "",
         " /a/b c.svg ",
         {"SVG Files (*.svg)", "Tous (*.*)"},
         "/prog",
         "/a/b c.svg"},
        {2,
         "SVG Files",
         "svg",
         "/x",
         "/a/b c.svg",
         {"SVG Files (*.svg)", "Tous (*.*)"},
         "/x",
         "b c.svg"},
        {1, "", "svg", "", "/a/x", {"Tous (*.*)"}, "/prog", "/a/x"},
        {1, "Name", "", "", "/a/x", {"Tous (*.*)"}, "/prog", "/a/x"},
        {3, "SVG Files", "svg", "", "/a/x", {"SVG Files (*.svg)", "Tous (*.*)"}, "/prog", ""},
        {1, "SVG Files", "svg", "", "", {"SVG Files (*.svg)", "Tous (*.*)"}, "/prog", ""},
    };
    for (const Case& c : cases) {
        dialogs.answers = {c.answer};
        // This sentinel shows whether the callback ran, since every case expects a different
        // value.
        QString returned = "(not answered)";
        showOpenDialog(dialogs, nullptr, "T", c.mode, c.filterName, c.extension, c.folder, "/prog",
                       nullptr, [&](const QString& path) { returned = path; });
        EXPECT_EQ(returned, c.returned);
        EXPECT_EQ(dialogs.shown.back().filters, c.filters);
        EXPECT_EQ(dialogs.shown.back().folder, c.shownFolder);
    }
}

TEST_F(ConsoleFilesFixture, ChoosersOfferTheirDialogAndStoreWhatTheyChoose) {
    // Programs have the extension "exe" on Windows only: elsewhere the editors' choosers list
    // every file, from the system's folder of programs.
#ifdef Q_OS_WIN
    const QStringList editorFilters = {"Executable Files (*.exe)", "Tous (*.*)"};
    const QString editorFolder = "/opt/ruvo";
#else
    const QStringList editorFilters = {"Tous (*.*)"};
    const QString editorFolder = "/usr/bin";
#endif
    struct Case {
        ChosenPath path;
        const char* title;
        QStringList filters;
        QString folder;
        const char* key;
    };
    const Case cases[] = {
        {ChosenPath::ImageEditor, "Select a SVG image editor", editorFilters, editorFolder,
         "imageEditorPath"},
        {ChosenPath::Image,
         "Select a SVG image",
         {"SVG Files (*.svg)", "Tous (*.*)"},
         "/opt/ruvo",
         "imagePath"},
        {ChosenPath::ProgramEditor, "Select a texte editor", editorFilters, editorFolder,
         "programEditorPath"},
        {ChosenPath::Program,
         "Select a program",
         {"Ruvo program (*.ruvop)", "Tous (*.*)"},
         "/opt/ruvo",
         "programPath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString chosen = QStringLiteral("/home/p/%1 file").arg(c.key);
        // The answer is padded with spaces. The chooser trims them both before calling back and
        // before storing the path under the settings key.
        dialogs.answers = {"  " + chosen + " "};
        QString returned = "(not answered)";
        const auto keep = [&](const QString& path) {
            returned = path;
        };
        files.choose(c.path, nullptr, QString(), keep);
        EXPECT_EQ(returned, chosen);
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().title, c.title);
        EXPECT_EQ(dialogs.shown.back().folder, c.folder);
        EXPECT_EQ(dialogs.shown.back().filters, c.filters);
        EXPECT_EQ(settings.get("path", c.key), chosen);

        // Cancelled: nothing is stored.
        files.choose(c.path, nullptr, QString(), keep);
        // The queue holds no second answer, so FakeDialogs answers with an empty string. keep is
        // still called with it, while the stored path stays the one chosen before.
        EXPECT_EQ(returned, "");
        EXPECT_EQ(settings.get("path", c.key), chosen);
    }
}

// Each kind of file has its folder: the one last used, else the one of the path the field holds,
// else the program's folder; a folder that is gone counts as none.
TEST_F(ConsoleFilesFixture, DialogsOpenInTheFolderLastUsedForTheirKind) {
    QTemporaryDir home;
    QDir(home.path()).mkpath("images");
    QDir(home.path()).mkpath("programs");
    const QString images = home.filePath("images");
    const QString programs = home.filePath("programs");
    // The helper queues one answer, asks with current as the field's path, and returns the folder
    // the dialog opened in.
    const auto folderShown = [&](ChosenPath which, const QString& current, const QString& answer) {
        dialogs.answers = {answer};
        files.choose(which, nullptr, current, {});
        return dialogs.shown.back().folder;
    };
    // The first call has nothing remembered and no field path, so it falls back to the program
    // folder. Choosing images/house.svg makes images the folder of the Image kind. A Program
    // choice answered from images' sibling folder makes programs the folder of the Program kind. A
    // later Program question opens there even though the field's path is in images, so the folder
    // last used wins over the field's folder.
    EXPECT_EQ(folderShown(ChosenPath::Image, "", ""), "/opt/ruvo");
    EXPECT_EQ(folderShown(ChosenPath::Image, images + "/old.svg", images + "/house.svg"), images);
    EXPECT_EQ(folderShown(ChosenPath::Image, "", ""), images);
    EXPECT_EQ(folderShown(ChosenPath::Program, "", programs + "/a.ruvop"), "/opt/ruvo");
    EXPECT_EQ(folderShown(ChosenPath::Program, images + "/x.ruvop", ""), programs);
    EXPECT_EQ(folderShown(ChosenPath::Image, "", ""), images);
    // Across a restart: the folders are in the settings file.
    ConsoleFiles again{state, dialogs, launcher, prompts};
    dialogs.answers = {};
    again.choose(ChosenPath::Program, nullptr, "", {});
    EXPECT_EQ(dialogs.shown.back().folder, programs);
    // Once the remembered folder is deleted, the dialog falls back to the program folder.
    QDir(programs).removeRecursively();
    again.choose(ChosenPath::Program, nullptr, "", {});
    EXPECT_EQ(dialogs.shown.back().folder, "/opt/ruvo");
    // Choosing the image also recorded it under recent/drawing1.
    EXPECT_EQ(settings.get("recent", "drawing1"), images + "/house.svg");
}

TEST(RecentFilesList, TheLatestFirstOnceAtMostEight) {
    TestSettings settings;
    SettingsStore store(settings.path());
    RecentFiles recent(store);
    QTemporaryDir dir;
    const auto file = [&](int i) {
        return dir.filePath(QStringLiteral("p%1.ruvop").arg(i));
    };
    // Ten programs are added to a list that keeps eight, so p10 down to p3 remain, newest first.
    for (int i = 1; i <= 10; ++i)
        recent.add(RecentFiles::Kind::Program, file(i));
    QStringList expected;
    for (int i = 10; i >= 3; --i)
        expected.append(file(i));
    EXPECT_EQ(recent.files(RecentFiles::Kind::Program), expected);
    EXPECT_TRUE(recent.files(RecentFiles::Kind::Drawing).isEmpty());

    // Again: it moves to the front, also when named another way.
    recent.add(RecentFiles::Kind::Program, dir.path() + "/./p5.ruvop");
    // "/./" in the path names p5 again. The entry is moved to the front and no ninth entry is
    // added, so the paths are compared in a cleaned form.
    expected.removeAll(file(5));
    expected.prepend(file(5));
    EXPECT_EQ(recent.files(RecentFiles::Kind::Program), expected);

    // Removed: the list closes up, and the key it no longer uses is emptied.
    recent.remove(RecentFiles::Kind::Program, file(9));
    expected.removeAll(file(9));
    EXPECT_EQ(recent.files(RecentFiles::Kind::Program), expected);
    // After the removal, seven remain, under program1 to program7, newest first: p5, p10, p8, p7,
    // p6, p4, p3. program8 is emptied, and program7 holds the oldest, p3. programFolder holds the
    // folder the programs came from.
    EXPECT_EQ(settings.get("recent", "program8"), "");
    EXPECT_EQ(settings.get("recent", "program7"), file(3));
    EXPECT_EQ(settings.get("recent", "programFolder"), dir.path());
}

TEST_F(ConsoleFilesFixture, EditorsGetTheFileAsOneArgument) {
    // The quotes, semicolon and tilde would change meaning in a shell. The expectation below shows
    // the path reaching the launcher unchanged, as a single argument.
    const QString tricky = "/tmp/my \"drawing\"; rm -rf ~.svg";
    files.edit(ChosenPath::Image, "", tricky);
    files.edit(ChosenPath::Image, "/usr/bin/ed it", "");
    // An empty file path, or an empty editor path, starts nothing and reports nothing.
    EXPECT_TRUE(launcher.started.isEmpty());
    files.edit(ChosenPath::Image, "/usr/bin/ed it", tricky);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0], QStringList({"/usr/bin/ed it", tricky}));

    // From here every start fails. Each failure becomes one error that names the kind of editor
    // and its path, followed by the launcher's text.
    launcher.failure = "the program does not exist";
    files.edit(ChosenPath::Image, "/usr/bin/ed it", tricky);
    files.edit(ChosenPath::Program, "/usr/bin/ed", "/p/a.ruvop");
    EXPECT_EQ(prompts.errors, QStringList({"Cannot start the image editor \"/usr/bin/ed it\": the "
                                           "program does not exist",
                                           "Cannot start the text editor \"/usr/bin/ed\": the "
                                           "program does not exist"}));
}

TEST_F(ConsoleFilesFixture, TheManualOfTheCurrentFolderElseTheShippedOneElseTheGuide) {
    QTemporaryDir work, shipped;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // The scope guard restores the working directory even when an ASSERT leaves the test early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const QString inCurrent = work.filePath("Documentation Zevave Ruvo.pdf");
    // The program folder is pointed at an empty temporary folder, so the shipped files can be
    // created one by one.
    state.programFolder = shipped.path();
    const QString guide = shipped.filePath("guide/guide.html");

    // No manual anywhere: the teacher's guide shipped with the program, and a missing guide said.
    launcher.failure = "the file does not exist";
    // With no PDF anywhere, the guide is opened. Its failure message shows the path with native
    // separators.
    files.openManual();
    EXPECT_EQ(launcher.opened, QStringList({guide}));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0],
              QStringLiteral("Cannot open the manual \"%1\": the file does not exist")
                  .arg(QDir::toNativeSeparators(guide)));

    // The robot's manual shipped with the program comes before the guide.
    launcher.failure.clear();
    writeFileBytes(shipped.filePath("Documentation Zevave Ruvo.pdf"), "%PDF-1.4");
    files.openManual();
    EXPECT_EQ(launcher.opened.last(), shipped.filePath("Documentation Zevave Ruvo.pdf"));

    // And the one of the current folder before both.
    writeFileBytes(inCurrent, "%PDF-1.4");
    files.openManual();
    EXPECT_EQ(launcher.opened.last(), inCurrent);
    // Still one error, because the later opens succeeded.
    EXPECT_EQ(prompts.errors.size(), 1);
}
