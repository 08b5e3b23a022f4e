#include "program_file.h"
#include "test_settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramFile, RoundTripsDownToTheBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ruvop");
    ASSERT_FALSE(writeProgramFile(path, {"AV_10", "TD_90", "B_C"}));
    EXPECT_EQ(readFileBytes(path), "AV_10\r\nTD_90\r\nB_C\r\n");
    const ProgramFileRead read = readProgramFile(path);
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_EQ(read.entries, QStringList({"AV_10", "TD_90", "B_C"}));

    ASSERT_FALSE(writeProgramFile(path, {}));
    EXPECT_EQ(readFileBytes(path), "");
}

TEST(ProgramFile, ReadsFieldsUntilTheFirstEmptyOne) {
    struct Case {
        const char* text;
        QStringList entries;
    };
    const Case cases[] = {
        {"\r\nAV_10\r\n", {}},                             // first line empty
        {"AV_10\r\n\r\nAV_20\r\n", {"AV_10"}},             // everything after an empty line ignored
        {"AV_10,TD_90\r\nB_C", {"AV_10", "TD_90", "B_C"}}, // commas separate fields
        {"AV_10,,TD_90", {"AV_10"}},                       // an empty field between commas
        {"  AV_1\nRE_1\n", {"AV_1", "RE_1"}},              // blanks before a field, LF ends
        {"\"A,B\" ,C\r\n", {"A,B", "C"}},                  // quoted field keeps its comma
        {"\"\"\r\nAV_1", {}},                              // an empty quoted field
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseProgramText(QString::fromUtf8(c.text)), c.entries) << c.text;
}

TEST(ProgramFile, AFailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    EXPECT_TRUE(writeProgramFile(dir.filePath("missing/a.ruvop"), {"AV_1"}).has_value());
    const QString path = dir.filePath("a.ruvop");
    ASSERT_FALSE(writeProgramFile(path, {"AV_1"}));
    // A folder in place of the file cannot be replaced: the save fails, nothing is lost.
    EXPECT_TRUE(writeProgramFile(dir.path(), {"AV_10"}).has_value());
    EXPECT_EQ(readFileBytes(path), "AV_1\r\n");
    EXPECT_FALSE(readProgramFile(dir.filePath("none.ruvop")).error.isEmpty());
}
