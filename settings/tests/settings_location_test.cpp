// Where the settings file is: --settings, beside the program, or the user's own copy made from
// the file beside the program or the installed one.

#include "paths.h"
#include "settings_location.h"
#include "test_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Kind = SettingsLocation::Kind;

// A machine in a temporary folder: the program's folder, the installed shared folder and a
// user's configuration folder, each made only when a test puts a file in it.
struct Machine {
    // Declared first so the temporary root exists before folders builds its paths from it.
    QTemporaryDir root;
    ProgramFolders folders{root.filePath("usr/bin"), root.filePath("usr/share/ruvo-manager"),
                           root.filePath("home/pupil/.config/Ruvo Manager")};

    // All three files join their folder with settingsFileName, so they differ only by folder.
    QString beside() const { return QDir(folders.program).filePath(settingsFileName); }
    QString installed() const { return QDir(folders.installed).filePath(settingsFileName); }
    QString user() const { return QDir(folders.user).filePath(settingsFileName); }

    // mkpath creates the missing parent folders first, so that writeFileBytes can create the file.
    static void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFileBytes(path, bytes);
    }
};

// Turns a QString into a std::string for gtest failure messages.
std::string str(const QString& s) {
    return s.toStdString();
}

} // namespace

TEST(SettingsLocation, FollowsTheOrderOfTheSituations) {
    const QByteArray shipped = "[code]\r\nAV_1=10\r\n";
    const QByteArray calibrated = "[code]\r\nAV_1=10\r\n[result]\r\nAV_1=1,05\r\n";
    const struct Situation {
        const char* name;
        bool given;
        bool beside;
        bool besideWritable;
        bool installed;
        bool userCopy;
        Kind kind;
        QString (Machine::*expected)() const; // the file used; nullptr: the given one
    } situations[] = {
        {"--settings given", true, true, true, true, true, Kind::Given, nullptr},
        {"beside and writable", false, true, true, true, true, Kind::BesideProgram,
         &Machine::beside},
        {"beside read-only: copy made", false, true, false, true, false, Kind::UserCopyMade,
         &Machine::user},
        {"beside read-only: copy reused", false, true, false, true, true, Kind::UserCopy,
         &Machine::user},
        {"installed only: copy made", false, false, false, true, false, Kind::UserCopyMade,
         &Machine::user},
        {"installed only: copy reused", false, false, false, true, true, Kind::UserCopy,
         &Machine::user},
        {"nothing found", false, false, false, false, false, Kind::NotFound, &Machine::beside},
    };
    // Each situation gets a fresh Machine, so files left by one case cannot change the next.
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        Machine m;
        if (s.beside)
            Machine::put(m.beside(), shipped);
        if (s.installed)
            Machine::put(m.installed(), shipped + "[path]\r\nimagePath=installed\r\n");
        if (s.userCopy)
            Machine::put(m.user(), calibrated);
        const QString given = s.given ? m.root.filePath("elsewhere/mine.ini") : QString();
        // locateSettings asks this which files it could write. Only the file beside the program
        // can be made unwritable here, and any question about the installed file fails the test.
        const auto canWrite = [&](const QString& path) {
            EXPECT_NE(path, m.installed()) << "the installed file is never written";
            return path != m.beside() || s.besideWritable;
        };

        const SettingsLocation where = locateSettings(given, m.folders, canWrite);
        EXPECT_EQ(where.kind, s.kind);
        // A null member pointer means the expected file is the path given with --settings.
        const QString expected = s.expected ? (m.*s.expected)() : given;
        EXPECT_EQ(where.path, QDir::toNativeSeparators(expected));
        // Every kind except BesideProgram gives a notice, and any notice names the path that was
        // chosen.
        EXPECT_EQ(where.notice().isEmpty(), s.kind == Kind::BesideProgram) << str(where.notice());
        EXPECT_TRUE(where.notice().contains(where.path) || where.notice().isEmpty());

        // The copy is the template byte for byte: the file beside the program first, else the
        // installed one. A copy made earlier is kept as it is.
        if (s.kind == Kind::UserCopyMade) {
            EXPECT_EQ(readFileBytes(m.user()),
                      readFileBytes(s.beside ? m.beside() : m.installed()));
            EXPECT_EQ(where.templatePath,
                      QDir::toNativeSeparators(s.beside ? m.beside() : m.installed()));
            EXPECT_TRUE(where.notice().contains(where.templatePath));
            // The next start finds it and uses it from then on.
            EXPECT_EQ(locateSettings(given, m.folders, canWrite).kind, Kind::UserCopy);
        }
        if (s.userCopy) {
            EXPECT_EQ(readFileBytes(m.user()), calibrated);
        }
        if (s.kind == Kind::NotFound) {
            EXPECT_FALSE(QFileInfo::exists(m.user())) << "nothing is made from nothing";
            EXPECT_TRUE(where.notice().contains(QDir::toNativeSeparators(m.installed())));
        }
        // The installed file stays byte for byte as it was put, in every situation.
        if (s.installed) {
            EXPECT_EQ(readFileBytes(m.installed()), shipped + "[path]\r\nimagePath=installed\r\n");
        }
    }
}

TEST(SettingsLocation, TwoUsersGetCopiesOfTheirOwn) {
    Machine m;
    Machine::put(m.installed(), "[transformation]\r\nsize=30\r\n");
    ProgramFolders other = m.folders;
    other.user = m.root.filePath("home/teacher/.config/Ruvo Manager");

    // The empty braces pass no given path; these calls leave out canWrite.
    const SettingsLocation pupil = locateSettings({}, m.folders);
    const SettingsLocation teacher = locateSettings({}, other);
    ASSERT_EQ(pupil.kind, Kind::UserCopyMade);
    ASSERT_EQ(teacher.kind, Kind::UserCopyMade);
    EXPECT_NE(pupil.path, teacher.path);
    writeFileBytes(pupil.path, "[transformation]\r\nsize=12\r\n");
    EXPECT_EQ(readFileBytes(teacher.path), "[transformation]\r\nsize=30\r\n");
    // A later call for the teacher finds the same copy instead of making a new one.
    EXPECT_EQ(locateSettings({}, other).path, teacher.path);
}

TEST(SettingsLocation, ACopyThatCannotBeMadeLeavesTheTemplateReadOnly) {
    Machine m;
    Machine::put(m.installed(), "[code]\r\nAV_1=10\r\n");
    // The user's configuration folder cannot be made: a file stands where a folder must be.
    Machine::put(m.root.filePath("home/pupil/.config"), "not a folder");

    const SettingsLocation where = locateSettings({}, m.folders);
    EXPECT_EQ(where.kind, Kind::TemplateOnly);
    EXPECT_EQ(where.path, QDir::toNativeSeparators(m.installed()));
    // The error explains why the copy failed, and the notice repeats it and says that changes are
    // not saved.
    EXPECT_FALSE(where.error.isEmpty());
    EXPECT_TRUE(where.notice().contains(where.error) && where.notice().contains("not saved"))
        << str(where.notice());

    // With no user folder at all, there is nowhere to copy to, so only the template is used.
    ProgramFolders homeless = m.folders;
    homeless.user.clear();
    EXPECT_EQ(locateSettings({}, homeless).kind, Kind::TemplateOnly);
}

TEST(SettingsLocation, ReadOnlyFilesAndFoldersCannotBeReplaced) {
    // The root user ignores permission bits, so the expectations below would not hold.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anything";
    Machine m;
    Machine::put(m.beside(), "[code]\r\n");
    EXPECT_TRUE(canReplaceFile(m.beside()));
    // Without write permission on the file, it cannot be replaced.
    QFile::setPermissions(m.beside(), QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(canReplaceFile(m.beside()));
    QFile::setPermissions(m.beside(), QFile::ReadOwner | QFile::WriteOwner);
    // A writable file inside a folder without write permission also counts as not replaceable, so
    // locateSettings then makes a user copy.
    QFile::setPermissions(m.folders.program, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(canReplaceFile(m.beside()));
    EXPECT_EQ(locateSettings({}, m.folders).kind, Kind::UserCopyMade);
    // Gives the folder write permission again, so that QTemporaryDir can remove the tree.
    QFile::setPermissions(m.folders.program,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The installed folder is used until the program folder holds a media file; a machine with neither
// falls back to the program folder.
TEST(SettingsLocation, ShippedFilesAreBesideTheProgramOrInstalled) {
    Machine m;
    Machine::put(m.installed(), "[code]\r\n");
    EXPECT_EQ(shippedFilesFolder(m.folders), m.folders.installed);
    Machine::put(QDir(m.folders.program).filePath("media/image/AV_1.bmp"), "BM");
    EXPECT_EQ(shippedFilesFolder(m.folders), m.folders.program);

    Machine bare;
    EXPECT_EQ(shippedFilesFolder(bare.folders), bare.folders.program);
}
