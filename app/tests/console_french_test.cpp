// The console read in French and in English: a tool tip, a notice and the buttons of a question,
// as the program shows them with the French translation installed and without it.

#include "console_program.h"

#include "main_window.h"
#include "message_box_prompts.h"
#include "test_settings.h"
#include "translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The message box on screen, if there is one.
QMessageBox* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

TEST(ConsoleLanguage, ToolTipsNoticesAndStandardButtonsAreInTheUsersLanguage) {
    struct Case {
        bool french;
        const char* toolTip;
        const char* notice;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {
        {false, "Send the card SONNE to this port: the Ruvo on it rings",
         "No program file is given: choose one with \"Select Program\".", "&Yes", "&No"},
        {true, "Envoyer la carte SONNE sur ce port\u00a0: le Ruvo qui y est branché sonne",
         "Aucun fichier de programme n'est indiqué\u00a0: choisissez-en un avec «\u00a0Select "
         "Program\u00a0».",
         "&Oui", "&Non"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.french ? "French" : "English");
        std::optional<FrenchTranslation> french;
        if (c.french)
            french.emplace();
        TestSettings settings({{"path", "programPath", ""}});
        // The console as the program composes it, with its own message boxes.
        ConsoleProgram program(locateSettings(settings.path(), ProgramFolders::running()),
                               QFileInfo(settings.path()).absolutePath());
        program.start();
        Ruvo_Manager& window = program.windows().mainWindow();
        EXPECT_EQ(window.findChild<QPushButton*>("Test_Com_Port")->toolTip(), c.toolTip);
        // The captions are the same in both.
        EXPECT_EQ(window.findChild<QPushButton*>("Test_Com_Port")->text(), "Tester");

        window.findChild<QPushButton*>("SaveProgram")->click();
        QMessageBox* notice = shownBox();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->text(), c.notice);
        notice->button(QMessageBox::Ok)->click();
        QApplication::processEvents();

        MessageBoxPrompts boxes(&window);
        boxes.confirm(QStringLiteral("?"), nullptr, [](bool) {});
        QMessageBox* question = shownBox();
        ASSERT_TRUE(question);
        EXPECT_EQ(question->button(QMessageBox::Yes)->text(), c.yes);
        EXPECT_EQ(question->button(QMessageBox::No)->text(), c.no);
        question->button(QMessageBox::No)->click();
        QApplication::processEvents();
    }
}
