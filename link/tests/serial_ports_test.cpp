/*
 * Tests how serial ports are captioned, sorted and found from user text, how PortWatcher follows
 * ports that come and go and which of them count as new, and how CachedPortList decides when to
 * read its source again. The ports come from FakePortList, whose plug and unplug calls and
 * directly edited ports vector stand in for the platform's list, and from usbAdapter, which builds
 * a PortInfo from a name, description and maker. PortWatcher reads the list only on refresh or on
 * its own timer, and each test checks the changed signal with a QSignalSpy counting emissions.
 */
#include "fake_port_list.h"
#include "pty.h"
#include "serial_ports.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the list's order, so a comparison with a QStringList also checks sorting.
QStringList names(const QList<PortInfo>& ports) {
    QStringList out;
    for (const PortInfo& p : ports)
        out.append(p.name);
    return out;
}

// A blank description is dropped, leaving the maker alone after the dash; with neither description
// nor maker the caption is the bare name.
TEST(SerialPorts, CaptionsShowDescriptionAndMakerWhereKnown) {
    const struct {
        PortInfo port;
        const char* caption;
    } cases[] = {
        {usbAdapter("ttyUSB0", "USB-Serial Controller", "Prolific"),
         "ttyUSB0 — USB-Serial Controller (Prolific)"},
        {usbAdapter("ttyACM0", "FT232R USB UART"), "ttyACM0 — FT232R USB UART"},
        {usbAdapter("ttyUSB1", " ", "FTDI"), "ttyUSB1 — FTDI"},
        {usbAdapter("ttyS0"), "ttyS0"},
        {virtualPortInfo(), "virtuel — Ruvo virtuel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portCaption(c.port), QString::fromUtf8(c.caption));
}

// Names sort by prefix and then by their trailing number as a number, so COM9 comes before COM10
// and ttyS2 before ttyS10.
TEST(SerialPorts, SortsNamesByTheirNumbers) {
    const QStringList given = {"ttyUSB0", "ttyS10", "COM10", "ttyS2", "COM9", "ttyS0", "ttyACM1"};
    QList<PortInfo> ports;
    for (const QString& n : given)
        ports.append(usbAdapter(n));
    EXPECT_EQ(names(sortedPorts(ports)),
              QStringList({"COM9", "COM10", "ttyACM1", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0"}));
}

#ifndef Q_OS_WIN
// "1" finds ttyS0, one below the number; a /dev/ path and surrounding spaces are accepted, device
// names match case-sensitively, and "Virtuel" is found although the list does not hold it.
TEST(SerialPorts, FindsThePortThatATextNames) {
    const QList<PortInfo> ports = {usbAdapter("ttyS0"), usbAdapter("ttyUSB0", "Serial", "Maker")};
    const struct {
        const char* text;
        const char* found; // empty: none
    } cases[] = {
        {"1", "ttyS0"},
        {" ttyUSB0 ", "ttyUSB0"},
        {"/dev/ttyUSB0", "ttyUSB0"},
        {"Virtuel", "virtuel"},
        {"2", ""},
        {"ttyUSB1", ""},
        {"/dev/ttyusb0", ""},
        {"", ""},
        {"0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<PortInfo> p = findPort(c.text, ports);
        EXPECT_EQ(p ? p->name : QString(), c.found);
    }
}

// A symbolic link is followed to its target, so a by-id path finds the port on that device; a path
// to nothing finds none.
TEST(SerialPorts, ALinkToADeviceNamesTheDevice) {
    PseudoTerminal pty;
    const QTemporaryDir dir;
    const QString link = dir.filePath("usb-Prolific_USB-Serial_Controller-if00-port0");
    // The pseudo-terminal gives the link a real device to point at.
    ASSERT_TRUE(QFile::link(pty.slavePath(), link));
    const PortInfo adapter{"pts", pty.slavePath(), "USB-Serial Controller", "Prolific", ""};
    const std::optional<PortInfo> found = findPort(link, {adapter});
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, adapter);
    EXPECT_FALSE(findPort(dir.filePath("gone"), {adapter}));
}
#endif

TEST(PortWatcher, FollowsPortsThatComeAndGoAndKeepsNewOnesUntilSeen) {
    FakePortList list;
    list.plug(usbAdapter("ttyS0"));
    PortWatcher watcher(list);
    QSignalSpy changed(&watcher, &PortWatcher::changed);
    // A port present when the watcher is built is listed but never counts as new.
    EXPECT_EQ(names(watcher.ports()), QStringList({"ttyS0"}));
    EXPECT_TRUE(watcher.newPorts().isEmpty()); // present at the start: not new

    watcher.refresh();
    // A refresh that finds the same list emits nothing.
    EXPECT_EQ(changed.count(), 0);

    list.plug(usbAdapter("ttyUSB1", "USB-Serial Controller", "Prolific"));
    list.plug(usbAdapter("ttyACM0"));
    watcher.refresh();
    // Two ports plugged in before one refresh give a single changed signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(names(watcher.ports()), QStringList({"ttyACM0", "ttyS0", "ttyUSB1"}));
    EXPECT_EQ(watcher.newPorts(), QStringList({"ttyACM0", "ttyUSB1"}));

    // Pulled out before anyone looked: no longer new, and not new at its next start either
    // unless it comes back.
    list.unplug("ttyACM0");
    watcher.refresh();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(watcher.newPorts(), QStringList({"ttyUSB1"}));

    watcher.markSeen();
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(watcher.newPorts().isEmpty());
    watcher.markSeen();
    // A second markSeen with nothing new emits nothing.
    EXPECT_EQ(changed.count(), 3);

    // A port seen, pulled out and plugged in again is new again; a changed description is a
    // change of the list.
    list.unplug("ttyUSB1");
    watcher.refresh();
    list.plug(usbAdapter("ttyUSB1", "USB-Serial Controller", "Prolific"));
    list.ports[0].description = QStringLiteral("16550A");
    watcher.refresh();
    // Counts 4 after the unplug's refresh and 5 for the refresh that finds both the returning port
    // and the changed description.
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(watcher.newPorts(), QStringList({"ttyUSB1"}));
    EXPECT_EQ(watcher.ports()[0].description, "16550A");
}

// While paused, start leaves the timer stopped, so a port plugged in goes unnoticed for 100 ms;
// unpausing starts the 10 ms readings, and the port then shows as new.
TEST(PortWatcher, ReadsTheListAgainWhileRunningUnlessPaused) {
    FakePortList list;
    PortWatcher watcher(list);
    QSignalSpy changed(&watcher, &PortWatcher::changed);
    watcher.setPaused(true);
    watcher.start(10);
    EXPECT_FALSE(watcher.isRunning());
    list.plug(usbAdapter("ttyUSB0"));
    EXPECT_FALSE(changed.wait(100));
    watcher.setPaused(false);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(watcher.newPorts(), QStringList({"ttyUSB0"}));
}

// The fingerprint is the device list the lambda returns: after it changes, the source is read on
// the first two readings and then cached; an empty fingerprint sends every reading to the source.
TEST(CachedPortList, ReadsTheSourceAgainOnlyAfterTheDevicesChanged) {
    // The source as the platform's: counted readings of a fake list.
    struct Counted : PortList {
        Counted(const FakePortList& list, int& reads) : list(list), reads(reads) {}
        QList<PortInfo> availablePorts() const override {
            ++reads;
            return list.ports;
        }
        const FakePortList& list;
        int& reads;
    };
    FakePortList fake;
    fake.plug(usbAdapter("ttyS0"));
    int reads = 0;
    QStringList devices = {"tty0", "ttyS0"};
    // The lambda captures devices by reference, so the later edits of devices change the
    // fingerprint it gives.
    const CachedPortList cached(std::make_unique<Counted>(fake, reads), [&] { return devices; });
    const auto read = [&] {
        return names(cached.availablePorts());
    };

    EXPECT_EQ(read(), QStringList({"ttyS0"}));
    EXPECT_EQ(read(), QStringList({"ttyS0"})); // once more after a change: the first reading
    EXPECT_EQ(read(), QStringList({"ttyS0"}));
    // Three readings, two source reads: the third came from the cache.
    EXPECT_EQ(reads, 2);

    // An adapter plugged in, whose description comes a moment later.
    fake.plug(usbAdapter("ttyUSB0"));
    devices.append("ttyUSB0");
    EXPECT_EQ(read(), QStringList({"ttyS0", "ttyUSB0"}));
    fake.ports[1].description = QStringLiteral("USB-Serial Controller");
    // The description set after the first reading is picked up by the second, which still goes to
    // the source.
    EXPECT_EQ(cached.availablePorts()[1].description, "USB-Serial Controller");
    read();
    EXPECT_EQ(reads, 4);

    // No fingerprint to be had: every reading goes to the source.
    devices.clear();
    read();
    read();
    EXPECT_EQ(reads, 6);
}

} // namespace
