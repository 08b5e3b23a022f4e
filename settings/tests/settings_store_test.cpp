/*
 * Checks how SettingsStore reads, writes and reports problems for a settings file put into
 * different states. Each Situation row builds the file through its make callback inside a
 * temporary folder that checkFileSituation provides, run as an ordinary user when the row asks for
 * it. check() then reads one setting, asks readable(), makes two writes and compares the results,
 * the problemChanged messages and the file's bytes against the row. Two further tests cover an
 * input/output error on /proc/self/mem, and a problem that clears once a later write goes through,
 * which is announced with one empty message.
 */
#include "file_system.h"
#include "settings_store.h"
#include "test_printers.h"
#include "test_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// Turns a QString into a std::string for gtest failure text and the problems report.
std::string str(const QString& s) {
    return s.toStdString();
}

// One situation of the settings file at a school: how the file is, what a read gives, whether a
// write goes through, and what the user is told.
struct Situation {
    const char* name;
    // Builds the file, or a folder in its place, before the check; it gets the temporary folder
    // and the path of the file inside it.
    std::function<void(const QString& folder, const QString& path)> make;
    bool asOrdinaryUser; // permissions mean nothing to root
    QString read;        // com/comNumber, "DEF" when missing
    // The expected result of both writes in check(); when false, the file's bytes must also stay
    // as they were.
    bool written;
    QString message; // what the first failed write reports (a part of it), or empty
    bool unreadable; // writes are refused and the file's state told once
};

// Writes the bytes first and sets the permissions afterwards, so that a file without write
// permission can still be given its content.
void put(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    writeFileBytes(path, bytes);
    QFile::setPermissions(path, permissions);
}

// Runs the situation and returns what went other than expected.
std::string check(const Situation& s, const QString& path) {
    Problems problems;
    const auto expect = [&](bool ok, const std::string& what) {
        problems.expect(ok, what);
    };
    // Taken before the store exists, so that the final comparison catches any change a refused
    // write made.
    const QByteArray before = readFileBytes(path);
    SettingsStore store(path);
    QStringList reported;
    // Empty messages are skipped, so reported holds only real problems and a clear does not count
    // as one.
    QObject::connect(&store, &SettingsStore::problemChanged, [&](const QString& m) {
        if (!m.isEmpty())
            reported << m;
    });

    const QString value = store.read("com", "comNumber", "DEF");
    expect(value == s.read, "read " + str(value));
    const Result<void> readable = store.readable();
    // readable() must fail exactly for the rows marked unreadable; comparing ok() with the negated
    // flag covers both cases in one expectation.
    expect(readable.ok() != s.unreadable, "readable");
    if (s.unreadable && !readable)
        expect(readable.error().contains(QDir::toNativeSeparators(path)),
               "readable names the file: " + str(readable.error()));

    // Two writes to different sections: the number of reports then tells a message per write (two)
    // from the once-only unreadable message (one).
    const bool first = store.write("com", "comNumber", "2");
    const bool second = store.write("transformation", "size", "45");
    expect(first == s.written && second == s.written, "write result");
    if (s.written) {
        expect(reported.isEmpty() && store.problem().isEmpty(),
               "reported " + str(reported.join(" | ")));
        expect(store.read("com", "comNumber", "DEF") == "2", "written value");
        return problems.text();
    }
    // Failed writes name the file and the reason, each setting its own; an unreadable file is
    // told once, whatever is written.
    expect(reported.size() == (s.unreadable ? 1 : 2), "reported " + str(reported.join(" | ")));
    // problem() must equal the latest report; value() with index -1 on an empty list gives an
    // empty QString, which matches a store with no problem.
    expect(store.problem() == reported.value(reported.size() - 1), "problem");
    if (!reported.isEmpty()) {
        expect(reported[0].contains(QDir::toNativeSeparators(path)), "message names the file");
        expect(reported[0].contains(s.message), "message " + str(reported[0]));
    }
    // When the file was empty or absent before and is absent now, there is nothing to compare.
    if (!before.isEmpty() || QFile::exists(path))
        expect(readFileBytes(path) == before, "file changed");
    return problems.text();
}

} // namespace

TEST(SettingsFileSituations, ReadWriteAndWhatTheUserIsTold) {
    // CR LF line ends, as in a file written on Windows.
    const QByteArray normal = "[com]\r\ncomNumber=1\r\n";
    // Returns a make callback that writes the given bytes with the given permissions; both are
    // captured by value, so the callback can run after this lambda returns.
    const auto file = [&](const QByteArray& bytes,
                          QFile::Permissions permissions = ordinaryFilePermissions) {
        return [=](const QString&, const QString& path) {
            put(path, bytes, permissions);
        };
    };
    // Rows that take permissions away run as an ordinary user, since root ignores them; the rows
    // expecting DEF are those the store cannot read, plus the one where no file exists yet.
    const Situation situations[] = {
        {"an ordinary file", file(normal), false, "1", true, {}, false},
        {"no file yet", [](const QString&, const QString&) {}, false, "DEF", true, {}, false},
        {"a Windows-1252 file",
         file("[text]\r\nAV_1=pr\xE9sent\r\n[com]\r\ncomNumber=1\r\n"),
         false,
         "1",
         true,
         {},
         false},
        {"a UTF-16 file", file(utf16File("[com]\ncomNumber=1\n")), false, "1", true, {}, false},
        {"UTF-16 with an odd number of bytes", file(utf16File("[com]\ncomNumber=1\n") + 'x'), false,
         "DEF", false, "odd number of bytes", true},
        {"a folder in place of the file",
         [](const QString&, const QString& path) { QDir().mkdir(path); }, false, "DEF", false,
         "a folder has that name", true},
        {"no read permission", file(normal, QFile::WriteOwner | QFile::WriteOther), true, "DEF",
         false, "Permission denied", true},
        {"a read-only file", file(normal, QFile::ReadOwner | QFile::ReadOther), true, "1", false,
         "the file is read-only", false},
        {"a writable file in a folder that cannot be written",
         [&](const QString& folder, const QString& path) {
             // Read and write for everyone on the file itself, so only the folder's permissions
             // set next stand in the way of the write.
             put(path, normal, QFile::Permissions(0x6666));
             // The folder keeps read and execute, so the file can still be found and read ("1"),
             // while the row expects the write to fail.
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
         },
         true, "1", false, "cannot be written (Permission denied)", false},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        // The check returns the problems text, empty when every expectation held, so any failure
        // shows as a string difference under the situation's name.
        EXPECT_EQ(checkFileSituation("Ruvo Manager.ini", s.asOrdinaryUser, s.make,
                                     [&](const QString& path) { return check(s, path); }),
                  "");
    }
}

TEST(SettingsFileSituations, AnInputOutputErrorIsReportedAndNothingIsWritten) {
    // Reading the start of a process's memory file fails with an input/output error.
    const QString path = QStringLiteral("/proc/self/mem");
    SettingsStore store(path);
    // The store detects the read failure on its own, before any read or write is made.
    ASSERT_FALSE(store.readable());
    EXPECT_EQ(store.readable().error(),
              "The settings file \"/proc/self/mem\" cannot be read: Input/output error.");
    EXPECT_EQ(store.read("com", "comNumber", "DEF"), "DEF");
    QStringList reported;
    QObject::connect(&store, &SettingsStore::problemChanged,
                     [&](const QString& m) { reported << m; });
    // After checkReadable() and the two refused writes below, exactly one message must have been
    // reported, with the text about defaults appended.
    store.checkReadable();
    EXPECT_FALSE(store.write("com", "comNumber", "2"));
    EXPECT_FALSE(store.write("transformation", "size", "45"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], "The settings file \"/proc/self/mem\" cannot be read: Input/output "
                           "error. The console uses its defaults and saves nothing until it can "
                           "be read.");
}

TEST(SettingsFileSituations, AWriteThatGoesThroughClearsTheProblem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Ruvo Manager.ini");
    QDir().mkdir(path); // a folder where the file should be
    SettingsStore store(path);
    QStringList changes;
    QObject::connect(&store, &SettingsStore::problemChanged,
                     [&](const QString& m) { changes << m; });
    // The folder blocks the write, so one problemChanged is emitted and names the path.
    EXPECT_FALSE(store.write("com", "comNumber", "2"));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(changes[0].contains(QDir::toNativeSeparators(path))) << str(changes[0]);
    // Removing the folder lets the next write create the file.
    QDir().rmdir(path);
    EXPECT_TRUE(store.write("com", "comNumber", "3"));
    // A write that goes through clears the problem with a single empty-message emission.
    EXPECT_EQ(changes, QStringList({changes[0], QString()}));
    EXPECT_TRUE(store.problem().isEmpty());
    // A further success while there is no problem emits nothing, so problemChanged fires only when
    // the problem actually changes.
    EXPECT_TRUE(store.write("com", "comNumber", "4"));
    EXPECT_EQ(changes.size(), 2);
}
