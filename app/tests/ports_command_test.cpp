// ruvo-manager ports, run as the user runs it.

#include "pty.h"

#include <QProcess>
#include <QSerialPortInfo>

#include <gtest/gtest.h>

namespace {

// Runs the built ruvo-manager as "ports" and checks its output against QSerialPortInfo: the last
// line must be the virtual robot, each line before it must hold four tab-separated fields, and
// their first fields, sorted, must equal the names of the ports Qt finds. The open pseudo-terminal
// must be among them where the platform lists it. The second test checks that an extra argument
// gives exit code 2, a usage message and no output.
TEST(PortsCommand, ListsThePortsOfTheMachineThenTheVirtualRobot) {
    PseudoTerminal pty; // listed only where the platform lists pseudo-terminals
    QProcess process;
    process.start(QStringLiteral(RUVO_MANAGER_PATH), {"ports"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(), "");
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "virtuel\tRuvo virtuel\t\t");

    QStringList listed;
    // first(size - 1) leaves out the last line, the virtual robot, which no system port matches.
    for (const QString& line : lines.first(lines.size() - 1)) {
        const QStringList fields = line.split('\t');
        EXPECT_EQ(fields.size(), 4) << line.toStdString();
        listed.append(fields.first());
    }
    QStringList present;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        present.append(info.portName());
        if (info.systemLocation() == pty.slavePath()) {
            EXPECT_TRUE(listed.contains(info.portName()));
        }
    }
    listed.sort();
    present.sort();
    // Sorting both lists makes order irrelevant, while a name listed twice or left out still
    // fails.
    EXPECT_EQ(listed, present);
}

TEST(PortsCommand, TakesNoArgument) {
    QProcess process;
    process.start(QStringLiteral(RUVO_MANAGER_PATH), {"ports", "ttyS0"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardError(),
              "ruvo-manager: unexpected argument \"ttyS0\"\nusage: ruvo-manager ports [--settings "
              "FILE]\n");
    EXPECT_EQ(process.readAllStandardOutput(), "");
}

} // namespace
