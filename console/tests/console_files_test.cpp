#include "console_fakes.h"
#include "console_files.h"
#include "console_state.h"
#include "recording_prompts.h"
#include "test_settings.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(showOpenDialog(dialogs, nullptr, "T", c.mode, c.filterName, c.extension, c.folder,
                                 "/prog"),
                  c.returned);
        EXPECT_EQ(dialogs.shown.back().filters, c.filters);
        EXPECT_EQ(dialogs.shown.back().folder, c.shownFolder);
    }
}

TEST_F(ConsoleFilesFixture, ChoosersOfferTheirDialogAndStoreWhatTheyChoose) {
    struct Case {
        ChosenPath path;
        const char* title;
        const char* filter;
        const char* key;
    };
    const Case cases[] = {
        {ChosenPath::ImageEditor, "Select a SVG image editor", "Executable Files (*.exe)",
         "imageEditorPath"},
        {ChosenPath::Image, "Select a SVG image", "SVG Files (*.svg)", "imagePath"},
        {ChosenPath::ProgramEditor, "Select a texte editor", "Executable Files (*.exe)",
         "programEditorPath"},
        {ChosenPath::Program, "Select a program", "Ruvo program (*.ruvop)", "programPath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString chosen = QStringLiteral("/home/p/%1 file").arg(c.key);
        dialogs.answers = {"  " + chosen + " "};
        EXPECT_EQ(files.choose(c.path, nullptr), chosen);
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().title, c.title);
        EXPECT_EQ(dialogs.shown.back().folder, "/opt/ruvo");
        EXPECT_EQ(dialogs.shown.back().filters, QStringList({c.filter, "Tous (*.*)"}));
        EXPECT_EQ(settings.get("path", c.key), chosen);

        // Cancelled: nothing is stored.
        EXPECT_EQ(files.choose(c.path, nullptr), "");
        EXPECT_EQ(settings.get("path", c.key), chosen);
    }
}

TEST_F(ConsoleFilesFixture, EditorsGetTheFileAsOneArgument) {
    const QString tricky = "/tmp/my \"drawing\"; rm -rf ~.svg";
    files.edit(ChosenPath::Image, "", tricky);
    files.edit(ChosenPath::Image, "/usr/bin/ed it", "");
    EXPECT_TRUE(launcher.started.isEmpty());
    files.edit(ChosenPath::Image, "/usr/bin/ed it", tricky);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0], QStringList({"/usr/bin/ed it", tricky}));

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
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const QString inCurrent = work.filePath("Documentation Zevave Ruvo.pdf");
    state.programFolder = shipped.path();
    const QString guide = shipped.filePath("guide/guide.html");

    // No manual anywhere: the teacher's guide shipped with the program, and a missing guide said.
    launcher.failure = "the file does not exist";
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
    EXPECT_EQ(prompts.errors.size(), 1);
}
