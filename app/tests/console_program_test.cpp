// The console as the program starts it (ConsoleProgram, with the settings file given as with
// --settings): what it reads from the settings files a school may have, what it writes, and what
// the user sees; a program sent to a serial line; no closing while a transmission runs.

#include "console_program.h"

#include "file_system.h"
#include "ini_file.h"
#include "main_window.h"
#include "notice_line.h"
#include "pty.h"
#include "recording_prompts.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "test_settings.h"
#include "transmission_watch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

std::string str(const QString& s) {
    return s.toStdString();
}

template <typename T> T* control(QWidget* in, const QString& name) {
    T* w = in->findChild<T*>(name);
    if (!w)
        throw std::runtime_error("no control " + str(name));
    return w;
}

// The console on a settings file given as with --settings, its notices recorded.
struct Console {
    // files: given on the command line.
    explicit Console(const QString& settingsPath, const QStringList& files = {})
        : program(locateSettings(settingsPath, ProgramFolders::running()),
                  QFileInfo(settingsPath).absolutePath(), &prompts) {
        program.start(files);
        QApplication::processEvents();
    }
    Ruvo_Manager& window() { return program.windows().mainWindow(); }
    template <typename T = QWidget> T* find(const QString& name) {
        return control<T>(&window(), name);
    }
    // A click, then whatever transmission it started runs to its end.
    void click(const QString& name) {
        find<QAbstractButton>(name)->click();
        waitWhileBusy(program.windows().com());
    }
    // Types into a field as the user does, replacing its text.
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    RecordingPrompts prompts;
    ConsoleProgram program;
};

// One situation of the settings file at a school: how the file is, what the console reads from
// it, whether what the user sets reaches it, and what the user is told.
struct Situation {
    const char* name;
    // Makes the file from the bytes of a complete settings file.
    std::function<void(const QString& folder, const QString& path, const QByteArray& bytes)> make;
    bool asOrdinaryUser; // permissions mean nothing to root
    QString size;        // the Size field at start: the file's value, or the default
    QString toolTip;     // AV_1's description, from the file
    bool written;
    QString told; // part of the notice line, the calibration's and the scanning's; empty: none
    std::function<std::string(const QByteArray& bytes)> checkBytes = {};
};

// Starts the console on the file, does what a teacher does (types the size and the port, picks
// line settings, saves a calibration, ticks a card for scanning), and returns what went other
// than the situation says.
std::string drive(const Situation& s, const QString& path) {
    Problems problems;
    const auto expect = [&](bool ok, const std::string& what) {
        problems.expect(ok, what);
    };
    const QByteArray before = readFileBytes(path);
    Console console(path);
    int changes = 0;
    QObject::connect(&console.program.state().settings, &SettingsStore::problemChanged,
                     [&](const QString&) { ++changes; });

    // What is read.
    auto* size = console.find<QLineEdit>("Size");
    expect(size->text() == s.size, "Size shows " + str(size->text()));
    const QString toolTip = console.find<QWidget>("AV_1_button")->toolTip();
    expect(toolTip == s.toolTip, "AV_1's tool tip is " + str(toolTip));
    const bool unreadable = s.told.contains("cannot be read");
    expect(console.program.state().cardList.isValid() != unreadable, "the catalogue");

    // What the user sets, keystroke by keystroke: nothing takes a key away.
    console.type(size, "45");
    auto* port = console.find<QLineEdit>("Com_Number");
    console.type(port, "3");
    auto* settings = console.find<QComboBox>("Combo_Com_Setting");
    settings->setCurrentIndex(2);
    emit settings->activated(2);
    expect(size->text() == "45" && port->text() == "3",
           "fields show " + str(size->text() + " and " + port->text()));
    console.click("Calibrate_Ruvo");
    QWidget* calibration = console.window().findChild<QWidget*>("Calibration");
    control<QLineEdit>(calibration, "AV_10_Target")->setText("100");
    control<QLineEdit>(calibration, "AV_10_Result")->setText("98");
    control<QPushButton>(calibration, "save_Calibrate")->click();
    Scrolling_Mod_Configuration& scanning = console.program.windows().scanning().configuration();
    scanning.show();
    control<QCheckBox>(&scanning, "AV_1_Check")->click();
    QApplication::processEvents();

    // What is written.
    const QByteArray after = readFileBytes(path);
    if (s.written) {
        const IniFile ini = IniFile::fromBytes(path, after);
        for (const auto& [section, key, value] : {std::tuple{"transformation", "size", "45"},
                                                  {"com", "comNumber", "3"},
                                                  {"com", "comSetting", "1200,E,7,1"},
                                                  {"target", "AV_10", "100"},
                                                  {"result", "AV_10", "98"},
                                                  {"scrolling", "AV_1", "1"}}) {
            const QString stored = ini.value(section, key, "absent");
            expect(stored == value, std::string(section) + "/" + key + " is " + str(stored));
        }
        if (s.checkBytes)
            problems.add(s.checkBytes(after));
    } else {
        expect(after == before, "the file changed");
    }

    // What the user sees: no box, one line in each window for what is wrong.
    expect(console.prompts.errors.isEmpty() && console.prompts.messages.isEmpty(),
           "boxes: " + str(console.prompts.errors.join(" | ")));
    NoticeLine* notice = console.window().noticeLine();
    const QString calibrationNotice = control<QLabel>(calibration, "Notice")->text();
    const QString scanningNotice = control<QLabel>(&scanning, "options_problem")->text();
    if (s.told.isEmpty()) {
        expect(!notice->showsWarning() && notice->shown().contains("given with --settings"),
               "notice " + str(notice->shown()));
        // The calibration's save went through: its notice confirms it, and says nothing else.
        expect((calibrationNotice.isEmpty() ||
                calibrationNotice == "The calibration was saved to the settings file.") &&
                   scanningNotice.isEmpty(),
               "calibration and scanning say " + str(calibrationNotice + scanningNotice));
    } else {
        const QString shown = notice->shown();
        expect(notice->showsWarning() && shown.contains(s.told) &&
                   shown.contains(QDir::toNativeSeparators(path)),
               "notice " + str(shown));
        expect(calibrationNotice == shown, "calibration says " + str(calibrationNotice));
        expect(scanningNotice.contains(shown), "scanning says " + str(scanningNotice));
    }
    // A file that cannot be read is said at the start, and the refused writes add nothing.
    if (unreadable)
        expect(changes == 0, std::to_string(changes) + " more notices");
    return problems.text();
}

} // namespace

TEST(ConsoleSettingsFile, WhatIsReadWrittenAndShownInEachSituation) {
    TestSettings complete;
    complete.set("transformation", "size", "25");
    complete.set("text", "AV_1", QString::fromUtf8("Présent"));
    const QString text = QString::fromUtf8(readFileBytes(complete.path()));
    const QString present = QString::fromUtf8("Présent");

    const auto file = [](QFile::Permissions permissions, std::function<QByteArray(QString)> as) {
        return [=](const QString&, const QString& path, const QByteArray& bytes) {
            writeFileBytes(path, as(QString::fromUtf8(bytes)));
            QFile::setPermissions(path, permissions);
        };
    };
    const auto utf8 = [](const QString& t) {
        return t.toUtf8();
    };
    const Situation situations[] = {
        {"no read permission", file(QFile::WriteOwner | QFile::WriteOther, utf8), true, "30",
         QString(), false, "cannot be read: Permission denied. The console uses its defaults"},
        {"a read-only file", file(QFile::ReadOwner | QFile::ReadOther, utf8), true, "25", present,
         false, "the file is read-only"},
        {"a folder that cannot be written",
         [&](const QString& folder, const QString& path, const QByteArray& bytes) {
             writeFileBytes(path, bytes);
             QFile::setPermissions(path, QFile::Permissions(0x6666));
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
         },
         true, "25", present, false, "cannot be written (Permission denied)"},
        {"a UTF-16 file",
         file(ordinaryFilePermissions, [](const QString& t) { return utf16File(t); }), false, "25",
         present, true, QString(),
         [](const QByteArray& bytes) -> std::string {
             // Still UTF-16 from end to end: no line of 8-bit text appended.
             if (!bytes.startsWith("\xFF\xFE") || bytes.size() % 2 != 0 ||
                 bytes.contains("size=45") || bytes.contains("AV_10=100"))
                 return "not UTF-16 throughout; ";
             return {};
         }},
        {"a Windows-1252 file",
         file(ordinaryFilePermissions, [](const QString& t) { return t.toLatin1(); }), false, "25",
         present, true, QString(),
         [](const QByteArray& bytes) -> std::string {
             return bytes.contains("AV_1=Pr\xE9sent") ? std::string()
                                                      : "the description lost its encoding; ";
         }},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        const auto make = [&](const QString& folder, const QString& path) {
            s.make(folder, path, text.toUtf8());
        };
        EXPECT_EQ(checkFileSituation("Ruvo Manager.ini", s.asOrdinaryUser, make,
                                     [&](const QString& path) { return drive(s, path); }),
                  "");
    }
}

TEST(ConsoleProgramOnALine, SendsAUtf16ProgramAndStaysOpenWhileItRuns) {
    TestSettings settings;
    PseudoTerminal pty;
    settings.set("runningTime", "AV_10", "400");
    const QString program = settings.folder() + "/carre.ruvop";
    // Saved as Windows editors save "Unicode" text.
    writeFileBytes(program, utf16File("AV_10\r\nTG_90\r\nAV_10\r\n"));
    settings.set("path", "programPath", program);
    settings.set("com", "comNumber", pty.slavePath());
    Console console(settings.path());
    console.click("LoadProgram");
    ASSERT_EQ(console.find<QListWidget>("ProgramCommandList")->count(), 3);

    // Closing while the cards go out is refused, and said; the console stays.
    bool closed = true;
    QString told;
    QTimer::singleShot(150, [&] {
        closed = console.window().close();
        told = console.window().noticeLine()->shown();
    });
    console.click("Send_Program_To_Ruvo");
    EXPECT_FALSE(closed);
    EXPECT_TRUE(told.contains("Cards are being sent to the Ruvo")) << str(told);
    EXPECT_TRUE(console.window().isVisible());
    QByteArray expected;
    for (const char* name : {"AV_10", "TG_90", "AV_10"})
        expected.append(static_cast<char>(TestSettings::codeOf(name)));
    EXPECT_EQ(pty.waitForBytes(3).size(), 3u);
    EXPECT_EQ(pty.bytes(), expected);
    EXPECT_EQ(pty.slaveOpenCount(), 0);
    EXPECT_TRUE(console.prompts.errors.isEmpty()) << str(console.prompts.errors.join(" | "));

    // Once the transmission is over, the notice says what the robot did, and the console
    // closes.
    EXPECT_EQ(console.window().noticeLine()->shown(),
              "The program was sent: the Ruvo has received its 3 cards.");
    EXPECT_TRUE(console.window().close());
}

// "ruvo-manager carre.ruvop maison.svg": the console opens with the program loaded and the
// drawing chosen, both remembered as a chooser remembers them.
TEST(ConsoleProgramWithFiles, OpensTheProgramAndTheDrawingGiven) {
    TestSettings settings;
    const QString program = settings.folder() + "/carre.ruvop";
    const QString drawing = settings.folder() + "/maison.svg";
    writeFileBytes(program, "AV_10\r\nTG_90\r\n");
    writeFileBytes(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    Console console(settings.path(), {program, drawing});
    auto* list = console.find<QListWidget>("ProgramCommandList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "TG_90");
    EXPECT_EQ(console.find<QLineEdit>("programPath")->text(), program);
    EXPECT_EQ(console.find<QLineEdit>("imagePath")->text(), drawing);
    EXPECT_EQ(console.window().windowTitle(), QString::fromUtf8("carre.ruvop — Ruvo Manager V3.7"));
    EXPECT_EQ(settings.get("path", "programPath"), program);
    EXPECT_EQ(settings.get("path", "imagePath"), drawing);
    EXPECT_EQ(settings.get("recent", "program1"), program);
    EXPECT_EQ(settings.get("recent", "drawing1"), drawing);
    EXPECT_TRUE(console.prompts.errors.isEmpty()) << str(console.prompts.errors.join(" | "));
}
