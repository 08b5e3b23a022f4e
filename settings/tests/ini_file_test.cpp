/*
 * Checks how OpenFile and IniFile read and write INI files, using exact bytes written into a
 * temporary folder. IniFixture gives each test one file path and two helpers: write replaces the
 * whole file, and read looks up one value with a fallback. Most tests set the bytes first, then
 * call OpenFile::writeIniValue or IniFile::load, then compare the whole file byte for byte. Any
 * change to an untouched line, a line end, a byte order mark or an encoding therefore fails a
 * test, and reading back after a write shows that the written value is the one found.
 */
#include "ini_file.h"
#include "test_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    // Built from dir, which is declared first so it is constructed first; if the members were
    // reordered, filePath would be called on a QTemporaryDir that does not exist yet.
    QString path = dir.filePath("Ruvo Manager.ini");
    void write(const QByteArray& bytes) { writeFileBytes(path, bytes); }
    // The fallback is "DEF" by default so that a missing key can be told apart from a key that is
    // present but empty.
    QString read(const QString& section, const QString& key, const QString& fallback = "DEF") {
        return OpenFile::readIniValue(section, key, path, fallback);
    }
};

} // namespace

TEST_F(IniFixture, ReadsLikeTheProfileStringReader) {
    // 300 characters, more than the 254 the reader keeps, so the last case can show the cut.
    const QByteArray longValue(300, 'x');
    // Mixes CR LF and LF lines, a comment, a repeated key and a second [com] section; each case
    // below pins one of the reading rules on this single file.
    write("; comment\r\n"
          "[com]\r\n"
          "comNumber = 3 \r\n"
          "empty=\r\n"
          "quoted=\"  spaced  \"\r\n"
          "single='a'\r\n"
          "unbalanced=\"a\r\n"
          "Mixed=ok\r\n"
          "comNumber=second\r\n"
          "long=" +
          longValue +
          "\r\n"
          "[Transformation]\n"
          "size=45\n"
          "[com]\r\n"
          "hidden=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"com", "comNumber", "3"},       // blanks dropped, first key wins
        {"COM", "COMNUMBER", "3"},       // names ignore case
        {"com", "empty", ""},            // present but empty: not the default
        {"com", "quoted", "  spaced  "}, // matching quotes removed
        {"com", "single", "a"},
        {"com", "unbalanced", "\"a"},
        {"com", "mixed", "ok"},
        {"com", "missing", "DEF"},          // missing key
        {"nosection", "size", "DEF"},       // missing section
        {"transformation", "size", "45"},   // LF line ends
        {"com", "hidden", "DEF"},           // a repeated section is not reached
        {"com", "long", QString(254, 'x')}, // cut to 254 characters
    };
    // The streamed section and key name the failing case, because the loop would otherwise report
    // every failure at the same line.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

// No file is written, so the path does not exist and the lookup returns the fallback given here,
// "x", instead of an error.
TEST_F(IniFixture, MissingFileGivesDefaults) {
    EXPECT_EQ(read("path", "imagePath", "x"), "x");
}

TEST_F(IniFixture, ReadsWindows1252AndUtf8) {
    // These value bytes are not valid UTF-8, and the expected text shows they are read as
    // Windows-1252; the second write uses valid UTF-8 for the same key and reads back as UTF-8.
    write("[text]\r\nAV_1=Avance d'un pas \xE0 pr\xE9sent \x80\r\n");
    EXPECT_EQ(read("text", "AV_1"), QString::fromUtf8("Avance d'un pas à présent €"));
    write("[text]\r\nAV_1=Avance \xC3\xA0 pr\xC3\xA9sent\r\n");
    EXPECT_EQ(read("text", "AV_1"), QString::fromUtf8("Avance à présent"));
}

TEST_F(IniFixture, WritingKeepsEveryOtherByte) {
    const QByteArray original = "; made by hand\r\n"
                                "[com]\r\n"
                                "comSetting = 1200,N,8,2\r\n"
                                "ComNumber=1   ; note\r\n"
                                "\r\n"
                                "[scroll]\n"
                                "useCategory=0\n";
    write(original);
    // The section and key match with other letter case, and the key keeps its own spelling,
    // ComNumber; only that line changes, and its trailing blanks and comment are dropped.
    ASSERT_TRUE(OpenFile::writeIniValue("COM", "comnumber", "3", path));
    QByteArray expected = original;
    expected.replace("ComNumber=1   ; note", "ComNumber=3");
    EXPECT_EQ(readFileBytes(path), expected);

    // A new key in an existing section goes right after that section's last key and before the
    // blank line, using that line's CR LF end.
    ASSERT_TRUE(OpenFile::writeIniValue("com", "extra", "x", path));
    expected.replace("ComNumber=3\r\n", "ComNumber=3\r\nextra=x\r\n");
    EXPECT_EQ(readFileBytes(path), expected);

    // A missing section is added at the end of the file, here with CR LF ends; the backslash and
    // the blank in the value are written and read back unchanged.
    ASSERT_TRUE(OpenFile::writeIniValue("path", "imagePath", "C:\\a b.svg", path));
    expected += "[path]\r\nimagePath=C:\\a b.svg\r\n";
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(read("path", "imagePath"), "C:\\a b.svg");
}

// With no file present, the write creates one that holds only the section header and the key, both
// with CR LF ends.
TEST_F(IniFixture, FirstWriteCreatesTheFile) {
    ASSERT_TRUE(OpenFile::writeIniValue("transformation", "size", "30", path));
    EXPECT_EQ(readFileBytes(path), "[transformation]\r\nsize=30\r\n");
}

TEST_F(IniFixture, EachLineKeepsItsOwnEncoding) {
    // The shipped UTF-8 file with one line added by a Windows editor: every line reads right.
    const QByteArray original = "[text]\r\n"
                                "TG_90=Tourner \xC3\xA0 gauche de 90\xC2\xB0\r\n"
                                "AV_1=Avance d'un pas \xE0 pr\xE9sent \x80\r\n"
                                "B_C=Baisser\r\n";
    write(original);
    EXPECT_EQ(read("text", "TG_90"), QString::fromUtf8("Tourner à gauche de 90°"));
    EXPECT_EQ(read("text", "AV_1"), QString::fromUtf8("Avance d'un pas à présent €"));

    // A rewritten line keeps its encoding; replacing the last Windows-1252 byte of the file
    // changes how no other line reads.
    ASSERT_TRUE(OpenFile::writeIniValue("text", "AV_1", QString::fromUtf8("Lumières"), path));
    QByteArray expected = original;
    // Only the value bytes change: the line stays Windows-1252, so each accented letter takes one
    // byte.
    expected.replace("Avance d'un pas \xE0 pr\xE9sent \x80", "Lumi\xE8res");
    EXPECT_EQ(readFileBytes(path), expected);
    ASSERT_TRUE(OpenFile::writeIniValue("text", "AV_1", "Avance", path));
    expected.replace("Lumi\xE8res", "Avance");
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(read("text", "TG_90"), QString::fromUtf8("Tourner à gauche de 90°"));

    // Text that Windows-1252 cannot hold goes into its line as UTF-8, and reads back.
    write(original);
    ASSERT_TRUE(OpenFile::writeIniValue("text", "AV_1", QString::fromUtf8("龍 à"), path));
    expected = original;
    expected.replace("Avance d'un pas \xE0 pr\xE9sent \x80", "\xE9\xBE\x8D \xC3\xA0");
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(read("text", "AV_1"), QString::fromUtf8("龍 à"));

    // New lines take the encoding most lines of the file have.
    write("[text]\r\nAV_1=pr\xE9sent\r\n");
    // The file's only value line is Windows-1252, so the added section and key are written in
    // Windows-1252 too.
    ASSERT_TRUE(OpenFile::writeIniValue("category", "AV_1", QString::fromUtf8("Lumières"), path));
    EXPECT_EQ(readFileBytes(path),
              "[text]\r\nAV_1=pr\xE9sent\r\n[category]\r\nAV_1=Lumi\xE8res\r\n");
}

TEST_F(IniFixture, LineEndsAreReadAndKeptAsTheyAre) {
    struct Case {
        const char* name;
        QByteArray original;
        QByteArray expected; // after comNumber=3 and a new key size=45
    };
    // In the mixed case the last line had no end; it gets CR, the end of the file's first line,
    // and so does the added line.
    const Case cases[] = {
        {"CR LF", "[com]\r\ncomNumber=1\r\n[transformation]\r\n",
         "[com]\r\ncomNumber=3\r\n[transformation]\r\nsize=45\r\n"},
        {"LF", "[com]\ncomNumber=1\n[transformation]\n",
         "[com]\ncomNumber=3\n[transformation]\nsize=45\n"},
        {"CR (old Mac editors)", "[com]\rcomNumber=1\r[transformation]\r",
         "[com]\rcomNumber=3\r[transformation]\rsize=45\r"},
        {"mixed, no end on the last line", "[com]\rcomNumber=1\r\n[transformation]",
         "[com]\rcomNumber=3\r\n[transformation]\rsize=45\r"},
    };
    // The same fixture path is rewritten for each case, so every case starts from its own original
    // bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.original);
        // Reading before any write shows that each style of line end splits the lines correctly.
        EXPECT_EQ(read("com", "comNumber"), "1");
        ASSERT_TRUE(OpenFile::writeIniValue("com", "comNumber", "3", path));
        ASSERT_TRUE(OpenFile::writeIniValue("transformation", "size", "45", path));
        EXPECT_EQ(readFileBytes(path), c.expected);
    }
}

TEST_F(IniFixture, ByteOrderMarksAreKept) {
    // A doubled mark: the first line still opens its section, and both marks stay.
    write("\xEF\xBB\xBF\xEF\xBB\xBF[com]\r\ncomNumber=1\r\n");
    EXPECT_EQ(read("com", "comNumber"), "1");
    ASSERT_TRUE(OpenFile::writeIniValue("com", "comNumber", "2", path));
    EXPECT_EQ(readFileBytes(path), "\xEF\xBB\xBF\xEF\xBB\xBF[com]\r\ncomNumber=2\r\n");
}

TEST_F(IniFixture, Utf16FilesAreReadAndWrittenInUtf16) {
    // utf16File builds the file for each byte order; after two writes, one with a character
    // Windows-1252 cannot hold, the file must still be UTF-16 in the same byte order.
    for (const bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "little-endian" : "big-endian");
        write(utf16File(QString::fromUtf8("[text]\r\nAV_1=Avance à présent\r\n[com]\r\n"),
                        littleEndian));
        EXPECT_EQ(read("text", "AV_1"), QString::fromUtf8("Avance à présent"));
        ASSERT_TRUE(OpenFile::writeIniValue("text", "AV_1", QString::fromUtf8("龍"), path));
        ASSERT_TRUE(OpenFile::writeIniValue("com", "comNumber", "1", path));
        EXPECT_EQ(readFileBytes(path),
                  utf16File(QString::fromUtf8("[text]\r\nAV_1=龍\r\n[com]\r\ncomNumber=1\r\n"),
                            littleEndian));
    }
}

TEST_F(IniFixture, FilesOverTheSizeLimitAreNeitherReadNorWritten) {
    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.write("[com]\r\ncomNumber=1\r\n") > 0);
        ASSERT_TRUE(big.resize(IniFile::maxFileBytes + 1)); // sparse: no disk space taken
    }
    // A file that is too large and a device are both refused by load, with the same message
    // pattern and different reasons.
    const struct {
        QString file;
        QString reason;
    } cases[] = {{path, "the file is larger than 64 MiB, the most a settings file may hold"},
                 {"/dev/zero", "it is a device, not a file"}};
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.toStdString());
        const IniFile ini = IniFile::load(file);
        EXPECT_FALSE(ini.existed());
        EXPECT_EQ(ini.loadErrorMessage(),
                  QStringLiteral("The settings file \"%1\" cannot be read: %2.").arg(file, reason));
        // A refused file reads as empty, so every lookup gives its fallback.
        EXPECT_EQ(ini.value("com", "comNumber", "DEF"), "DEF");
    }
    // Writing to a file that cannot be read is refused, and the error explains that nothing is
    // written.
    const Result<FileStamp> refused = OpenFile::writeIniValue("com", "comNumber", "2", path);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().endsWith(
        "the file cannot be read (the file is larger than 64 MiB, the most a settings file may "
        "hold), so nothing is written to it"))
        << refused.error().toStdString();
    // The unchanged size shows that the refused write left the file alone.
    EXPECT_EQ(QFileInfo(path).size(), IniFile::maxFileBytes + 1);
}

TEST_F(IniFixture, FailedWritesAreReportedWithPathAndReason) {
    // The folder is never created, so the write fails; the message must name the path in native
    // separators and say that it does not exist.
    const QString inMissingFolder = dir.filePath("missing/Ruvo Manager.ini");
    const auto r = OpenFile::writeIniValue("com", "comNumber", "2", inMissingFolder);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QDir::toNativeSeparators(inMissingFolder)))
        << r.error().toStdString();
    EXPECT_TRUE(r.error().contains("does not exist")) << r.error().toStdString();

    write("[com]\r\ncomNumber=1\r\n");
    // This value holds a line break and a section header, so writing it as is would add new lines;
    // the write is refused and the old value stays.
    const auto broken = OpenFile::writeIniValue("com", "comNumber", "2\r\n[code]", path);
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(read("com", "comNumber"), "1");
}
