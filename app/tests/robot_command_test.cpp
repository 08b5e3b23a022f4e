// The virtual robot on a pseudo-terminal, run as the user runs it, and the port "virtuel" of the
// sub-commands that send.

#include "pty.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns card names into the bytes a program sends the robot, one byte per name from
// TestSettings::codeOf, in the given order: {"B_C", "AV_10"} gives two bytes.
QByteArray codes(std::initializer_list<const char*> names) {
    QByteArray bytes;
    for (const char* name : names)
        bytes.append(static_cast<char>(TestSettings::codeOf(name)));
    return bytes;
}

// Runs the robot sub-command on the slave side of a pseudo-terminal, with a private settings file
// and output paths in a temporary folder; a test calls start, writes bytes through pty.send, then
// calls finish.
class RobotCommand : public ::testing::Test {
protected:
    // Starts the robot on the pty and returns once it listens.
    void start(QStringList args) {
        // The sub-command goes first, before the test's options and the ones appended here.
        args.prepend("robot");
        args << "--settings" << settings.path() << "--port" << pty.slavePath() << "--png" << png;
        // The robot logs on standard error, so waitForReadyRead must wake for that channel for the
        // wait below to see the log.
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(RUVO_MANAGER_PATH), args);
        ASSERT_TRUE(process.waitForStarted());
        // Bytes must only be sent once the robot reads the line; ten seconds without output fail
        // the test instead of hanging it.
        while (!err.contains("à l'écoute")) {
            ASSERT_TRUE(process.waitForReadyRead(10000)) << err.toStdString();
            err += QString::fromUtf8(process.readAllStandardError());
        }
    }
    int finish() {
        // EXPECT rather than ASSERT, so a timeout is reported and the exit code is still returned
        // to the caller.
        EXPECT_TRUE(process.waitForFinished(20000));
        err += QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }

    TestSettings settings;
    PseudoTerminal pty;
    QTemporaryDir dir;
    QString png = dir.filePath("trail.png");
    QString svg = dir.filePath("trail.svg");
    QProcess process;
    QString err;
};

} // namespace

TEST_F(RobotCommand, WritesThePenTrailOnceTheLineIsSilent) {
    // With --idle 0.3 the robot ends after 0.3 s without a byte, so no hang-up is needed.
    start({"--svg", svg, "--idle", "0.3"});
    ASSERT_TRUE(pty.send(codes({"B_C", "AV_10", "TG_90", "AV_20", "L_C", "AV_1"})));
    ASSERT_EQ(finish(), 0) << err.toStdString();
    EXPECT_TRUE(err.endsWith("Ruvo virtuel : B_C : baisse le crayon\n"
                             "Ruvo virtuel : AV_10 : avance de 10 cm\n"
                             "Ruvo virtuel : TG_90 : tourne à gauche de 90°\n"
                             "Ruvo virtuel : AV_20 : avance de 20 cm\n"
                             "Ruvo virtuel : L_C : lève le crayon\n"
                             "Ruvo virtuel : AV_1 : avance de 1 cm\n"))
        << err.toStdString();
    // Traced: the pen goes down at 0,0, AV_10 reaches 10,0, the left turn then AV_20 reach 10,-20;
    // after L_C, AV_1 moves without adding a point.
    EXPECT_TRUE(readFileBytes(svg).contains("<path d=\"M 0,0 L 10,0 L 10,-20\" />"));
    EXPECT_EQ(QImage(png).size(), QSize(120, 220));
}

TEST_F(RobotCommand, EndsWhenTheLineHangsUpAndMakesTheCalibrationError) {
    // With --calibration-error the robot applies the measured error of AV_20: a target of 100 and
    // a result of 105 turn 20 cm into 20 × 105 / 100 = 21 cm, as the log and the path show.
    settings.set("target", "AV_20", "100");
    settings.set("result", "AV_20", "105");
    start({"--svg", svg, "--calibration-error"});
    ASSERT_TRUE(pty.send(codes({"OUBLIE", "APPRENDS", "B_C", "AV_20", "EXECUTE"})));
    // Everything sent must have been read before the line goes: the robot logs the run.
    while (!err.contains("AV_20 : avance de 21 cm")) {
        ASSERT_TRUE(process.waitForReadyRead(10000)) << err.toStdString();
        err += QString::fromUtf8(process.readAllStandardError());
    }
    pty.hangUp(); // the idle time (3 s by default) is not waited for
    ASSERT_EQ(finish(), 0) << err.toStdString();
    EXPECT_TRUE(readFileBytes(svg).contains("<path d=\"M 0,0 L 21,0\" />"));
}

// Each case must end with exit code 2 and a message on standard error starting with "ruvo-manager:
// " and the given text; SCOPED_TRACE names the failing arguments.
TEST(RobotCommandErrors, AreReportedWithAnExitCode) {
    TestSettings settings;
    QTemporaryDir dir;
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"--port", "/dev/pts/0"},
         "the option --png OUT.png is missing\nusage: ruvo-manager robot"},
        {{"--port", "Virtuel", "--png", "x.png"},
         "The robot listens on a serial device; \"virtuel\" is the virtual robot's own port."},
        {{"--port", "/nonexistent/tty", "--png", "x.png"},
         "The serial port /nonexistent/tty cannot be opened for reading with \"1200,N,8,2\""},
        {{"--port", "/dev/null", "--png", "x.png", "--idle", "0"},
         "The idle time \"0\" is not a number of seconds above 0 and at most 86400."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess process;
        process.start(QStringLiteral(RUVO_MANAGER_PATH),
                      QStringList{"robot"} + c.args + QStringList{"--settings", settings.path()});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.startsWith("ruvo-manager: " + c.message)) << err.toStdString();
    }
}

TEST(VirtualPort, SendingCommandsReachTheVirtualRobot) {
    TestSettings settings;
    // The port is written in capitals in the settings, yet sending still reaches the virtual
    // robot.
    settings.set("com", "comNumber", "VIRTUEL");
    QTemporaryDir dir;
    const QString program = dir.filePath("p.ruvop");
    // The program file is written with CRLF line ends.
    writeFileBytes(program, "APPRENDS\r\nB_C\r\nAV_10\r\nEXECUTE\r\n");
    QProcess process;
    process.start(QStringLiteral(RUVO_MANAGER_PATH),
                  {"send-program", program, "--settings", settings.path()});
    process.closeWriteChannel(); // the EXECUTE notice is answered by the end of the input
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    // The cards learned between APPRENDS and EXECUTE are logged indented under the EXECUTE line,
    // which counts them: B_C and AV_10 make 2.
    EXPECT_TRUE(err.contains("Ruvo virtuel : EXECUTE : fin de l'apprentissage, exécute le "
                             "programme (2 cartes)\n"
                             "Ruvo virtuel :   B_C : baisse le crayon\n"
                             "Ruvo virtuel :   AV_10 : avance de 10 cm\n"))
        << err.toStdString();
}
