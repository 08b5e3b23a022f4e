#include "program_file.h"
#include "test_settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramFile, ReadsFieldsUpToTheFirstEmptyOne) {
    const struct {
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"AV_10\r\nTD_90\r\nB_C\r\n", {"AV_10", "TD_90", "B_C"}},
        {"", {}},
        {"\r\nAV_10\r\n", {}},
        {"AV_10\r\n\r\nAV_20\r\n", {"AV_10"}},
        {"AV_10,TD_90\r\nB_C", {"AV_10", "TD_90", "B_C"}},
        {"AV_10,,B_C\r\n", {"AV_10"}},
        {"  AV_10,\t\"TD,90\" rest\nB_C\rL_C\n", {"AV_10", "TD,90", "B_C", "L_C"}},
        {"AV_10\r\n   \r\nB_C", {"AV_10"}},
    };
    const QTemporaryDir dir;
    const QString path = dir.filePath("program.ruvop");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeFileBytes(path, c.bytes);
        const auto entries = readProgramFile(path);
        ASSERT_TRUE(entries);
        EXPECT_EQ(*entries, c.entries);
    }
}

TEST(ProgramFile, AFileThatCannotBeReadIsNamed) {
    QString error;
    EXPECT_FALSE(readProgramFile("/nonexistent/folder/p.ruvop", &error));
    EXPECT_TRUE(
        error.startsWith("The program file \"/nonexistent/folder/p.ruvop\" cannot be read: "))
        << error.toStdString();
}

} // namespace
