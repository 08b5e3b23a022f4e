// The sub-commands that talk to the robot, run as the user runs them, on a pseudo-terminal.

#include "pty.h"
#include "test_settings.h"

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Result of one finished run of the program. The exit code stays -1 unless run() fills it from the
// process, and standardError holds the whole standard error decoded as UTF-8.
struct Outcome {
    int exitCode = -1;
    QString standardError;
};

// Fixture for the tests that drive the program on a pseudo-terminal. Each test gets its own
// settings file, pseudo-terminal and temporary folder, and the program's port traffic can be read
// back as bytes from pty.
class LinkCommands : public ::testing::Test {
protected:
    // Appends the fixture's settings file to the arguments, so every command run this way reads
    // the same settings the test has just set. It then runs the program to its end and gives back
    // its exit code and its standard error.
    Outcome run(QStringList args, const QByteArray& input = {}) {
        args << "--settings" << settings.path();
        QProcess process;
        process.start(QStringLiteral(RUVO_MANAGER_PATH), args);
        EXPECT_TRUE(process.waitForStarted());
        // The input is written in full and the channel closed before waiting, so the command sees
        // the end of its input after these bytes. A notice still waiting for Enter is answered by
        // that end of input.
        process.write(input);
        process.closeWriteChannel();
        // The 30 s wait is only a bound on a stuck command; failing it is recorded, but the
        // outcome is still read.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    // Builds the bytes the robot should receive, one byte per card name, taken from
    // TestSettings::codeOf. For example, codes({"AV_10", "EXECUTE"}) is two bytes long, which is
    // why the tests wait for as many bytes as cards.
    QByteArray codes(std::initializer_list<const char*> names) const {
        QByteArray bytes;
        for (const char* name : names)
            bytes.append(static_cast<char>(TestSettings::codeOf(name)));
        return bytes;
    }

    // Starts send-program on a program file of these bytes, standard input left open, and reads
    // its standard error until it shows the text (10 s at most).
    QByteArray interruptSendProgram(QProcess& process, const QByteArray& programFile,
                                    const QByteArray& until) {
        // The program file is written into the fixture's folder, so it lasts as long as the test.
        const QString program = dir.filePath("p.ruvop");
        writeFileBytes(program, programFile);
        // Reading standard error as the current channel makes waitForReadyRead below wake on the
        // program's messages rather than on its standard output.
        process.setReadChannel(QProcess::StandardError);
        process.start(
            QStringLiteral(RUVO_MANAGER_PATH),
            {"send-program", program, "--port", pty.slavePath(), "--settings", settings.path()});
        EXPECT_TRUE(process.waitForStarted());
        QByteArray error;
        // Stops as soon as the text has arrived, or when 10 s pass with no new output. In that
        // second case the returned text lacks until, and the test's later checks fail on it.
        while (!error.contains(until) && process.waitForReadyRead(10000))
            error += process.readAllStandardError();
        return error;
    }

    // Each test may change this file through settings.set before it runs a command; run() and
    // interruptSendProgram always pass its path.
    TestSettings settings;
    PseudoTerminal pty;
    QTemporaryDir dir;
};

TEST_F(LinkCommands, SendProgramShowsProgressAndAsksOnTheTerminal) {
    const QTemporaryDir dir;
    const QString program = dir.filePath("p.ruvop");
    // Three cards: EXECUTE and PROCEDURE_N1 each make the program show a notice and wait for an
    // answer.
    writeFileBytes(program, "AV_10\r\nEXECUTE\r\nPROCEDURE_N1\r\n");
    // The first notice is answered by a line, the second by the end of the input.
    const Outcome r = run({"send-program", program, "--port", pty.slavePath()}, "\n");
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    // Waits until the three card bytes have reached the pseudo-terminal before comparing
    // everything it received.
    EXPECT_EQ(pty.waitForBytes(3).size(), 3u);
    EXPECT_EQ(pty.bytes(), codes({"AV_10", "EXECUTE", "PROCEDURE_N1"}));
    EXPECT_EQ(r.standardError,
              "Time left: 1 s\n"
              "Sending command 1/3 : Texte AV_10\n"
              "Sending command 2/3 : Texte EXECUTE\n"
              "Wait for the Ruvo to finish the \"EXECUTE\" command and then clic \"OK\" [press "
              "Enter for OK]\n"
              "Sending command 3/3 : Texte PROCEDURE_N1\n"
              "Wait for the Ruvo to finish the \"PROCEDURE_Nx\" command and then clic \"OK\" "
              "[press Enter for OK]\n");
}

TEST_F(LinkCommands, PortAndLineSettingsComeFromTheSettingsFile) {
    // No --port or --line-settings option is given below, so the port and line settings can come
    // only from these two entries.
    settings.set("com", "comNumber", pty.slavePath());
    settings.set("com", "comSetting", "9600,N,8,1");
    const Outcome r = run({"send-card", "b_c"});
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    EXPECT_EQ(pty.waitForBytes(1).size(), 1u);
    EXPECT_EQ(pty.bytes(), codes({"B_C"}));

    // Empties what the pseudo-terminal has received, so the comparison below sees only the
    // calibration's bytes.
    pty.clear();
    // Calibration sends 11 cards in all, but its progress counts only the two AV_10 cards as
    // commands 1/2 and 2/2.
    const Outcome calibration = run({"calibrate", "AV_10", "20"});
    EXPECT_EQ(calibration.exitCode, 0) << calibration.standardError.toStdString();
    EXPECT_EQ(pty.waitForBytes(11).size(), 11u);
    EXPECT_EQ(pty.bytes(), codes({"OUBLIE", "APPRENDS", "B_C", "AV_1", "L_C", "AV_10", "AV_10",
                                  "B_C", "AV_1", "L_C", "EXECUTE"}));
    EXPECT_EQ(calibration.standardError,
              "Time left: 3 s\nSending command 1/2 : Texte AV_10\nSending command 2/2 : Texte "
              "AV_10\n");
}

// The time left is shown at the start, then only when it passes a multiple of 10 s: here from
// 10.15 s to 10.05 s nothing, then 9.95 s. Ctrl+C then stops during the third card's wait.
TEST_F(LinkCommands, TimeLeftTakesALineAtTheStartAndAtEachTenSecondMark) {
    settings.set("runningTime", "AV_1", "1900");
    settings.set("runningTime", "TD_90", "7850");
    QProcess process;
    // Returns once the line "Time left: 10 s" has shown, which is while the third card, AV_1, is
    // in flight.
    const QByteArray error =
        interruptSendProgram(process, "B_C\r\nL_C\r\nAV_1\r\nTD_90\r\n", "Time left: 10 s\n");
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    // 130 is 128 plus the number of SIGINT, the usual exit code of a command stopped by Ctrl+C.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_EQ(error + process.readAllStandardError(),
              "Time left: 11 s\n"
              "Sending command 1/4 : Texte B_C\n"
              "Sending command 2/4 : Texte L_C\n"
              "Sending command 3/4 : Texte AV_1\n"
              "Time left: 10 s\n"
              "Stopping after the card in flight...\n"
              "The transmission was stopped: 3 of 4 cards went out.\n");
    EXPECT_EQ(pty.waitForBytes(3).size(), 3u);
    EXPECT_EQ(pty.bytes(), codes({"B_C", "L_C", "AV_1"}));
}

// SIGTERM (kill, timeout) and SIGHUP (the terminal closed) end a transmission as Ctrl+C does: the
// card in flight goes out, the port is closed and its lock file removed.
TEST_F(LinkCommands, TermAndHangUpSignalsStopLikeCtrlC) {
    settings.set("runningTime", "AV_1", "5000");
    const QTemporaryDir dir;
    const QString program = dir.filePath("p.ruvop");
    writeFileBytes(program, "B_C\r\nAV_1\r\nAV_1\r\n");
    // The lock file is named after the device path without "/dev/", with each remaining slash made
    // an underscore. For example, "/dev/pts/3" gives "/var/lock/LCK..pts_3".
    const QString lock = "/var/lock/LCK.." + pty.slavePath().mid(5).replace('/', '_');
    // The expected codes are 128 plus the signal number: 143 for SIGTERM (15) and 129 for SIGHUP
    // (1).
    for (const auto& [signal, code] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        SCOPED_TRACE(signal);
        // Each pass starts from an empty pseudo-terminal, so the two-byte check at the end counts
        // only this signal's cards.
        pty.clear();
        QProcess process;
        process.setReadChannel(QProcess::StandardError);
        process.start(
            QStringLiteral(RUVO_MANAGER_PATH),
            {"send-program", program, "--port", pty.slavePath(), "--settings", settings.path()});
        ASSERT_TRUE(process.waitForStarted());
        QByteArray error;
        // The signal is sent once the second card's line is shown. One card is then out and the
        // second in flight, so two of three go out.
        while (!error.contains("Sending command 2/3") && process.waitForReadyRead(10000))
            error += process.readAllStandardError();
        // Checked before the signal, so the later check that the lock file is gone shows that
        // stopping removed it.
        EXPECT_TRUE(QFile::exists(lock)) << "the port is locked while it is open";
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        // A normal exit means the program handled the signal itself and exited with this code,
        // rather than being killed by it.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), code);
        EXPECT_TRUE((error + process.readAllStandardError())
                        .endsWith("The transmission was stopped: 2 of 3 cards went out.\n"));
        EXPECT_FALSE(QFile::exists(lock));
        EXPECT_EQ(pty.waitForBytes(2).size(), 2u);
    }
}

TEST_F(LinkCommands, ErrorsGoToStandardErrorWithAnExitCode) {
    settings.set("com", "comNumber", pty.slavePath());
    const QTemporaryDir dir;
    const QString drawing = dir.filePath("l.svg");
    const QByteArray drawingBytes = "<svg><path d=\"M 0,0 L 100,0 L 100,50\"/></svg>";
    writeFileBytes(drawing, drawingBytes);
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Kept before any command runs, so the end of the test can prove no command wrote over the
    // settings file.
    const QByteArray settingsBytes = readFileBytes(settings.path());
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"send-card", "AV_99"}, "\"AV_99\" is not a card of the catalogue."},
        {{"send-card", "AV_10", "--line-settings", "1200,N,8,3"},
         "The line settings \"1200,N,8,3\" are not valid: the stop bits \"3\" are not 1, 1.5 or "
         "2."},
        {{"send-card", "AV_10", "--port", "2.5"},
         "The port number \"2.5\" is not a whole number from 1 to 256."},
        {{"send-program", "/nonexistent/p.ruvop"},
         "The program file \"/nonexistent/p.ruvop\" cannot be read: "},
        {{"send-program", "/dev/zero"},
         "The program file \"/dev/zero\" cannot be read: it is a device, not a file\n"},
        {{"send-program", fifo}, "The program file \"" + fifo + "\" cannot be read: it is a FIFO"},
        {{"send-card", "AV_10", "--port", "1e3"},
         "The port number \"1e3\" is not a whole number from 1 to 256."},
        {{"robot", "--png", ""}, "the option --png needs a value (OUT.png), not an empty text"},
        {{"convert", ""}, "an argument is empty"},
        {{"convert", drawing, "--bytes", "--estimate"},
         "the options --bytes and --estimate cannot be used together"},
        {{"convert", drawing, "--size", "10", "--size", "20"}, "the option --size is given twice"},
        {{"convert", drawing, "--size"}, "the option --size needs a value (CM)"},
        {{"convert", drawing, "--preview", drawing},
         "the option --preview names \"" + drawing + "\", which the command reads"},
        {{"convert", drawing, "--preview", settings.path()},
         "the option --preview names \"" + settings.path() + "\", which the command reads"},
        {{"robot", "--png", dir.filePath("t.png"), "--svg", dir.filePath("./t.png")},
         "the options --png and --svg name the same file"},
        {{"send-drawing"},
         "missing argument\nusage: ruvo-manager send-drawing DRAWING.svg [--size CM] "
         "[--no-corrections] [--reader auto|strict|full] [--hidden-lines keep|remove] "
         "[--port P] [--line-settings S] [--settings FILE]\n"},
        {{"send-card", "AV_10", "--port", "/dev/null"},
         "The serial port /dev/null cannot be opened: it is not a serial device.\n"},
        {{"convert", drawing, "--preview", "/nonexistent/p.png"},
         "The preview cannot be written to \"/nonexistent/p.png\": the folder \"/nonexistent\" "
         "does not exist.\n"},
        {{"calibrate", "AV_10", "ten"}, "The target \"ten\" is not a number from -32768 to 32767."},
        {{"calibrate", "B_C", "10"}, "The card \"B_C\" cannot be tested: its nominal step"},
        {{"calibrate", "AV_10"}, "missing argument\nusage: ruvo-manager calibrate CARD TARGET"},
        {{"send-drawing", "d.svg", "--reader", "exact"},
         "the reader \"exact\" is not one of auto, strict, full"},
    };
    // Every case must fail before any card goes out. Each exits with code 2, and its message
    // follows the "ruvo-manager: " prefix at the very start of standard error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.standardError.startsWith("ruvo-manager: " + c.message))
            << r.standardError.toStdString();
    }
    // The port in the settings is the pseudo-terminal, so an empty buffer shows that no case sent
    // anything to it.
    EXPECT_TRUE(pty.bytes().isEmpty());
    // Nothing was written over what the commands read.
    EXPECT_EQ(readFileBytes(drawing), drawingBytes);
    EXPECT_EQ(readFileBytes(settings.path()), settingsBytes);
}

TEST_F(LinkCommands, ANegativeNumberIsAValue) {
    settings.set("com", "comNumber", pty.slavePath());
    // "-100" follows the card name and is checked to be taken as the target, not as an option; the
    // run must succeed.
    const Outcome r = run({"calibrate", "RE_10", "-100"});
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    // Waits for up to six bytes, then only checks that the RE_10 byte is among them rather than
    // comparing the whole sequence.
    pty.waitForBytes(6);
    EXPECT_TRUE(pty.bytes().contains(codes({"RE_10"})));
}

TEST_F(LinkCommands, OptionsBeforeTheCommandGiveTheUsageWithoutADisplay) {
    QProcess process;
    // Without these variables there is no display to open. Each case must still end with exit code
    // 2 and the usage text on standard error.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    process.setProcessEnvironment(env);
    writeFileBytes(dir.filePath("notes.txt"), "x");
    const struct {
        QStringList args;
        QString error;
    } cases[] = {
        {{"--settings", settings.path(), "cards"}, "the command \"cards\" comes first"},
        {{"--no-such-option"}, "unknown option \"--no-such-option\""},
        {{"no-such-command"}, "unknown command \"no-such-command\""},
        // The console opens card programs and drawings, nothing else.
        {{dir.filePath("notes.txt")},
         QStringLiteral("\"%1\" is neither a card program (.ruvop) nor an SVG image (.svg)")
             .arg(dir.filePath("notes.txt"))},
        {{"carre.ruvop", "--settings", settings.path(), "convert"},
         "the command \"convert\" comes first"},
    };
    // One QProcess is reused; each start follows the previous run's end, because waitForFinished
    // is asserted.
    for (const auto& c : cases) {
        process.start(QStringLiteral(RUVO_MANAGER_PATH), c.args);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(error.contains("usage: ruvo-manager [FILE.ruvop | DRAWING.svg]...") &&
                    error.contains(c.error))
            << error.toStdString();
    }
}

} // namespace

TEST_F(LinkCommands, SendDrawingSendsWhatConvertPrintsAndItsPreview) {
    const QTemporaryDir dir;
    const QString drawing = dir.filePath("l.svg");
    writeFileBytes(drawing, "<svg><path d=\"M 0,0 L 100,0 L 100,50\"/></svg>");
    const QString png = dir.filePath("preview.png");
    QProcess convert;
    convert.start(QStringLiteral(RUVO_MANAGER_PATH),
                  {"convert", drawing, "--size", "20", "--no-corrections", "--bytes", "--preview",
                   png, "--settings", settings.path()});
    ASSERT_TRUE(convert.waitForFinished(30000));
    QByteArray expected;
    // With --bytes, convert prints one decimal card code per line. The empty piece after the last
    // newline is skipped, so expected holds one byte per printed code.
    for (const QByteArray& line : convert.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            expected.append(static_cast<char>(line.toInt()));
    }
    // The drawing must yield more than the four cards checked next: three at the start (OUBLIE,
    // APPRENDS, L_C) and an L_C at the end.
    ASSERT_GT(expected.size(), 4);
    EXPECT_EQ(expected.left(3), codes({"OUBLIE", "APPRENDS", "L_C"}));
    EXPECT_EQ(expected.right(1), codes({"L_C"}));

    // The same size and corrections as the convert run above, so the bytes sent are expected to
    // equal what convert printed.
    const Outcome r = run(
        {"send-drawing", drawing, "--size", "20", "--no-corrections", "--port", pty.slavePath()});
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    EXPECT_EQ(pty.waitForBytes(expected.size()).size(), std::size_t(expected.size()));
    EXPECT_EQ(pty.bytes(), expected);
    // The last progress line reports a total four less than the number of bytes sent. For example,
    // 20 bytes give "20 - 4 = 16", so the text must contain "16/16".
    EXPECT_TRUE(r.standardError.contains(
        QStringLiteral("Envoi commande %1/%1 : ").arg(expected.size() - 4)))
        << r.standardError.toStdString();

    // The preview shows the frame, the real path and the pen-up moves (here the planned drawing
    // lies exactly under the real path, which is drawn over it).
    const QImage preview(png);
    ASSERT_FALSE(preview.isNull());
    // Collects each distinct pixel colour of the preview; pure red, green and blue must all appear
    // somewhere in it.
    QSet<QRgb> colours;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            colours.insert(preview.pixel(x, y));
    for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
        EXPECT_TRUE(colours.contains(colour)) << std::hex << colour;
}

// Ctrl+C while a drawing goes out: the card in flight goes out, then OUBLIE (the robot was
// learning), the port is closed and the command ends with 130 and the count of cards.
TEST_F(LinkCommands, CtrlCStopsSendDrawingCleanly) {
    const QTemporaryDir dir;
    const QString drawing = dir.filePath("l.svg");
    writeFileBytes(drawing, "<svg><path d=\"M 0,0 L 100,0 L 100,50 L 0,50 Z\"/></svg>");
    QProcess process;
    process.start(QStringLiteral(RUVO_MANAGER_PATH),
                  {"send-drawing", drawing, "--size", "20", "--no-corrections", "--port",
                   pty.slavePath(), "--settings", settings.path()});
    ASSERT_TRUE(process.waitForStarted());
    // Five bytes out means the transmission is under way when SIGINT arrives.
    ASSERT_EQ(pty.waitForBytes(5).size(), 5u);
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    const QByteArray bytes = pty.bytes();
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // The last byte received is the OUBLIE sent after stopping. It is not counted among the cards
    // that went out, hence the minus one.
    EXPECT_TRUE(error.contains(
        QStringLiteral("The transmission was stopped: %1 of ").arg(bytes.size() - 1)))
        << error.toStdString();
    EXPECT_EQ(bytes.left(3), codes({"OUBLIE", "APPRENDS", "L_C"}));
    EXPECT_EQ(bytes.right(1), codes({"OUBLIE"}));
    // Zero open handles on the pseudo-terminal's device side show that the program closed the port
    // before it ended.
    EXPECT_EQ(pty.slaveOpenCount(), 0);
}

// Ctrl+C while a notice waits for Enter ends the command at once: nothing more goes out.
TEST_F(LinkCommands, CtrlCAtANoticeEndsAtOnce) {
    QProcess process;
    // Returns once the notice for EXECUTE asks for Enter. Standard input stays open, so the notice
    // would otherwise go on waiting.
    const QByteArray error =
        interruptSendProgram(process, "AV_10\r\nEXECUTE\r\nB_C\r\n", "[press Enter for OK]\n");
    ASSERT_TRUE(error.contains("\"EXECUTE\"")) << error.toStdString();
    const auto interrupted = std::chrono::steady_clock::now();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    // Under one second from the signal to the end shows that the command did not wait on the
    // notice or on any card timing.
    EXPECT_LT(std::chrono::steady_clock::now() - interrupted, std::chrono::seconds(1));
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardError().contains(
        "The transmission was stopped: 2 of 3 cards went out.\n"));
    EXPECT_EQ(pty.waitForBytes(2).size(), 2u);
    // B_C never goes out: only the two cards sent before the notice reached the pseudo-terminal.
    EXPECT_EQ(pty.bytes(), codes({"AV_10", "EXECUTE"}));
    EXPECT_EQ(pty.slaveOpenCount(), 0);
}
