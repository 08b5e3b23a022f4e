// Two consoles on one settings file: a school's machines share it, or a teacher opens two.

#include "ini_file.h"
#include "settings_store.h"
#include "test_settings.h"

#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs work in a child process; returns its pid. The child ends with 0 when work returned true.
pid_t inChild(const std::function<bool()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    return pid;
}

bool endedWell(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr int valuesEach = 150;

TEST(SettingsSharing, TwoProcessesSavingAtOnceLoseNothing) {
    // One saves value by value as the main window does, the other many values at once as the
    // calibration window does; both start together.
    TestSettings settings;
    const QString path = settings.path();
    const pid_t one = inChild([&] {
        for (int i = 0; i < valuesEach; ++i) {
            if (!OpenFile::writeIniValue("one", QString("k%1").arg(i), QString::number(i), path))
                return false;
        }
        return true;
    });
    const pid_t other = inChild([&] {
        SettingsStore store(path);
        for (int i = 0; i < valuesEach; i += 3) {
            IniFile ini = store.load();
            for (int j = i; j < i + 3; ++j) {
                if (!ini.setValue("other", QString("k%1").arg(j), QString::number(j)))
                    return false;
            }
            if (!store.save(ini))
                return false;
        }
        return true;
    });
    ASSERT_TRUE(endedWell(one));
    ASSERT_TRUE(endedWell(other));
    const IniFile ini = IniFile::load(path);
    int missing = 0;
    for (const char* section : {"one", "other"}) {
        for (int i = 0; i < valuesEach; ++i)
            missing += ini.value(section, QString("k%1").arg(i), "-") != QString::number(i);
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ini.value("code", "AV_1", "-"), QString::number(TestSettings::codeOf("AV_1")));
    EXPECT_FALSE(QFile::exists(path + ".lock"));
}

TEST(SettingsSharing, AWriteWaitsForTheSaveInProgress) {
    // The other console has read the file and is about to save it: a value written meanwhile
    // must not be lost under its save.
    TestSettings settings;
    const QString path = settings.path();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t slow = inChild([&] {
        QLockFile lock(path + ".lock");
        if (!lock.lock())
            return false;
        IniFile ini = IniFile::load(path);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            return false;
        ::usleep(700 * 1000);
        return ini.setValue("com", "comNumber", "7").ok() && ini.save().ok();
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_TRUE(OpenFile::writeIniValue("transformation", "size", "45", path));
    ASSERT_TRUE(endedWell(slow));
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(settings.get("com", "comNumber"), "7");
    EXPECT_EQ(settings.get("transformation", "size"), "45");
}

TEST(SettingsSharing, TheLockOfAProgramThatHasEndedIsTakenOver) {
    TestSettings settings;
    // A lock left by a console that was killed while it saved.
    const pid_t dead = inChild([] { return true; });
    ASSERT_TRUE(endedWell(dead));
    writeFileBytes(settings.path() + ".lock", QByteArray::number(dead) + "\nruvo-manager\n" +
                                                  QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(OpenFile::writeIniValue("com", "comNumber", "3", settings.path()));
    EXPECT_EQ(settings.get("com", "comNumber"), "3");
}

TEST(SettingsSharing, SavingALoadedFileKeepsValuesSavedSinceItWasLoaded) {
    TestSettings settings;
    SettingsStore store(settings.path());
    IniFile ini = store.load();
    settings.set("com", "comNumber", "4"); // another console
    ASSERT_TRUE(ini.setValue("target", "AV_10", "100"));
    ASSERT_TRUE(store.save(ini));
    EXPECT_EQ(settings.get("com", "comNumber"), "4");
    EXPECT_EQ(settings.get("target", "AV_10"), "100");
}

TEST(SettingsSharing, AChangeSavedByAnotherProgramIsToldItsOwnAreNot) {
    TestSettings settings;
    SettingsStore store(settings.path());
    store.watchForChanges();
    QSignalSpy changed(&store, &SettingsStore::changedElsewhere);

    ASSERT_TRUE(store.write("transformation", "size", "40"));
    EXPECT_FALSE(changed.wait(600)) << "its own write";

    ASSERT_TRUE(OpenFile::writeIniValue("transformation", "size", "45", settings.path()));
    EXPECT_TRUE(changed.wait(3000));
    EXPECT_EQ(changed.size(), 1);
    // And again: the new file is watched as the old one was.
    ASSERT_TRUE(OpenFile::writeIniValue("com", "comNumber", "2", settings.path()));
    EXPECT_TRUE(changed.wait(3000));
}

} // namespace
