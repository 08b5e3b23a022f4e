#include "ini_file.h"
#include "test_settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct IniFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("Ruvo Manager.ini");
    void write(const QByteArray& bytes) { writeFileBytes(path, bytes); }
    QString read(const QString& section, const QString& key, const QString& fallback = "DEF") {
        return OpenFile::readIniValue(section, key, path, fallback);
    }
};

} // namespace

TEST_F(IniFixture, ReadsLikeTheProfileStringReader) {
    const QByteArray longValue(300, 'x');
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
    for (const Case& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFixture, MissingFileGivesDefaults) {
    EXPECT_EQ(read("path", "imagePath", "x"), "x");
}

TEST_F(IniFixture, ReadsWindows1252AndUtf8) {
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
    ASSERT_TRUE(OpenFile::writeIniValue("COM", "comnumber", "3", path));
    QByteArray expected = original;
    expected.replace("ComNumber=1   ; note", "ComNumber=3");
    EXPECT_EQ(readFileBytes(path), expected);

    ASSERT_TRUE(OpenFile::writeIniValue("com", "extra", "x", path));
    expected.replace("ComNumber=3\r\n", "ComNumber=3\r\nextra=x\r\n");
    EXPECT_EQ(readFileBytes(path), expected);

    ASSERT_TRUE(OpenFile::writeIniValue("path", "imagePath", "C:\\a b.svg", path));
    expected += "[path]\r\nimagePath=C:\\a b.svg\r\n";
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(read("path", "imagePath"), "C:\\a b.svg");
}

TEST_F(IniFixture, FirstWriteCreatesTheFile) {
    ASSERT_TRUE(OpenFile::writeIniValue("transformation", "size", "30", path));
    EXPECT_EQ(readFileBytes(path), "[transformation]\r\nsize=30\r\n");
}

TEST_F(IniFixture, WritesBackInWindows1252) {
    write("[text]\r\nAV_1=pr\xE9sent\r\n");
    ASSERT_TRUE(OpenFile::writeIniValue("category", "AV_1", QString::fromUtf8("Lumières"), path));
    EXPECT_EQ(readFileBytes(path),
              "[text]\r\nAV_1=pr\xE9sent\r\n[category]\r\nAV_1=Lumi\xE8res\r\n");
    const auto refused = OpenFile::writeIniValue("category", "AV_1", QString::fromUtf8("龍"), path);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("Windows-1252")) << refused.error.toStdString();
}

TEST_F(IniFixture, FailedWritesAreReportedWithPathAndReason) {
    const QString inMissingFolder = dir.filePath("missing/Ruvo Manager.ini");
    const auto r = OpenFile::writeIniValue("com", "comNumber", "2", inMissingFolder);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(inMissingFolder)))
        << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("does not exist")) << r.error.toStdString();

    write("[com]\r\ncomNumber=1\r\n");
    const auto broken = OpenFile::writeIniValue("com", "comNumber", "2\r\n[code]", path);
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(read("com", "comNumber"), "1");
}
