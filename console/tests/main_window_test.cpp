/*
 * Tests of the console's main window, Ruvo_Manager, as a user drives it: card buttons, editing the
 * program list, path fields and choosers, settings written back, drawing conversion and preview,
 * transmission to a serial port, and layout. MainWindowFixture builds the window with a
 * RecordingSender, so cards are recorded by name. MainWindowLinkFixture instead wires Com,
 * TransmissionRequests, DrawingRequests and MainWindowLink, sending to a PseudoTerminal. Its
 * received bytes are compared with the card codes of TestSettings. Controls are reached by object
 * name, and click() waits for any conversion, and with the link for the link to be idle, before
 * the test reads results.
 */
#include "com.h"
#include "console_fakes.h"
#include "console_state.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "main_window_link.h"
#include "message_box_prompts.h"
#include "notice_line.h"
#include "preview_window.h"
#include "process.h"
#include "pty.h"
#include "recording_prompts.h"
#include "test_settings.h"
#include "transmission_requests.h"
#include "transmission_watch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <optional>
#include <sys/stat.h>

namespace {

// The main window on the real link, sending to a pseudo-terminal.
struct MainWindowLinkFixture : MainWindowFixture {
    PseudoTerminal pty;
    TimerWaiter waiter;
    std::unique_ptr<Com> com;
    std::unique_ptr<TransmissionRequests> requests;
    std::unique_ptr<DrawingRequests> drawings;
    std::unique_ptr<MainWindowLink> link;

    // The same order as open() in the base fixture, plus the link's objects. DrawingRequests is
    // given the transmission requests, and the window takes com as its card sender.
    void openWithLink() {
        makeState();
        com = std::make_unique<Com>(state->cardList, prompts, waiter);
        requests =
            std::make_unique<TransmissionRequests>(*com, state->cardList, prompts, state->settings);
        drawings = std::make_unique<DrawingRequests>(state->cardList, requests.get());
        makeWindow(*com, drawings.get());
        link = std::make_unique<MainWindowLink>(*window, *state, *com);
        Ruvo_Manager::Actions actions;
        link->setButtonActions(actions, *requests);
        window->setActions(std::move(actions));
    }

    // With the link, a click returns only once its transmission is over as well. Without com, this
    // is the base behaviour.
    void settle() override {
        waitForConversion();
        if (com)
            waitWhileBusy(*com);
    }

    // What the window shows the first time the transmission lets events through.
    struct Seen {
        // The defaults differ from what the tests expect (enabled true, selected -2, which is
        // neither a row nor -1). An observation that never ran therefore fails the checks.
        bool enabled = true;
        bool stopEnabled = false;
        QString timeLeft;
        bool progressVisible = false;
        bool programEstimateVisible = true;
        QString label;
        int value = -1;
        int maximum = -1;
        int selected = -2;
    };
    // Seen once the transmission has begun: after the conversion of a drawing.
    Seen seenDuring(const QString& button) {
        Seen seen;
        QObject context;
        const auto observe = [&] {
            // The window takes no input but the stop.
            seen.enabled = find<QWidget>("Generate_Command_List")->isEnabled() ||
                           find<QWidget>("ProgramCommandList")->isEnabled();
            seen.stopEnabled = find<QWidget>("Stop_Sending")->isEnabled();
            seen.timeLeft = find<QLabel>("LabelTimeLeft")->text();
            seen.programEstimateVisible = find<QWidget>("LabelProgramEstimate")->isVisible();
            seen.progressVisible = find<QWidget>("ProgressBarSend")->isVisible() &&
                                   find<QWidget>("LabelProgress")->isVisible();
            seen.label = find<QLabel>("LabelProgress")->text();
            seen.value = find<QProgressBar>("ProgressBarSend")->value();
            seen.maximum = find<QProgressBar>("ProgressBarSend")->maximum();
            seen.selected = selectedEntry();
        };
        // The connection catches the first busyChanged(true) of the click's transmission, then
        // disconnects, so later changes are ignored. It queues observe for the next event
        // processing, when the window has taken the send into account. context owns both the
        // connection and the timer, so neither outlives this call.
        QObject::connect(com.get(), &CardSender::busyChanged, &context, [&](bool busy) {
            if (busy) {
                QObject::disconnect(com.get(), nullptr, &context, nullptr);
                QTimer::singleShot(0, &context, observe);
            }
        });
        // click() waits until the send is over, so by then seen has been filled if the link ever
        // went busy.
        click(button);
        return seen;
    }
};

// Small drawings in a temporary folder.
struct Drawings {
    QTemporaryDir dir;
    QString write(const QString& name, const QByteArray& pathData) {
        const QString path = dir.filePath(name);
        writeFileBytes(path,
                       "<svg xmlns=\"http://www.w3.org/2000/svg\">" +
                           (pathData.isEmpty() ? QByteArray() : "<path d=\"" + pathData + "\"/>") +
                           "</svg>");
        return path;
    }
    // A line across a white rectangle drawn over it: the rectangle hides its middle.
    QString covered() {
        const QString path = dir.filePath("covered.svg");
        writeFileBytes(path, "<svg xmlns=\"http://www.w3.org/2000/svg\">"
                             "<path d=\"M 0,50 L 100,50\" stroke=\"black\" fill=\"none\"/>"
                             "<rect x=\"25\" y=\"0\" width=\"50\" height=\"100\" fill=\"white\" "
                             "stroke=\"black\"/></svg>");
        return path;
    }
};

// A sender that is busy while the test says so.
class HeldSender : public RecordingSender {
public:
    using CardSender::setBusy;
};

QByteArray codes(const QStringList& names) {
    QByteArray bytes;
    for (const QString& name : names)
        bytes.append(static_cast<char>(TestSettings::codeOf(name)));
    return bytes;
}

// The drawing at path as the window converts it at 10 cm, with the hidden lines kept.
Result<ImageConversion> keepingHiddenLines(const Ruvo_Manager& window, const QString& path) {
    TracingRule keep;
    keep.removeHidden = false;
    return DrawingRequests::convert(
        window.drawings().order(path, "10", QLocale(), DrawingReader::Automatic, keep));
}

} // namespace

TEST_F(MainWindowLinkFixture, SendsTheProgramWithItsProgressThenSingleCardsOnTheSamePort) {
    // AV_10's running time is 300. The comment on time left below shows how it adds up with the
    // pacing around the card.
    settings.set("runningTime", "AV_10", "300");
    openWithLink();
    window->show();
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    find<QComboBox>("Combo_Com_Setting")->setCurrentText("1200,N,8,1");
    click("programming");
    EXPECT_FALSE(find<QWidget>("LabelProgramEstimate")->isVisible());
    pressCards({"AV_10", "TD_90"});
    // Before it goes out, the progress line tells how long the program takes.
    EXPECT_TRUE(find<QWidget>("LabelProgramEstimate")->isVisible());
    EXPECT_EQ(find<QLabel>("LabelProgramEstimate")->text(),
              "Envoi du programme : 1 s — exécution par le Ruvo : 1 s");

    // The state at the first card: "Sending command 1/2", bar value 1 of maximum 2, and the first
    // entry selected. The program estimate is hidden while the progress shows.
    const Seen during = seenDuring("Send_Program_To_Ruvo");
    EXPECT_FALSE(during.programEstimateVisible);
    EXPECT_FALSE(during.enabled);
    EXPECT_TRUE(during.progressVisible);
    EXPECT_EQ(during.label, "Sending command 1/2 : Texte AV_10");
    EXPECT_EQ(during.value, 1);
    EXPECT_EQ(during.maximum, 2);
    EXPECT_EQ(during.selected, 0);
    EXPECT_TRUE(during.stopEnabled);
    EXPECT_EQ(during.timeLeft, "Temps restant : 1 s"); // 100 + 300 + 100 ms

    // After the send, the progress widgets hide but keep their last text, and the selection rests
    // on the last card sent. The program estimate shows again.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(find<QWidget>("Stop_Sending")->isEnabled());
    EXPECT_FALSE(find<QWidget>("ProgressBarSend")->isVisible());
    EXPECT_FALSE(find<QWidget>("LabelProgress")->isVisible());
    EXPECT_TRUE(find<QWidget>("LabelProgramEstimate")->isVisible());
    EXPECT_EQ(find<QLabel>("LabelProgress")->text(), "Sending command 2/2 : Texte TD_90");
    EXPECT_EQ(selectedEntry(), 1);
    EXPECT_EQ(pty.waitForBytes(2).size(), 2u);
    EXPECT_EQ(pty.slaveOpenCount(), 0);

    // A card button in direct mode: the card goes out on the port of the fields, with the
    // window disabled meanwhile.
    click("programming");
    // With programming unchecked, a card button sends at once. Its byte follows the program's two
    // bytes on the same pseudo-terminal.
    const Seen single = seenDuring("AV_10_button");
    EXPECT_FALSE(single.enabled);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(pty.waitForBytes(3).size(), 3u);
    QByteArray expected;
    for (const char* name : {"AV_10", "TD_90", "AV_10"})
        expected.append(static_cast<char>(TestSettings::codeOf(name)));
    EXPECT_EQ(pty.bytes(), expected);
    EXPECT_EQ(pty.slaveOpenCount(), 0);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// "Arrêter l'envoi", or Escape, while a program goes out: the card in flight goes out, the port
// closes, the window takes input again and says how many cards went out.
TEST_F(MainWindowLinkFixture, TheStopEndsAProgramAfterTheCardInFlight) {
    settings.set("runningTime", "AV_10", "300");
    openWithLink();
    window->show();
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    click("programming");
    pressCards({"AV_10", "TD_90", "B_C"});
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the button");
        pty.clear();
        prompts.messages.clear();
        // The stop comes 100 ms after the click, during AV_10's 300 ms run. A timer delivers it,
        // because click() returns only once the send is over.
        QTimer::singleShot(100, [&] {
            if (escape)
                QTest::keyClick(find<QWidget>("ProgressBarSend"), Qt::Key_Escape);
            else
                find<QPushButton>("Stop_Sending")->click();
        });
        click("Send_Program_To_Ruvo");
        // The test asks for 2 bytes within 300 ms and gets 1: only AV_10 went out before the stop
        // took effect.
        EXPECT_EQ(pty.waitForBytes(2, std::chrono::milliseconds(300)).size(), 1u);
        EXPECT_EQ(pty.bytes(), codes({"AV_10"}));
        EXPECT_EQ(pty.slaveOpenCount(), 0);
        EXPECT_TRUE(find<QWidget>("Generate_Command_List")->isEnabled());
        EXPECT_FALSE(find<QWidget>("Stop_Sending")->isEnabled());
        // The count is a message, not an error. The messages are cleared each round, so each way
        // of stopping is checked alone.
        EXPECT_EQ(prompts.messages,
                  QStringList{"The transmission was stopped: 1 of 3 cards went out."});
    }
}

TEST_F(MainWindowLinkFixture, ACardGoesWhereTheFieldsSayWhenItIsPressed) {
    PseudoTerminal other;
    // A field left empty in the file starts empty, and is no port.
    settings.set("com", "comNumber", "");
    openWithLink();
    EXPECT_EQ(find<QLineEdit>("Com_Number")->text(), "");
    // An empty field reports "No serial port is given" and sends nothing.
    pressCards({"AV_1"});
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0], "No serial port is given.");

    // No transmission before: the card still goes to the port the fields show.
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    pressCards({"AV_10"});
    EXPECT_EQ(pty.waitForBytes(1).size(), 1u);
    // The field and the line settings change between two presses, so the next card goes to the
    // other terminal. At that press com takes on the combo's "1200,N,8,1".
    find<QLineEdit>("Com_Number")->setText(other.slavePath());
    find<QComboBox>("Combo_Com_Setting")->setCurrentText("1200,N,8,1");
    pressCards({"TD_90"});
    EXPECT_EQ(other.waitForBytes(1).size(), 1u);
    EXPECT_EQ(com->lineSettings().text, "1200,N,8,1");
    EXPECT_EQ(pty.bytes(), codes({"AV_10"}));
    EXPECT_EQ(other.bytes(), codes({"TD_90"}));

    // Fields the link cannot use are reported, and the card goes nowhere.
    find<QLineEdit>("Com_Number")->clear();
    pressCards({"B_C"});
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_EQ(prompts.errors[1], "No serial port is given.");
    // Still two bytes in all: the cleared field kept B_C from going anywhere.
    EXPECT_EQ(pty.bytes().size() + other.bytes().size(), 2);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MainWindowLinkFixture, APortFailureLeavesTheWindowUsable) {
    openWithLink();
    // An unopenable path is reported with the system's message. The window, the progress bar and
    // the link return to idle, so the field can be corrected.
    find<QLineEdit>("Com_Number")->setText("/dev/ruvo-no-such-port");
    click("programming");
    pressCards({"AV_10"});
    click("Send_Program_To_Ruvo");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0], "The serial port /dev/ruvo-no-such-port cannot be opened: No "
                                 "such file or directory.");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(find<QWidget>("ProgressBarSend")->isVisible());
    EXPECT_FALSE(com->isBusy());
}

TEST_F(MainWindowFixture, ShowsEveryCardButtonWithItsCaptionAndDescription) {
    settings.set("text", "AV_10", QString::fromUtf8("Avancer de 10 cm à peu près"));
    // The settings file loses its RALE text line before opening, to check that a card without text
    // gets an empty tooltip.
    QByteArray bytes = readFileBytes(settings.path());
    bytes.replace("RALE=Texte RALE\r\n", "");
    writeFileBytes(settings.path(), bytes);
    open();
    EXPECT_EQ(window->windowTitle(), "Ruvo Manager V3.7");
    // The window has 91 card buttons, each named after its card with "_button" appended.
    EXPECT_EQ(window->findChildren<QPushButton*>(QRegularExpression("_button$")).size(), 91);
    EXPECT_EQ(find<QPushButton>("AV_10_button")->toolTip(),
              QString::fromUtf8("Avancer de 10 cm à peu près"));
    EXPECT_EQ(find<QPushButton>("RALE_button")->toolTip(), "");
    // Each pair is a name whose caption differs from it, in a different way for each.
    const std::pair<const char*, const char*> captions[] = {{"AV_10", "AV 10"},
                                                            {"JOUE_AIR", "JOUE AIR"},
                                                            {"TG_120", "TG_ 120"},
                                                            {"C_EST", "C'EST"},
                                                            {"EXECUTE_P", "EXECUTE+"},
                                                            {"EXECUTE_M", "EXECUTE-"},
                                                            {"PROCEDURE_N7", "PROCEDURE N°7"},
                                                            {"TOUCHE_STOP", "TOUCHE STOP"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(find<QPushButton>(QString(name) + "_button")->text(), QString::fromUtf8(caption));
    EXPECT_FALSE(find<QWidget>("ProgressBarSend")->isVisible());
}

TEST_F(MainWindowFixture, StartUpWithoutGeneralSectionsWritesSizeAndPortBack) {
    // The test settings file has neither a size nor a port. The defaults 30 and "1" are shown and
    // written back, while the line setting "1200,N,8,2" is shown but not written.
    open();
    EXPECT_EQ(find<QLineEdit>("Size")->text(), "30");
    EXPECT_EQ(find<QComboBox>("Combo_Com_Setting")->currentText(), "1200,N,8,2");
    EXPECT_EQ(find<QLineEdit>("Com_Number")->text(), "1");
    for (const char* path : {"imagePath", "imageEditorPath", "programPath", "programEditorPath"})
        EXPECT_EQ(find<QLineEdit>(path)->text(), "") << path;
    EXPECT_EQ(settings.get("transformation", "size"), "30");
    EXPECT_EQ(settings.get("com", "comNumber"), "1");
    EXPECT_EQ(settings.get("com", "comSetting", "absent"), "absent");
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(MainWindowFixture, ShowsWhatAnotherConsoleSavedWithoutWritingItBack) {
    open();
    auto* size = find<QLineEdit>("Size");
    // The file is written behind the window's back. The waits poll until the new values show, up
    // to 3 s and then qWaitFor's default 5 s.
    settings.set("transformation", "size", "55"); // another console
    settings.set("com", "comNumber", "4");
    EXPECT_TRUE(QTest::qWaitFor([&] { return size->text() == "55"; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("Com_Number")->text() == "4"; }));
    EXPECT_EQ(state->port.number, "4");
    // Shown, not saved again: a value the other console saves meanwhile is not overwritten.
    const QByteArray file = readFileBytes(settings.path());
    QTest::qWait(300);
    EXPECT_EQ(readFileBytes(settings.path()), file);
    // A user's edit is still saved at once.
    size->setText("60");
    EXPECT_EQ(settings.get("transformation", "size"), "60");
}

TEST_F(MainWindowFixture, ProgrammingModeFillsTheProgram) {
    open();
    // Outside programming mode, each press sends its card and the list stays empty.
    pressCards({"AV_10", "TD_90"});
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(sender.sent, QStringList({"AV_10", "TD_90"}));

    sender.sent.clear();
    click("programming");
    pressCards({"AV_1", "AV_10", "AV_20"});
    // Clicking Insert turns insertion on. With no selection, the card goes to the end.
    click("Insert");
    pressCards({"TG_90"}); // nothing selected: goes to the end
    EXPECT_EQ(listed(), QStringList({"AV_1", "AV_10", "AV_20", "TG_90"}));
    selectEntry(2);
    // Insertion goes before the selected entry 2 (AV_20): TG_1 takes row 2, TD_1 row 3, and the
    // selection follows AV_20 to row 4. Further cards therefore keep going in before it.
    pressCards({"TG_1", "TD_1"});
    EXPECT_EQ(listed(), QStringList({"AV_1", "AV_10", "TG_1", "TD_1", "AV_20", "TG_90"}));
    EXPECT_EQ(selectedEntry(), 4);
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(MainWindowFixture, ButtonsActOnlyOnAnEntryShownAsSelected) {
    open();
    window->show();
    window->resize(1362, 668);
    QApplication::processEvents();
    click("programming");
    auto* list = find<QListWidget>("ProgramCommandList");
    // The click lands at an entry's centre on the viewport, so the selection changes through the
    // view's own mouse handling, as for a user.
    const auto clickEntry = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    };
    const struct {
        const char* how;
        std::function<void()> unselect;
    } ways[] = {
        {"a click below the entries",
         [&] {
             // 5 px above the viewport's bottom lies below the three entries: a click on empty
             // space.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               QPoint(10, list->viewport()->height() - 5));
         }},
        {"a Ctrl+click on the selected entry",
         [&] {
             clickEntry(1, Qt::ControlModifier);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        click("ClearProgramCommandList");
        pressCards({"AV_1", "AV_10", "AV_20"});
        clickEntry(1, {});
        ASSERT_EQ(selectedEntry(), 1);
        way.unselect();
        ASSERT_EQ(selectedEntry(), -1);

        // Nothing selected: the edit and step buttons do nothing, an inserted card goes last.
        for (const char* button :
             {"RemoveCommand", "MoveCommandUp", "MoveCommandDown",
              "Send_Program_Step_Forward_To_Ruvo", "Send_Program_Step_Backward_To_Ruvo"})
            click(button);
        find<QCheckBox>("Insert")->setChecked(true);
        pressCards({"TG_90"});
        find<QCheckBox>("Insert")->setChecked(false);
        EXPECT_EQ(listed(), QStringList({"AV_1", "AV_10", "AV_20", "TG_90"}));
        EXPECT_EQ(selectedEntry(), -1);
        // None of the step buttons sent a card without a selection, and the inserted TG_90 did not
        // get selected.
        EXPECT_TRUE(sender.sent.isEmpty());
    }
}

TEST_F(MainWindowFixture, ProgramButtonsWorkOnTheListAndThePathField) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dessin.ruvop");
    open();
    click("programming");
    pressCards({"AV_10", "TD_90", "B_C"});
    find<QLineEdit>("programPath")->setText(path);
    click("SaveProgram");
    // One card name per line, with CRLF endings. The path is also stored in the settings file.
    EXPECT_EQ(readFileBytes(path), "AV_10\r\nTD_90\r\nB_C\r\n");
    EXPECT_EQ(settings.get("path", "programPath"), path);

    click("ClearProgramCommandList");
    EXPECT_TRUE(listed().isEmpty());
    click("LoadProgram");
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90", "B_C"}));
    // Loading leaves nothing selected.
    EXPECT_EQ(selectedEntry(), -1);

    // The steps show where they leave the selection.
    selectEntry(0);
    // Step forward sends the selected AV_10 and moves to row 1. Step backward returns to row 0 and
    // sends RE_10 for that entry's AV_10.
    click("Send_Program_Step_Forward_To_Ruvo");
    EXPECT_EQ(selectedEntry(), 1);
    click("Send_Program_Step_Backward_To_Ruvo");
    EXPECT_EQ(selectedEntry(), 0);
    EXPECT_EQ(sender.sent, QStringList({"AV_10", "RE_10"}));

    find<QLineEdit>("programPath")->setText(dir.filePath("none/x.ruvop"));
    // A load from a missing file keeps the list and the selection. It reports the path with native
    // separators.
    click("LoadProgram");
    EXPECT_EQ(listed(), QStringList({"AV_10", "TD_90", "B_C"}));
    EXPECT_EQ(selectedEntry(), 0);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains(QDir::toNativeSeparators(dir.filePath("none/x.ruvop"))));
}

TEST_F(MainWindowFixture, ChoosersFillTheirFields) {
    open();
    const std::pair<const char*, const char*> cases[] = {
        {"SelectImageEditorButton", "imageEditorPath"},
        {"selectImage_Button", "imagePath"},
        {"SelectProgramEditorButton", "programEditorPath"},
        {"selectProgram_Button", "programPath"},
    };
    for (const auto& [button, field] : cases) {
        const QString chosen = QStringLiteral("/home/p/%1 file").arg(field);
        dialogs.answers = {"  " + chosen + " "};
        click(button);
        EXPECT_EQ(find<QLineEdit>(field)->text(), chosen);
        EXPECT_EQ(settings.get("path", field), chosen);

        click(button); // cancelled: nothing changes
        EXPECT_EQ(find<QLineEdit>(field)->text(), chosen);
    }
    // Eight dialogs: two per chooser, the second answered empty, as a cancel.
    EXPECT_EQ(dialogs.shown.size(), 8u);
}

TEST_F(MainWindowFixture, EditorsGetTheFileAsOneArgument) {
    open();
    // Empty editor path: its chooser comes first; cancelling both starts nothing.
    click("EditImage");
    // With both fields empty, EditImage asks for the editor, then for the image. Both answers are
    // empty, so nothing starts.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, "Select a SVG image editor");
    EXPECT_EQ(dialogs.shown[1].title, "Select a SVG image");
    EXPECT_TRUE(launcher.started.isEmpty());

    const QString tricky = "/tmp/my \"drawing\"; rm -rf ~.svg";
    find<QLineEdit>("imageEditorPath")->setText("/usr/bin/ed it");
    find<QLineEdit>("imagePath")->setText(tricky);
    click("EditImage"); // program fields empty: does not matter here
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0], QStringList({"/usr/bin/ed it", tricky}));

    // Windows-style paths are passed through unchanged, whatever the platform.
    find<QLineEdit>("programEditorPath")->setText("C:\\Tools\\ed.exe");
    find<QLineEdit>("programPath")->setText("C:\\Prog\\a.ruvop");
    click("EditProgram");
    EXPECT_EQ(launcher.started[1], QStringList({"C:\\Tools\\ed.exe", "C:\\Prog\\a.ruvop"}));

    launcher.failure = "the program does not exist";
    click("EditProgram");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("ed.exe") &&
                prompts.errors[0].contains("does not exist"));

    // The manual, or the guide shipped with the program, from the button and from F1.
    const QString guide = QDir(state->programFolder).absoluteFilePath("guide/guide.html");
    // The test state's program folder holds no manual, so the guide's path is opened. Since the
    // launcher still fails, each opening adds one error.
    click("Show_Manual");
    EXPECT_EQ(launcher.opened, QStringList({guide}));
    EXPECT_EQ(prompts.errors.size(), 2);
    window->show();
    window->activateWindow();
    // F1 reaches the window only once it is active, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(launcher.opened, QStringList({guide, guide}));
    EXPECT_EQ(prompts.errors.size(), 3);
}

TEST_F(MainWindowFixture, SizeAndPortFieldsWriteOnEveryChange) {
    open();
    auto* size = find<QLineEdit>("Size");
    // Clearing the field stores an empty size rather than removing the key.
    size->clear();
    EXPECT_EQ(settings.get("transformation", "size", "absent"), "");
    QTest::keyClick(size, Qt::Key_4);
    EXPECT_EQ(settings.get("transformation", "size"), "4");
    QTest::keyClick(size, Qt::Key_5);
    EXPECT_EQ(settings.get("transformation", "size"), "45");

    auto* port = find<QLineEdit>("Com_Number");
    port->clear();
    QTest::keyClicks(port, "3");
    EXPECT_EQ(settings.get("com", "comNumber"), "3");
    EXPECT_EQ(state->port.number, "3");

    auto* combo = find<QComboBox>("Combo_Com_Setting");
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "9600,N,8,1");
    // Typing in the combo updates only the state's port settings.
    EXPECT_EQ(settings.get("com", "comSetting", "absent"), "absent"); // typing stores nothing
    EXPECT_EQ(state->port.settings, "9600,N,8,1");
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the test emits it to stand for a pick from the
    // list. Only that pick writes the file, here index 2, "1200,E,7,1".
    emit combo->activated(2); // a pick from the list
    EXPECT_EQ(settings.get("com", "comSetting"), "1200,E,7,1");
}

TEST_F(MainWindowFixture, CorrectionsBoxRebuildsTheCatalogue) {
    settings.set("target", "AV_10", "100");
    settings.set("result", "AV_10", "98");
    open();
    // A target of 100 and a result of 98 give AV_10 a true value of 10 × 98 / 100 = 9.8. The
    // corrections box switches between that and the nominal 10, rebuilding the catalogue each
    // time.
    EXPECT_DOUBLE_EQ(state->cardList.listByName().find("AV_10")->trueValue, 9.8);
    click("UseCorrections");
    EXPECT_DOUBLE_EQ(state->cardList.listByName().find("AV_10")->trueValue, 10);
    click("UseCorrections");
    EXPECT_DOUBLE_EQ(state->cardList.listByName().find("AV_10")->trueValue, 9.8);
}

TEST_F(MainWindowFixture, ABrokenCatalogueLeavesTheConsoleUsable) {
    // AV_20 is given AV_1's code, which makes the catalogue invalid. Each press then reports an
    // error naming the card and sends nothing, in direct and in programming mode alike.
    settings.set("code", "AV_20", QString::number(TestSettings::codeOf("AV_1")));
    open();
    EXPECT_FALSE(state->cardList.isValid());
    pressCards({"AV_20"});
    EXPECT_TRUE(sender.sent.isEmpty());
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("AV_20"));
    click("programming");
    pressCards({"AV_10"});
    EXPECT_EQ(prompts.errors.size(), 2);
}

TEST_F(MainWindowFixture, AFileProblemIsALineThatTheNextSavedChangeClears) {
    open();
    window->showNotice("Settings file: your own copy \"x.ini\".");
    NoticeLine* notice = window->noticeLine();
    EXPECT_EQ(notice->shown(), "Settings file: your own copy \"x.ini\".");
    EXPECT_FALSE(notice->showsWarning());

    // A folder put in the file's place makes the next save fail. The failure shows as a warning on
    // the notice line, naming the path, rather than as an error prompt, and the typed text stays.
    QFile::remove(settings.path());
    QDir().mkdir(settings.path()); // a folder where the file should be
    auto* size = find<QLineEdit>("Size");
    size->clear();
    QTest::keyClicks(size, "45");
    EXPECT_EQ(size->text(), "45");
    EXPECT_TRUE(notice->showsWarning());
    EXPECT_TRUE(notice->shown().contains(QDir::toNativeSeparators(settings.path())))
        << notice->shown().toStdString();
    EXPECT_TRUE(prompts.errors.isEmpty());

    // Once the folder is gone, the next keystroke saves "450", and the notice line returns to the
    // earlier information.
    QDir().rmdir(settings.path());
    QTest::keyClicks(size, "0");
    EXPECT_EQ(settings.get("transformation", "size"), "450");
    EXPECT_EQ(notice->shown(), "Settings file: your own copy \"x.ini\".");
    EXPECT_FALSE(notice->showsWarning());
}

TEST_F(MainWindowFixture, GenerateConvertsShowsTheCardListAndPreviews) {
    Drawings drawings;
    open();
    click("UseCorrections"); // nominal steps: the test file has no calibration
    find<QLineEdit>("Size")->setText("10");

    click("Generate_Command_List"); // no image yet: its chooser, cancelled
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Select a SVG image");
    EXPECT_FALSE(window->preview()->isVisible());

    // The chooser's answer becomes the image path, and the conversion goes ahead.
    dialogs.answers = {drawings.write("line.svg", "M 0,0 L 100,0")};
    click("Generate_Command_List");
    const QString report = find<QPlainTextEdit>("TextCommandList")->toPlainText();
    EXPECT_TRUE(
        report.startsWith(QString::fromUtf8("Liste des cartes à insèrer pour tracer :\n\"") +
                          find<QLineEdit>("imagePath")->text() + "\"\n"))
        << report.toStdString();
    // At size 10, the 100-unit line gives one line of two cards, and the report says "2
    // commandes".
    EXPECT_TRUE(report.contains("\n2 commandes\n"));
    EXPECT_EQ(find<QLabel>("DrawingReader")->text(), QString::fromUtf8("Lu par le lecteur strict"));
    ASSERT_EQ(state->lineList.size(), 1u);
    EXPECT_EQ(state->lineList[0]->command_card_list.size(), 2);
    EXPECT_TRUE(window->preview()->isVisible());
    ASSERT_TRUE(window->preview()->zone()->picture());
    // The preview's picture carries the size field's 10.
    EXPECT_EQ(window->preview()->zone()->picture()->size, 10);

    // A drawing that cannot be converted is reported and changes nothing.
    const LineList before = state->lineList;
    // "M 1 1 L 2" is incomplete path data. The failure leaves the previous lines, report and
    // reader label in place.
    find<QLineEdit>("imagePath")->setText(drawings.write("bad.svg", "M 1 1 L 2"));
    click("Generate_Command_List");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("bad.svg")) << prompts.errors[0].toStdString();
    EXPECT_EQ(state->lineList, before);
    EXPECT_EQ(find<QPlainTextEdit>("TextCommandList")->toPlainText(), report);
    EXPECT_EQ(find<QLabel>("DrawingReader")->text(), QString::fromUtf8("Lu par le lecteur strict"));

    // Data outside the strict dialect goes to the full reader, which the label and the card list
    // name.
    find<QLineEdit>("imagePath")->setText(drawings.write("relative.svg", "M 0,0 h 100"));
    // The relative "h" is outside the strict reader, so the full reader converts it without error,
    // and the label and the report say so.
    click("Generate_Command_List");
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(find<QLabel>("DrawingReader")->text(),
              QString::fromUtf8("Lu par le lecteur complet"));
    EXPECT_TRUE(find<QPlainTextEdit>("TextCommandList")
                    ->toPlainText()
                    .contains(QString::fromUtf8("\nLu par le lecteur complet\n")));
    EXPECT_EQ(state->lineList.size(), 1u);
}

// "Generer commandes" shows both times; a drawing that takes longer to send than the settings
// file allows (here 0.005 minutes, 300 ms) goes out only once the user has said yes.
TEST_F(MainWindowLinkFixture, ALongDrawingAsksFirstShowingBothTimes) {
    Drawings drawings;
    settings.set("com", "confirmDrawingMinutes", "0.005");
    settings.set("runningTime", "AV_10", "2500");
    openWithLink();
    window->show();
    click("UseCorrections");
    find<QLineEdit>("Size")->setText("10");
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    find<QLineEdit>("imagePath")->setText(drawings.write("line.svg", "M 0,0 L 100,0"));
    click("Generate_Command_List");
    // Six bytes paced by 100 ms; the robot runs B_C and AV_10.
    EXPECT_EQ(find<QLabel>("LabelEstimate")->text(), "Envoi : 1 s — tracé par le Ruvo : 3 s");
    // The preview repeats the drawing's estimate in a label of its own.
    const auto* preview = find<QWidget>("Preview")->findChild<QLabel*>("PreviewEstimate");
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->text(), "Envoi : 1 s — tracé par le Ruvo : 3 s");

    // The answer is no: no byte reaches the terminal within 200 ms.
    prompts.answer = false;
    click("Send_Image_To_Ruvo");
    EXPECT_EQ(prompts.questions,
              QStringList{"Sending this drawing takes about 1 s, and the Ruvo then needs about 3 "
                          "s to draw it. Send it now?"});
    EXPECT_TRUE(pty.waitForBytes(1, std::chrono::milliseconds(200)).empty());

    prompts.answer = true;
    // The answer is yes: the question is asked again and the six bytes go out.
    click("Send_Image_To_Ruvo");
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(pty.waitForBytes(6).size(), 6u);
}

// A card that goes out while the drawing converts (the scanning window's pupil) has the line:
// the drawing is not sent, and the user is told so.
TEST_F(MainWindowLinkFixture, ADrawingConvertedWhileACardGoesOutIsNotSentAndSaysSo) {
    Drawings drawings;
    settings.set("runningTime", "AV_10", "3000");
    openWithLink();
    click("UseCorrections");
    find<QLineEdit>("Size")->setText("10");
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    find<QLineEdit>("imagePath")->setText(drawings.write("line.svg", "M 0,0 L 100,0"));
    // This is a plain click rather than click(), so the test can act while the conversion runs.
    find<QAbstractButton>("Send_Image_To_Ruvo")->click();
    ASSERT_TRUE(window->isConverting());
    // A card sent straight on com takes the link. When the conversion ends, the drawing finds the
    // link busy and is reported instead of sent.
    ASSERT_TRUE(com->sendCard(state->cardList.listByName().find("AV_10")));
    waitForConversion();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0], "Cards are being sent to the Ruvo: the drawing was not sent. "
                                 "Send it again once they have gone.");
    waitWhileBusy(*com);
    EXPECT_EQ(pty.bytes(), codes({"AV_10"}));
}

// "Traits cachés" changed while a drawing converts to be sent: the drawing goes out with the new
// choice, and the preview shows it, as the box says.
TEST_F(MainWindowLinkFixture, HiddenLinesChangedWhileADrawingConvertsToBeSentShowItToo) {
    Drawings files;
    const QString covered = files.covered();
    openWithLink();
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    chooseDrawing(covered);
    find<QAbstractButton>("Send_Image_To_Ruvo")->click();
    ASSERT_TRUE(window->isConverting());
    auto* box = window->preview()->findChild<QCheckBox*>("CheckHiddenLines");
    // Ticking the box while converting brings in the new choice. settle() waits for both the
    // conversion and the send that follows it.
    box->click();
    settle();
    // The expected bytes come from a conversion made apart from the window, with removeHidden
    // false, turned into cards by the window's drawing sequence.
    const Result<ImageConversion> expected = keepingHiddenLines(*window, covered);
    ASSERT_TRUE(expected) << expected.error().toStdString();
    const Result<QList<CardRef>> sequence = window->drawings().sequence(*expected);
    ASSERT_TRUE(sequence) << sequence.error().toStdString();
    QByteArray bytes;
    for (const CardRef& card : *sequence)
        bytes.append(static_cast<char>(card->code));
    EXPECT_EQ(pty.waitForBytes(bytes.size()).size(), std::size_t(bytes.size()));
    EXPECT_EQ(pty.bytes(), bytes);
    EXPECT_EQ(state->lineList.size(), expected->lineList.size());
    EXPECT_TRUE(window->preview()->isVisible());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(MainWindowLinkFixture, SendImageSendsTheDrawingAndLeavesThePreviewAlone) {
    Drawings drawings;
    openWithLink();
    window->show();
    click("UseCorrections");
    find<QLineEdit>("Size")->setText("10");
    find<QLineEdit>("Com_Number")->setText(pty.slavePath());
    find<QComboBox>("Combo_Com_Setting")->setCurrentText("1200,N,8,1");
    find<QLineEdit>("imagePath")->setText(drawings.write("square.svg", "M 0,0 L 100,0 L 100,100"));
    click("Generate_Command_List");
    const LineList previewed = state->lineList;
    ASSERT_EQ(previewed.size(), 3u); // a pen-up move to the square's first corner, two sides

    find<QLineEdit>("imagePath")->setText(drawings.write("line.svg", "M 0,0 L 100,0"));
    // Sending converts line.svg, not the previewed square. Its two cards give the bar a maximum of
    // 2.
    const Seen during = seenDuring("Send_Image_To_Ruvo");
    EXPECT_FALSE(during.enabled);
    EXPECT_TRUE(during.progressVisible);
    EXPECT_EQ(during.maximum, 2);
    EXPECT_EQ(pty.waitForBytes(6).size(), 6u);
    // The six bytes on the port: the line's B_C and AV_10, with the other four codes around them
    // in this order.
    EXPECT_EQ(pty.bytes(), codes({"OUBLIE", "APPRENDS", "L_C", "B_C", "AV_10", "L_C"}));
    EXPECT_EQ(find<QLabel>("LabelProgress")->text(), "Envoi commande 2/2 : Texte AV_10");
    EXPECT_TRUE(find<QPlainTextEdit>("TextCommandList")->toPlainText().contains("line.svg"));
    // Sending leaves the previewed lines and the preview's picture as the square left them.
    EXPECT_EQ(state->lineList, previewed);
    EXPECT_EQ(window->preview()->zone()->picture()->lines.size(), 4u + 2 * 2);
    // The notice line says what the robot waits for.
    EXPECT_EQ(window->noticeLine()->shown(), "The drawing was sent: the Ruvo has learned it and "
                                             "draws it when its EXECUTE key is pressed.");

    // A drawing that draws nothing is reported, and the robot's memory is left alone.
    pty.clear();
    find<QLineEdit>("imagePath")->setText(drawings.write("empty.svg", ""));
    click("Send_Image_To_Ruvo");
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("nothing to draw")) << prompts.errors[0].toStdString();

    // So is a drawing too small at this size to give a card.
    find<QLineEdit>("Size")->setText("0.4");
    // At 0.4 cm, the 100-unit line is shorter than the robot's steps. No card results, nothing is
    // sent, and the window returns to idle.
    find<QLineEdit>("imagePath")->setText(drawings.write("line.svg", "M 0,0 L 100,0"));
    click("Send_Image_To_Ruvo");
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_EQ(prompts.errors[1], "The drawing gives no card at this size, its lines being too "
                                 "short for the Ruvo's steps: nothing was sent.");
    EXPECT_TRUE(pty.bytes().isEmpty());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(find<QWidget>("ProgressBarSend")->isVisible());
    EXPECT_EQ(pty.slaveOpenCount(), 0);
}

// A drawing converts while the window goes on: meanwhile it takes no input but the stop, which
// cancels the conversion, as Escape does; nothing moves when the progress shows, and nothing of a
// cancelled conversion is shown, then or later.
TEST_F(MainWindowFixture, WhileADrawingConvertsTheWindowTakesNoInputButItsCancel) {
    Drawings drawings;
    QByteArray many;
    // 20000 short paths make the conversion last long enough to be caught running.
    for (int i = 0; i < 20000; ++i)
        many += "M " + QByteArray::number(i % 997) + ",0 L 0,10 ";
    const QString large = drawings.write("large.svg", many);
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    click("UseCorrections");
    find<QLineEdit>("Size")->setText("10");
    find<QLineEdit>("imagePath")->setText(large);
    auto* stop = find<QPushButton>("Stop_Sending");
    // A widget's rectangle in window coordinates, so any shift shows.
    const auto place = [&](const char* name) {
        QWidget* w = find<QWidget>(name);
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    };
    const QRect generatePlace = place("Generate_Command_List");
    const QRect stopPlace = place("Stop_Sending");
    const QRect comPlace = place("Com_Number");
    const QString caption = stop->text();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "the stop");
        find<QAbstractButton>("Generate_Command_List")->click();
        ASSERT_TRUE(window->isConverting());
        for (const char* name :
             {"Generate_Command_List", "Send_Image_To_Ruvo", "Size", "imagePath", "UseCorrections",
              "ProgramCommandList", "AV_10_button", "Com_Number"})
            EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
        EXPECT_TRUE(find<QWidget>("ProgressBarSend")->isVisible());
        // Conversion progress is counted in thousandths, hence a maximum of 1000.
        EXPECT_EQ(find<QProgressBar>("ProgressBarSend")->maximum(), 1000);
        EXPECT_EQ(find<QLabel>("LabelProgress")->text(),
                  QString::fromUtf8("Converting the drawing: reading the file…"));
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_EQ(stop->text(), "Cancel");
        EXPECT_EQ(place("Generate_Command_List"), generatePlace);
        EXPECT_EQ(place("Stop_Sending"), stopPlace);
        // Nor when the line says more, as a translation may.
        const QString said = find<QLabel>("LabelProgress")->text();
        find<QLabel>("LabelProgress")->setText(said.repeated(3));
        QCoreApplication::processEvents();
        EXPECT_EQ(place("Com_Number"), comPlace);
        EXPECT_EQ(place("Stop_Sending"), stopPlace);
        find<QLabel>("LabelProgress")->setText(said);

        if (escape)
            QTest::keyClick(find<QWidget>("ProgressBarSend"), Qt::Key_Escape);
        else
            stop->click();
        // Cancelling takes effect at once: the window stops converting and its controls come back
        // before any event runs.
        EXPECT_FALSE(window->isConverting());
        EXPECT_TRUE(find<QWidget>("Generate_Command_List")->isEnabled());
        EXPECT_FALSE(find<QWidget>("ProgressBarSend")->isVisible());
        EXPECT_FALSE(stop->isEnabled());
        EXPECT_EQ(stop->text(), caption);
    }
    find<QLineEdit>("imagePath")->setText(drawings.write("line.svg", "M 0,0 L 100,0"));
    click("Generate_Command_List");
    EXPECT_TRUE(find<QPlainTextEdit>("TextCommandList")->toPlainText().contains("line.svg"));
    EXPECT_EQ(state->lineList.size(), 1u);
    // 200 ms later the report still names line.svg. No late result of the cancelled conversions
    // replaced it.
    QTest::qWait(200);
    EXPECT_TRUE(find<QPlainTextEdit>("TextCommandList")->toPlainText().contains("line.svg"));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// "Traits cachés" changed while the drawing converts: the conversion starts again with the new
// choice, and only its card list is shown.
TEST_F(MainWindowFixture, HiddenLinesChangedWhileADrawingConvertsConvertItAgain) {
    Drawings drawings;
    const QString path = drawings.covered();
    open();
    chooseDrawing(path);
    // This counts changes of the card list text. A count of one means the first conversion's
    // result was never shown, only the restarted one.
    int shown = 0;
    QObject::connect(find<QPlainTextEdit>("TextCommandList"), &QPlainTextEdit::textChanged,
                     [&] { ++shown; });
    find<QAbstractButton>("Generate_Command_List")->click();
    ASSERT_TRUE(window->isConverting());
    window->preview()->findChild<QCheckBox*>("CheckHiddenLines")->click();
    waitForConversion();
    EXPECT_EQ(shown, 1);
    const Result<ImageConversion> expected = keepingHiddenLines(*window, path);
    ASSERT_TRUE(expected) << expected.error().toStdString();
    EXPECT_EQ(find<QPlainTextEdit>("TextCommandList")->toPlainText(),
              QString(expected->report).replace("\r\n", "\n"));
    EXPECT_EQ(state->lineList.size(), expected->lineList.size());
    EXPECT_TRUE(window->preview()->isVisible());
}

// "Traits cachés" says how the drawing in the preview was converted. A choice that gives no new
// drawing is taken back: its conversion failed, it was cancelled, cards were going out, or no
// drawing was chosen; the preview keeps its drawing.
TEST_F(MainWindowFixture, TheHiddenLinesBoxShowsWhatThePreviewShows) {
    Drawings drawings;
    const QString covered = drawings.covered();
    // HeldSender lets the test make the sender busy at will.
    HeldSender held;
    makeState();
    makeWindow(held);
    chooseDrawing(covered);
    click("Generate_Command_List");
    Preview& preview = *window->preview();
    auto* box = preview.findChild<QCheckBox*>("CheckHiddenLines");
    // By default the hidden lines are removed. Ticking gives a different number of lines, which
    // later become the reference.
    const LineList removed = state->lineList;
    box->click();
    waitForConversion();
    ASSERT_TRUE(box->isChecked());
    ASSERT_NE(state->lineList.size(), removed.size());
    const LineList kept = state->lineList;
    const std::size_t pictured = preview.zone()->picture()->lines.size();

    // In each case, the tick is taken back and the preview keeps the kept-lines drawing. For
    // "cards go out", the sender is busy only around the click, so the conversion is refused at
    // that moment.
    const struct {
        const char* what;
        std::function<void()> click;
    } cases[] = {
        {"its conversion fails",
         [&] {
             find<QLineEdit>("imagePath")->setText(drawings.write("bad.svg", "M 1 1 L 2"));
             box->click();
             waitForConversion();
         }},
        {"it is cancelled",
         [&] {
             box->click();
             ASSERT_TRUE(window->isConverting());
             find<QAbstractButton>("Stop_Sending")->click();
         }},
        {"cards go out",
         [&] {
             held.setBusy(true);
             box->click();
             held.setBusy(false);
         }},
        {"no drawing is chosen",
         [&] {
             find<QLineEdit>("imagePath")->clear();
             box->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        find<QLineEdit>("imagePath")->setText(covered);
        c.click();
        EXPECT_FALSE(window->isConverting());
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(state->lineList, kept);
        EXPECT_EQ(preview.zone()->picture()->lines.size(), pictured);
    }
    // Only the failed conversion raises an error. The cancel, the busy sender and the empty path
    // do not.
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].contains("bad.svg")) << prompts.errors[0].toStdString();
    // After a wait, the box is still ticked, so no delayed result unticked it.
    QTest::qWait(200);
    EXPECT_TRUE(box->isChecked());

    // The next conversion is the drawing's own choice: the hidden lines still kept.
    click("Generate_Command_List");
    EXPECT_EQ(state->lineList, kept);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(MainWindowFixture, FitsASmallLaptopScreenAndGrowsOnALargerOne) {
    open();
    window->showNotice("Settings file: your own copy \"/home/a-pupil-with-a-long-name/.config/"
                       "Ruvo Manager/Ruvo Manager.ini\", made now from \"/usr/share/ruvo-manager/"
                       "Ruvo Manager.ini\".");
    window->show();
    // A 1366 x 768 screen less a desktop panel and the window's title bar and borders.
    window->resize(1362, 668);
    QApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(1362, 668));
    auto* area = find<QScrollArea>("ControlsArea");
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    // Every control lies whole inside the window, with at least the room it asks for.
    const auto geometryIn = [&](QWidget* w) {
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    };
    int controls = 0;
    // This counts the visible buttons, line edits, combos and scroll areas of the window itself.
    // It skips the controls area and the combos' inner widgets. The total must reach the 91 card
    // buttons plus 30 other controls.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractScrollArea*>(w);
        if (!control || w->isWindow() || w->window() != window.get() || !w->isVisible() ||
            w == area || w->parentWidget()->inherits("QComboBox"))
            continue;
        ++controls;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(window->rect().contains(geometryIn(w)));
        EXPECT_GE(w->width(), w->minimumSizeHint().width());
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
    }
    EXPECT_GE(controls, 91 + 30);
    auto* notice = window->noticeLine();
    EXPECT_TRUE(window->rect().contains(geometryIn(notice)));
    EXPECT_TRUE(notice->text().startsWith("Settings file: your own copy"));
    EXPECT_TRUE(notice->toolTip().endsWith("Ruvo Manager.ini\"."));

    // On a larger screen the lists and the card buttons take the room.
    const QSize program = find<QWidget>("ProgramCommandList")->size();
    const QSize text = find<QWidget>("TextCommandList")->size();
    const int card = find<QWidget>("AV_10_button")->height();
    // On a 1920 × 1040 window, the lists grow by more than 200 px in height, the card buttons grow
    // too, and no vertical scroll bar is needed.
    window->resize(1920, 1040);
    QApplication::processEvents();
    EXPECT_GT(find<QWidget>("ProgramCommandList")->width(), program.width());
    EXPECT_GT(find<QWidget>("ProgramCommandList")->height(), program.height() + 200);
    EXPECT_GT(find<QWidget>("TextCommandList")->height(), text.height() + 200);
    EXPECT_GT(find<QWidget>("AV_10_button")->height(), card);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());

    // On a smaller one, the window scrolls to every control.
    window->resize(1000, 560);
    // At 1000 × 560, both scroll bars appear, so every control can still be reached.
    QApplication::processEvents();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
}

// The console's notices and questions are boxes modal to the main window only, opened without an
// event loop of their own: the call returns at once and the answer comes back when the box is
// closed. A box whose owner goes (a stopped transmission) goes too, unanswered.
TEST_F(MainWindowFixture, BoxesAnswerThroughACallbackWithoutBlocking) {
    open();
    window->show();
    MessageBoxPrompts boxes(window.get());
    const auto openBox = [&]() -> QMessageBox* {
        for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    };
    int acknowledged = 0;
    boxes.message("Wait for the robot.", nullptr, [&] { ++acknowledged; });
    QMessageBox* box = openBox();
    ASSERT_TRUE(box);
    // WindowModal blocks the main window only. The box returns at once, and the callback runs on
    // the click.
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), "Wait for the robot.");
    EXPECT_EQ(acknowledged, 0);
    box->button(QMessageBox::Ok)->click();
    EXPECT_EQ(acknowledged, 1);

    std::optional<bool> answer;
    boxes.confirm("Send it now?", nullptr, [&](bool yes) { answer = yes; });
    ASSERT_TRUE(openBox());
    openBox()->button(QMessageBox::Yes)->click();
    EXPECT_EQ(answer, true);

    // The box is tied to owner. Destroying the owner closes the box without calling back, so
    // acknowledged stays at 1.
    auto owner = std::make_unique<QObject>();
    boxes.message("Wait again.", owner.get(), [&] { ++acknowledged; });
    ASSERT_TRUE(openBox());
    owner.reset();
    QApplication::processEvents();
    EXPECT_FALSE(openBox());
    EXPECT_EQ(acknowledged, 1);
}

namespace {

// Where every button of the window is, in the window's own coordinates.
QMap<QString, QRect> buttonPlaces(QWidget* window) {
    // Keyed by object name. A button missing afterwards reads as an empty rectangle and fails the
    // comparison.
    QMap<QString, QRect> places;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        places.insert(b->objectName(), QRect(b->mapTo(window, QPoint()), b->size()));
    return places;
}

// Texts that come and go (the reader's caption, the drawing's times, long or wrapped, the card
// program's times, the progress, the notice line) move no button.
TEST_F(MainWindowFixture, NoButtonMovesWhenTextsComeAndGo) {
    open();
    window->resize(1366, 740);
    window->show();
    QApplication::processEvents();
    // Every change below is compared with this first layout, not with the previous change, so each
    // one must leave every button where it started.
    const QMap<QString, QRect> before = buttonPlaces(window.get());
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the reader's caption",
         [&] {
             find<QLabel>("DrawingReader")->setText(readerCaption(DrawingReader::Full));
         }},
        {"the drawing's times",
         [&] {
             window->showEstimate("Envoi : 2 min — tracé par le Ruvo : 3 min");
         }},
        {"long times that wrap",
         [&] {
             window->showEstimate("Envoi : 2 h 58 min 30 s — tracé par le Ruvo : 12 h 01 min 12 s, "
                                  "et encore bien plus de texte que la place n'en tient");
         }},
        {"no times",
         [&] {
             window->showEstimate({});
         }},
        {"the card program's times",
         [&] {
             find<QCheckBox>("programming")->click();
             pressCards({"AV_10", "TD_90"});
         }},
        {"the progress",
         [&] {
             window->showProgress(true);
         }},
        {"a long notice",
         [&] {
             window->showNotice(QString("Settings file: \"%1\"").arg(QString(300, u'x')));
         }},
    };
    // The changes accumulate: each is applied on top of the previous ones, then events are
    // processed so the layout settles before measuring.
    for (const auto& [what, change] : changes) {
        change();
        QApplication::processEvents();
        const QMap<QString, QRect> after = buttonPlaces(window.get());
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << what << ": " << it.key().toStdString();
    }
}

// Starting the console writes nothing into a settings file that holds every value; a file that
// lacks the size or the port gets them added.
TEST(MainWindowStart, WritesOnlyTheValuesTheFileLacks) {
    TestSettings settings;
    settings.set("transformation", "size", "25");
    settings.set("com", "comNumber", "2");
    // The modification time, the contents and the inode are all compared. This catches a rewrite
    // even when it leaves identical bytes or replaces the file.
    const auto stamp = [&] {
        return std::pair{QFileInfo(settings.path()).lastModified(), readFileBytes(settings.path())};
    };
    const auto before = stamp();
    const auto inode = [&] {
        struct stat s {};
        ::stat(settings.path().toLocal8Bit().constData(), &s);
        return s.st_ino;
    };
    const auto inodeBefore = inode();
    RecordingPrompts prompts;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    RecordingSender sender;
    {
        // The scope destroys the window and the state before the file is checked.
        ConsoleState state(settings.path(), "/opt/ruvo");
        Ruvo_Manager window(state, {prompts, dialogs, launcher, sender});
        EXPECT_EQ(state.settings.problem(), "");
    }
    EXPECT_EQ(inode(), inodeBefore);
    EXPECT_EQ(stamp(), before);

    TestSettings lacking;
    {
        ConsoleState state(lacking.path(), "/opt/ruvo");
        Ruvo_Manager window(state, {prompts, dialogs, launcher, sender});
    }
    // A fresh TestSettings file lacks the size and the port. After start it holds 30 and "1".
    EXPECT_EQ(lacking.get("transformation", "size"), "30");
    EXPECT_EQ(lacking.get("com", "comNumber"), "1");
}

} // namespace
