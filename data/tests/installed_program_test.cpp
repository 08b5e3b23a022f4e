// The program as `cmake --install` lays it out: the program in bin/, its shipped files in
// share/ruvo-manager/, the menu entry, the icon and the manual page where desktops look for them;
// every user with a settings file of their own, made from the installed one.

#include "ini_file.h"
#include "test_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::string str(const QString& s) {
    return s.toStdString();
}

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program as the user whose home is given and collects its exit code and its output decoded
// as UTF-8; a run past the 60-second limit fails the test but still returns whatever the process
// left.
Outcome run(const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    // Without this, a config folder set in the caller's environment would take the place of the
    // home's .config, and each user's settings would land outside the temporary home.
    env.remove("XDG_CONFIG_HOME");
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << str(program);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class InstalledProgram : public ::testing::Test {
protected:
    // Installs the build once for the whole suite under the temporary root's usr prefix, so both
    // tests look at the same installed tree and the same home folders.
    static void SetUpTestSuite() {
        root_ = new QTemporaryDir;
        QProcess install;
        install.start(QStringLiteral(RUVO_CMAKE_COMMAND),
                      {"--install", RUVO_BUILD_DIR, "--prefix", root_->filePath("usr")});
        // The install gets two minutes; a timeout or a nonzero exit stops the setup with cmake's
        // error output.
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }
    // Deleting the temporary directory removes the installed tree and every user's home with it.
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }

    // Maps a path under the prefix to the installed file, so "bin/ruvo-manager" becomes
    // root/usr/bin/ruvo-manager.
    static QString installed(const QString& path) { return root_->filePath("usr/" + path); }
    static QString home(const QString& user) {
        const QString path = root_->filePath("home/" + user);
        // mkpath also succeeds on an existing folder, so each call for a user returns the same
        // home, kept across tests.
        QDir().mkpath(path);
        return path;
    }
    // Where the program writes that user's settings when run with this home; the file exists only
    // after a run.
    static QString userSettings(const QString& user) {
        return home(user) + "/.config/Ruvo Manager/Ruvo Manager.ini";
    }

    static QTemporaryDir* root_;
};

QTemporaryDir* InstalledProgram::root_ = nullptr;

} // namespace

TEST_F(InstalledProgram, LaysOutTheProgramAndItsFiles) {
    for (const char* path :
         {"bin/ruvo-manager", "share/ruvo-manager/Ruvo Manager.ini",
          "share/ruvo-manager/media/image/AV_10.bmp", "share/ruvo-manager/media/son/bip.wav",
          "share/ruvo-manager/guide/guide.html", "share/applications/fr.zevave.RuvoManager.desktop",
          "share/mime/packages/fr.zevave.RuvoManager.xml",
          "share/metainfo/fr.zevave.RuvoManager.metainfo.xml",
          "share/icons/hicolor/scalable/apps/ruvo-manager.svg", "share/man/man1/ruvo-manager.1.gz"})
        EXPECT_TRUE(QFileInfo(installed(path)).isFile()) << path;
    // Each PNG icon must load as a square of its size with a transparent top-left pixel, so it has
    // no opaque background.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage icon(
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/ruvo-manager.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel() && qAlpha(icon.pixel(0, 0)) == 0) << size;
    }
    // The guide with every picture it shows.
    const QString guide = installed("share/ruvo-manager/guide/guide.html");
    const QString page = QString::fromUtf8(readFileBytes(guide));
    const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch& m : picture.globalMatch(page)) {
        ++pictures;
        // Each src is resolved against the guide's own folder, as a browser would resolve a
        // relative link.
        EXPECT_FALSE(QImage(QFileInfo(guide).dir().filePath(m.captured(1))).isNull())
            << m.captured(1).toStdString();
    }
    // Guards against a guide with no pictures at all, which would pass the loop unchecked.
    EXPECT_GT(pictures, 0);
    // The menu entry opens the files of the type the package declares: a double-click on a card
    // program starts the console with it.
    const QString entry = QString::fromUtf8(
        readFileBytes(installed("share/applications/fr.zevave.RuvoManager.desktop")));
    // %F lets the desktop hand the console one or more chosen files at once.
    EXPECT_TRUE(entry.contains("\nExec=ruvo-manager %F\n")) << str(entry);
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-ruvo-program;\n")) << str(entry);
    const QString types = QString::fromUtf8(
        readFileBytes(installed("share/mime/packages/fr.zevave.RuvoManager.xml")));
    EXPECT_TRUE(types.contains("<mime-type type=\"application/x-ruvo-program\">"));
    EXPECT_TRUE(types.contains("<glob pattern=\"*.ruvop\"/>"));
    // Nothing beside the program: it finds its files in the shared folder.
    EXPECT_EQ(QDir(installed("bin")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"ruvo-manager"});

    const Outcome version = run(installed("bin/ruvo-manager"), {"--version"}, home("pupil"));
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("ruvo-manager ")) << str(version.out);
    const Outcome help = run(installed("bin/ruvo-manager"), {"--help"}, home("pupil"));
    EXPECT_EQ(help.exitCode, 0);
    // The help must name every command line command and the settings option.
    for (const char* command : {"cards", "ports", "send-card", "send-program", "calibrate",
                                "convert", "send-drawing", "robot", "--settings"})
        EXPECT_TRUE(help.out.contains(command)) << command;
}

TEST_F(InstalledProgram, EveryUserGetsSettingsOfTheirOwnFromTheInstalledFile) {
    const QByteArray shipped = readFileBytes(installed("share/ruvo-manager/Ruvo Manager.ini"));
    ASSERT_FALSE(shipped.isEmpty());

    const Outcome pupil = run(installed("bin/ruvo-manager"), {"cards"}, home("pupil"));
    ASSERT_EQ(pupil.exitCode, 0) << str(pupil.err);
    EXPECT_EQ(pupil.out.count('\n'), 91);
    // The first start copies the installed file byte for byte into the user's home.
    EXPECT_EQ(readFileBytes(userSettings("pupil")), shipped);

    // The pupil's calibration is the pupil's: the teacher's first start copies the installed
    // file, not the pupil's, and nothing the pupil stores reaches the shared file.
    IniFile pupilFile = IniFile::load(userSettings("pupil"));
    // Stores a calibration result for AV_10 in the pupil's file only, before the teacher's first
    // start.
    ASSERT_TRUE(pupilFile.setValue("result", "AV_10", "95"));
    ASSERT_TRUE(pupilFile.save());
    const Outcome teacher = run(installed("bin/ruvo-manager"), {"cards"}, home("teacher"));
    ASSERT_EQ(teacher.exitCode, 0) << str(teacher.err);
    EXPECT_EQ(readFileBytes(userSettings("teacher")), shipped);
    EXPECT_EQ(readFileBytes(installed("share/ruvo-manager/Ruvo Manager.ini")), shipped);

    // Splits the second line of the cards output into its tab-separated fields; value() returns an
    // empty string for a missing field, so a short line fails the comparison instead of crashing.
    const auto av10 = [](const QString& cards) {
        return cards.section('\n', 1, 1).split('\t');
    };
    const Outcome again = run(installed("bin/ruvo-manager"), {"cards"}, home("pupil"));
    // The same pupil's next run reads back the stored 95 in the fifth field.
    EXPECT_EQ(av10(again.out).value(4), "95") << "the pupil's own result is read";
    // The teacher's output, taken earlier from a copy of the installed file, must not carry the
    // pupil's result.
    EXPECT_NE(av10(teacher.out).value(4), "95");
}
