/*
 * Tests how a program is written to a file and read back. The writer puts each entry on its own
 * CRLF-ended line and refuses lists that could not be read back the same. When a save fails, the
 * earlier file's bytes stay as they were. parseProgramText splits text into entries, and
 * parseProgramBytes first decodes raw bytes, line by line or as whole UTF-16 text. readProgramFile
 * also refuses devices and files over maxTextFileBytes. Each call returns a Result, checked with
 * worked(), error() or value().
 */
#include "atomic_file.h"
#include "file_system.h"
#include "program_file.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QFile>

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramFile, RoundTripsDownToTheBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ruvop");
    ASSERT_TRUE(worked(writeProgramFile(path, {"AV_10", "TD_90", "B_C"})));
    EXPECT_EQ(readFileBytes(path), "AV_10\r\nTD_90\r\nB_C\r\n");
    const Result<QStringList> read = readProgramFile(path);
    ASSERT_TRUE(worked(read));
    EXPECT_EQ(*read, QStringList({"AV_10", "TD_90", "B_C"}));

    // An empty list gives a file of zero bytes, not a lone line break.
    ASSERT_TRUE(worked(writeProgramFile(path, {})));
    EXPECT_EQ(readFileBytes(path), "");
}

TEST(ProgramFile, ReadsFieldsUntilTheFirstEmptyOne) {
    struct Case {
        const char* text;
        QStringList entries;
    };
    // Fields end at commas and at CR, LF or CRLF, and the first empty field ends the program:
    // "AV_10,,TD_90" gives only AV_10, and an empty quoted field counts as empty too.
    const Case cases[] = {
        {"\r\nAV_10\r\n", {}},                             // first line empty
        {"AV_10\r\n\r\nAV_20\r\n", {"AV_10"}},             // everything after an empty line ignored
        {"AV_10,TD_90\r\nB_C", {"AV_10", "TD_90", "B_C"}}, // commas separate fields
        {"AV_10,,TD_90", {"AV_10"}},                       // an empty field between commas
        {"  AV_1\nRE_1\n", {"AV_1", "RE_1"}},              // blanks before a field, LF ends
        {"AV_1\rRE_1\rB_C", {"AV_1", "RE_1", "B_C"}},      // CR ends (old Mac editors)
        {"AV_1\r\rRE_1", {"AV_1"}},                        // an empty line between CRs
        {"\"A,B\" ,C\r\n", {"A,B", "C"}},                  // quoted field keeps its comma
        {"\"\"\r\nAV_1", {}},                              // an empty quoted field
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseProgramText(QString::fromUtf8(c.text)), c.entries) << c.text;
}

TEST(ProgramFile, AFailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    EXPECT_FALSE(writeProgramFile(dir.filePath("missing/a.ruvop"), {"AV_1"}).ok());
    const QString path = dir.filePath("a.ruvop");
    ASSERT_TRUE(worked(writeProgramFile(path, {"AV_1"})));
    // A folder in place of the file cannot be replaced: the save fails, nothing is lost.
    EXPECT_FALSE(writeProgramFile(dir.path(), {"AV_10"}).ok());
    EXPECT_EQ(readFileBytes(path), "AV_1\r\n");
    EXPECT_FALSE(readProgramFile(dir.filePath("none.ruvop")).error().isEmpty());
}

TEST(ProgramFile, EveryListReadBackIsWrittenSoThatItReadsBackTheSame) {
    // Each list needs care to come back unchanged: a byte-order mark inside an entry, commas,
    // blanks or a line break, a double quote, and non-ASCII text.
    const QStringList lists[] = {
        {QString::fromUtf8("\uFEFFAV_1"), "B_C"}, // a byte-order mark of its own
        {"A,B", " lead", "trail\t", "a\r\nb", "x\"y", "\u00A0\u00A0"},
        {QString::fromUtf8("Lumières"), QString::fromUtf8("龍")},
    };
    const QTemporaryDir dir;
    const QString path = dir.filePath("a.ruvop");
    for (const QStringList& entries : lists) {
        SCOPED_TRACE(entries.join(u'|').toStdString());
        ASSERT_TRUE(worked(writeProgramFile(path, entries)));
        const Result<QStringList> read = readProgramFile(path);
        ASSERT_TRUE(worked(read));
        EXPECT_EQ(*read, entries);
    }
    // Card names are written as they are, nothing added.
    ASSERT_TRUE(worked(writeProgramFile(path, {"AV_1", "TD_90"})));
    EXPECT_EQ(readFileBytes(path), "AV_1\r\nTD_90\r\n");

    // What no program file can give back is refused, and the file stays.
    EXPECT_EQ(writeProgramFile(path, {"AV_1", ""}).error(),
              "entry 2 is empty, and an empty line ends a program file");
    EXPECT_EQ(writeProgramFile(path, {"\"a,b"}).error(),
              "entry 1 holds a double quotation mark as well as a comma, a line break or blanks "
              "at its ends, which a program file cannot give back");
    // Neither refused write touched the file that was already there.
    EXPECT_EQ(readFileBytes(path), "AV_1\r\nTD_90\r\n");
}

TEST(ProgramFile, ReadsEachLineInItsEncodingAndUtf16Files) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QStringList expected = {QString::fromUtf8("Lumières"), QString::fromUtf8("Fête"), "B_C"};
    // The first case mixes encodings within one file, a UTF-8 line and then a single-byte one, and
    // each line must still decode to the same list as the UTF-16 files.
    const Case cases[] = {
        {"UTF-8 and Windows-1252 lines", "Lumi\xC3\xA8res\r\nF\xEAte\r\nB_C\r\n"},
        {"UTF-16, little-endian", utf16File(expected.join("\r\n"), true)},
        {"UTF-16, big-endian", utf16File(expected.join("\r\n"), false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QStringList> read = parseProgramBytes(c.bytes);
        ASSERT_TRUE(worked(read));
        EXPECT_EQ(*read, expected);
    }
    // The literal is split so the \xFE escape cannot swallow the "A". That leaves the two mark
    // bytes plus one more: three bytes, an odd count.
    EXPECT_EQ(parseProgramBytes("\xFF\xFE"
                                "A")
                  .error(),
              "it begins with a UTF-16 byte-order mark but has an odd number of bytes, so it is "
              "not UTF-16 text");
}

TEST(ProgramFile, FilesBeyondTheLimitsAreRefused) {
    const QTemporaryDir dir;
    const QString big = dir.filePath("big.ruvop");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(maxTextFileBytes + 1)); // sparse: no disk space taken
    }
    const QString tooBig = "the file is larger than 64 MiB, the most a program file may hold";
    EXPECT_EQ(readProgramFile(big).error(), tooBig);
    EXPECT_EQ(readProgramFile("/dev/zero").error(), "it is a device, not a file");

    // The loop runs maxProgramEntries + 1 times, one entry over the limit; chop(6) then drops one
    // six-byte "AV_1\r\n" to land exactly on the limit, which must parse.
    QByteArray many;
    for (int i = 0; i <= maxProgramEntries; ++i)
        many += "AV_1\r\n";
    EXPECT_EQ(parseProgramBytes(many).error(),
              "it holds more than 32,767 cards, the most a program can hold");
    many.chop(6);
    const Result<QStringList> most = parseProgramBytes(many);
    ASSERT_TRUE(worked(most));
    EXPECT_EQ(most->size(), maxProgramEntries);
}

TEST(ProgramFile, AFullDiskKeepsThePreviousProgram) {
    // The test is skipped, with the reason given, where the small file system cannot be set up.
    SmallFileSystem disk(64);
    if (!disk.ok())
        GTEST_SKIP() << disk.skipReason();
    const QString path = disk.filePath("a.ruvop");
    ASSERT_TRUE(worked(writeProgramFile(path, {"AV_10", "TD_90"})));
    disk.fill();
    // Once the disk is full, the write fails with the system's own message and the read gives back
    // the two earlier entries.
    EXPECT_EQ(writeProgramFile(path, {"AV_20"}).error(), "No space left on device");
    EXPECT_EQ(readProgramFile(path).value(), QStringList({"AV_10", "TD_90"}));
}
