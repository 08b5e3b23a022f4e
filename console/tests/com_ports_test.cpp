// The list of the ports beside Com:, the mark of a missing port and "Tester", in the main window.

#include "com.h"
#include "com_ports_button.h"
#include "console_state.h"
#include "fake_port_list.h"
#include "file_dialogs.h"
#include "launcher.h"
#include "main_window.h"
#include "main_window_link.h"
#include "pty.h"
#include "recording_prompts.h"
#include "test_settings.h"
#include "transmission_requests.h"
#include "transmission_watch.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The fixture builds the main window wired to a real Com link and TransmissionRequests, but takes
// its serial ports from a FakePortList, so each test decides which ports exist. Nothing is built
// until open(), so a test can plug ports and change the settings file before the window first
// reads them.
struct ComPortsFixture : ::testing::Test {
    TestSettings settings;
    RecordingPrompts prompts;
    QtFileDialogs dialogs;
    QtLauncher launcher;
    TimerWaiter waiter;
    FakePortList ports;
    // These are held by unique_ptr because open() creates them. Members are destroyed in reverse
    // declaration order, so link and window go before requests, com and state.
    std::unique_ptr<ConsoleState> state;
    std::unique_ptr<Com> com;
    std::unique_ptr<TransmissionRequests> requests;
    std::unique_ptr<Ruvo_Manager> window;
    std::unique_ptr<MainWindowLink> link;

    // The order follows the dependencies. Com takes the state's card list. The window takes com
    // and the port list. The requests and the link take com, and the link also takes the window.
    // The actions the link fills in are handed to the window last, so its buttons act through the
    // link and the requests.
    void open() {
        state = std::make_unique<ConsoleState>(settings.path(), "/opt/ruvo");
        com = std::make_unique<Com>(state->cardList, prompts, waiter);
        window = std::make_unique<Ruvo_Manager>(
            *state, Ruvo_Manager::Services{prompts, dialogs, launcher, *com, &ports});
        requests =
            std::make_unique<TransmissionRequests>(*com, state->cardList, prompts, state->settings);
        link = std::make_unique<MainWindowLink>(*window, *state, *com);
        Ruvo_Manager::Actions actions;
        link->setButtonActions(actions, *requests);
        window->setActions(std::move(actions));
    }

    // Both lookups dereference findChild's result unchecked, so a precondition is that the window
    // has a child with that object name.
    ComPortsButton& button() { return *window->findChild<ComPortsButton*>("Com_Ports"); }
    QLineEdit& field() { return *window->findChild<QLineEdit*>("Com_Number"); }
    // Reads the fake list, as the running console does every second and a half.
    void poll() { button().watcher().refresh(); }

    // One visible entry of the port list, as the tests compare it: the caption, the check mark and
    // the bold font. The defaulted == compares all three.
    struct Entry {
        QString caption;
        bool checked = false;
        bool bold = false;
        bool operator==(const Entry&) const = default;
    };
    // What the list offers now.
    std::vector<Entry> entries() {
        // Separators are skipped, so the vector holds only the entries a user can pick, in menu
        // order.
        std::vector<Entry> seen;
        for (QAction* a : button().menu()->actions()) {
            if (!a->isSeparator())
                seen.push_back({a->text(), a->isChecked(), a->font().bold()});
        }
        return seen;
    }
    // Opens the list as a click does, notes what it offers, and chooses the entry of the port
    // named choose (none when empty).
    std::vector<Entry> openList(const QString& choose = {}) {
        std::vector<Entry> seen;
        // showMenu runs the menu's own event loop and returns only when the menu closes. The
        // inspection is therefore queued on a zero timer, which fires inside that loop. The lambda
        // closes the menu itself, and that is what lets showMenu return.
        QTimer::singleShot(0, [&] {
            QMenu* menu = button().menu();
            seen = entries();
            // Entries carry the object name "Com_Port_" followed by the port name. trigger() acts
            // as a click on that entry.
            if (!choose.isEmpty())
                menu->findChild<QAction*>("Com_Port_" + choose)->trigger();
            menu->close();
        });
        button().showMenu();
        // seen is filled by now, because the queued lambda ran inside the menu's loop before
        // showMenu returned.
        return seen;
    }
};

TEST_F(ComPortsFixture, ChoosingAPortWritesItIntoTheFieldAndTheSettingsFile) {
    // Both ports are plugged before open(), so the window's first read of the list sees them.
    ports.plug(usbAdapter("ttyUSB0", "USB-Serial Controller", "Prolific", "A1B2"));
    ports.plug(usbAdapter("ttyS0"));
    open();
    // The settings file starts without a port, so the field shows "1".
    EXPECT_EQ(field().text(), "1");
    const std::vector<Entry> offered = openList("ttyUSB0");
    // ttyS0 is listed before ttyUSB0 although it was plugged after it. It is checked because port
    // number 1 is read as /dev/ttyS0, and the virtual entry comes last.
    const std::vector<Entry> expected = {
        {"ttyS0", true, false}, // port 1 is ttyS0
        {"ttyUSB0 — USB-Serial Controller (Prolific)", false, false},
        {"virtuel — Ruvo virtuel", false, false},
    };
    EXPECT_EQ(offered, expected);
    // A choice writes the bare port name to three places: the field, the com/comNumber key of the
    // settings file, and the console state's port.
    EXPECT_EQ(field().text(), "ttyUSB0");
    EXPECT_EQ(settings.get("com", "comNumber"), "ttyUSB0");
    EXPECT_EQ(state->port.number, "ttyUSB0");

    // back() is the virtual entry. Choosing it stores "virtuel" as the port.
    EXPECT_TRUE(openList("virtuel").back().caption.startsWith("virtuel"));
    EXPECT_EQ(settings.get("com", "comNumber"), "virtuel");
    // When the list is reopened, the stored choice is the one shown checked.
    EXPECT_TRUE(openList().back().checked);

    // The fake's vector is cleared directly rather than through unplug. With no port present, the
    // first entry is the unchecked "no serial port" caption. Neither choosing ports nor an empty
    // list raises an error prompt.
    ports.ports.clear();
    EXPECT_EQ(openList().front(), (Entry{"Aucun port série", false, false}));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(ComPortsFixture, APortPluggedInIsPointedOutUntilTheListIsOpened) {
    ports.plug(usbAdapter("ttyS0"));
    open();
    // The tooltip and icon before any change serve as the reference for "nothing to point out".
    // The icon is compared as a 10-pixel image, since QIcon has no equality.
    const QString usual = button().toolTip();
    const QImage blank = button().icon().pixmap(10).toImage();

    ports.plug(usbAdapter("ttyUSB0", "USB-Serial Controller", "Prolific"));
    // poll() reads the list now, as the watcher's timer would, so the test does not wait for the
    // timer.
    poll();
    EXPECT_EQ(button().toolTip(), "New serial port: ttyUSB0 — USB-Serial Controller (Prolific)\n"
                                  "Open this list to choose the Ruvo's port.");
    EXPECT_NE(button().icon().pixmap(10).toImage(), blank);

    // Pulled out again before anyone looked: nothing to point out.
    ports.unplug("ttyUSB0");
    poll();
    // A port plugged and then unplugged between two polls leaves the button exactly as it was.
    EXPECT_EQ(button().toolTip(), usual);

    ports.plug(usbAdapter("ttyUSB0", "USB-Serial Controller", "Prolific"));
    poll();
    // Opening the list consumes the "new" state. The new entry is shown bold with "(nouveau)", and
    // the tooltip and icon go back to their usual values.
    const std::vector<Entry> offered = openList();
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[1],
              (Entry{"ttyUSB0 — USB-Serial Controller (Prolific) (nouveau)", false, true}));
    EXPECT_EQ(button().toolTip(), usual);
    EXPECT_EQ(button().icon().pixmap(10).toImage(), blank);
    // Being seen is remembered across openings: the second opening shows the same port without
    // bold.
    EXPECT_FALSE(openList()[1].bold); // seen

    // The open list follows ports that come and go.
    std::vector<Entry> whileOpen;
    // The ports change while the menu is open, and the poll inside the menu's loop must rebuild
    // the open menu. ttyACM0 arrives while the list is already shown, yet it counts as new (bold),
    // while the tooltip keeps its usual text.
    QTimer::singleShot(0, [&] {
        ports.unplug("ttyS0");
        ports.plug(usbAdapter("ttyACM0"));
        poll();
        whileOpen = entries();
        button().menu()->close();
    });
    button().showMenu();
    const std::vector<Entry> expected = {
        {"ttyACM0 (nouveau)", false, true},
        {"ttyUSB0 — USB-Serial Controller (Prolific)", false, false},
        {"virtuel — Ruvo virtuel", false, false},
    };
    EXPECT_EQ(whileOpen, expected);
    EXPECT_EQ(button().toolTip(), usual);
}

// The field's tool tip says what its text is read as; the mark shows when that cannot be used.
TEST_F(ComPortsFixture, APortThatCannotBeUsedIsMarkedInTheField) {
    ports.plug(usbAdapter("ttyS0"));
    ports.plug(usbAdapter("ttyUSB0", "USB-Serial Controller", "Prolific"));
    PseudoTerminal pty; // a device the platform does not list, which opens
    QTemporaryDir dir;
    // A regular file, for a path that exists but is not a device.
    const QString file = dir.filePath("notes.txt");
    writeFileBytes(file, "x");
    open();
    // The mark's visibility and tooltip follow the field's diagnosis, as the loop below checks for
    // each case.
    QAction* mark = button().missingMark();
    // This tail follows each "not present" diagnosis: one line per listed port, in list order,
    // with the virtual entry last.
    const QString present = QString::fromUtf8("\nPorts present:\nttyS0\nttyUSB0 — USB-Serial "
                                              "Controller (Prolific)\nvirtuel — Ruvo virtuel");
    const struct {
        QString text;
        bool marked;
        QString tip;
    } cases[] = {
        {"1", false, "\"1\" is read as serial port number 1, /dev/ttyS0."},
        {"COM1", false, "\"COM1\" is read as serial port number 1, /dev/ttyS0."},
        {"/dev/ttyUSB0", false,
         "\"/dev/ttyUSB0\" is read as the device /dev/ttyUSB0: USB-Serial Controller (Prolific)."},
        {"virtuel", false, "The virtual robot: the cards go to the window \"Ruvo virtuel\"."},
        {"", false, ""},
        {pty.slavePath(), false,
         QStringLiteral("\"%1\" is read as the device %1, which the system does not list among "
                        "its serial ports; the console sends to it all the same.")
             .arg(pty.slavePath())},
        {"COM200", true,
         "\"COM200\" is read as serial port number 200, /dev/ttyS199, which is not present." +
             present},
        {"/dev/ttyUSB1", true,
         "\"/dev/ttyUSB1\" is read as the device /dev/ttyUSB1, which is not present." + present},
        {file, true,
         QStringLiteral("\"%1\" is read as the device %1, which is a file, not a device.")
             .arg(file)},
        {"0", true, "The port number \"0\" is not a whole number from 1 to 256."},
    };
    // Each text is set on the field, kept verbatim, and stored verbatim in the settings file even
    // when it cannot be used. The field and the mark then carry the same tooltip. Numbers are read
    // as /dev/ttyS with one less: "COM1" gives /dev/ttyS0, and "COM200" gives /dev/ttyS199. "0"
    // falls outside 1 to 256.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        field().setText(c.text);
        EXPECT_EQ(field().text(), c.text);
        EXPECT_EQ(settings.get("com", "comNumber"), c.text);
        EXPECT_EQ(mark->isVisible(), c.marked);
        EXPECT_EQ(field().toolTip(), c.tip);
        EXPECT_EQ(mark->toolTip(), c.tip);
    }

    // The chosen adapter pulled out, then plugged in again.
    field().setText("ttyUSB0");
    // Once the chosen adapter is unplugged, the mark shows at the next poll, and the list of
    // present ports no longer holds ttyUSB0.
    ports.unplug("ttyUSB0");
    poll();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(field().toolTip(), "\"ttyUSB0\" is read as the device /dev/ttyUSB0, which is not "
                                 "present.\nPorts present:\nttyS0\nvirtuel — Ruvo virtuel");
    // When the adapter is plugged back, the mark hides at the next poll and the field text stays
    // as typed.
    ports.plug(usbAdapter("ttyUSB0"));
    poll();
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(field().text(), "ttyUSB0");
}

TEST_F(ComPortsFixture, TesterSendsTheOneByteOfSonneToThePortInTheField) {
    PseudoTerminal pty;
    // SONNE gets a running time of 200 in the test settings. The one byte expected on the terminal
    // is SONNE's code from the same settings.
    settings.set("runningTime", "SONNE", "200");
    open();
    window->show();
    field().setText(pty.slavePath());
    window->findChild<QComboBox*>("Combo_Com_Setting")->setCurrentText("1200,N,8,1");
    QPushButton* tester = window->findChild<QPushButton*>("Test_Com_Port");
    ASSERT_TRUE(tester);
    EXPECT_EQ(tester->text(), "Tester");
    // While the robot rings the window is disabled and the list of ports is not read.
    bool enabledDuring = true;
    bool watchingDuring = true;
    // The timer is set up before the click. It fires at the first point the send lets events
    // through, so it captures the window and watcher mid-transmission.
    QTimer::singleShot(0, [&] {
        enabledDuring = tester->isEnabled();
        watchingDuring = button().watcher().isRunning();
    });
    tester->click();
    waitWhileBusy(*com);
    EXPECT_FALSE(enabledDuring);
    EXPECT_FALSE(watchingDuring);
    // Once the send is over, the port watcher runs again.
    EXPECT_TRUE(button().watcher().isRunning());
    // The test asks for 2 bytes but waits at most 500 ms. Getting exactly 1 shows that no second
    // byte followed.
    EXPECT_EQ(pty.waitForBytes(2, std::chrono::milliseconds(500)).size(), 1u);
    EXPECT_EQ(pty.bytes(), QByteArray(1, static_cast<char>(TestSettings::codeOf("SONNE"))));
    EXPECT_EQ(pty.slaveOpenCount(), 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join('\n').toStdString();
    // The tested port is the link's port from now on.
    EXPECT_EQ(com->port(), pty.slavePath());

    // A path that does not exist is reported once, with the system's error text. The window and
    // the link both return to idle.
    field().setText("/dev/ruvo-no-such-port");
    tester->click();
    waitWhileBusy(*com);
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0], "The serial port /dev/ruvo-no-such-port cannot be opened: No "
                                 "such file or directory.");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(com->isBusy());

    // "2.5" fails the number check, so the pseudo-terminal still holds only the first byte.
    field().setText("2.5");
    tester->click();
    waitWhileBusy(*com);
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_EQ(prompts.errors[1], "The port number \"2.5\" is not a whole number from 1 to 256.");
    EXPECT_EQ(pty.bytes().size(), 1);
}

TEST_F(ComPortsFixture, ThePortControlsDoNotWidenTheWindow) {
    ports.plug(usbAdapter("ttyUSB0", "A very long description of a USB serial adapter",
                          "A maker with a long name"));
    open();
    window->show();
    window->resize(1362, 668); // a 1366 x 768 screen
    QApplication::processEvents();
    QWidget* cards = nullptr;
    QWidget* port = nullptr;
    // The two group boxes are found by their titles.
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (box->title() == "Cartes")
            cards = box;
        if (box->title() == QString::fromUtf8("Communication port série"))
            port = box;
    }
    ASSERT_TRUE(cards && port);
    // The frame under the cards takes the room left beside the Extra frame; it must not ask for
    // more.
    EXPECT_LT(port->sizeHint().width(), port->width()) << port->sizeHint().width();
    EXPECT_LE(port->geometry().right(), cards->geometry().right());
}

} // namespace
