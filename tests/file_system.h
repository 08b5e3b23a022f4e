#pragma once

#include <QFile>
#include <QString>

#include <functional>
#include <string>

// File-system situations for the tests of the files the console reads and writes.

// A small tmpfs of its own, mounted on a fresh folder for as long as the object lives, so that
// a test can fill a real file system to the last byte. Mounting needs root (or the right to
// mount): without it, ok() is false and skipReason() tells why.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool ok() const { return mounted_; }
    const std::string& skipReason() const { return skipReason_; }
    QString filePath(const QString& name) const;
    // Fills the file system with one file until no byte more fits.
    void fill();

private:
    QString folder_;
    bool mounted_ = false;
    std::string skipReason_;
};

// Runs the check as an ordinary user, so that file permissions hold as they do for a user at a
// school's machine: directly when the tests are not run by root, otherwise in a child process
// that has given up root (user and group "nobody"). The check returns what went wrong, or an
// empty text; the result is that text, or the reason why the check could not run.
std::string runAsOrdinaryUser(const std::function<std::string()>& check);

// Whether the tests run as root, for whom permissions hold nothing back.
bool runningAsRoot();

// An ordinary file's permissions: its owner reads and writes it, the others read it.
constexpr QFile::Permissions ordinaryFilePermissions =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// What went other than expected, gathered in one text: a check that runs as an ordinary user in
// a child process reports through it, since the test's assertions stay in the parent.
class Problems {
public:
    void expect(bool ok, const std::string& what) {
        if (!ok)
            text_ += what + "; ";
    }
    void add(const std::string& problems) { text_ += problems; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// One situation of a file at a school: make() lays out the file (path) and its folder, then
// check() runs on it, as an ordinary user when asked. The folder is a fresh one, open to that
// user, and removed afterwards whatever make() did to it. Returns what check() returned, or why
// the situation could not be set up.
std::string
checkFileSituation(const QString& fileName, bool asOrdinaryUser,
                   const std::function<void(const QString& folder, const QString& path)>& make,
                   const std::function<std::string(const QString& path)>& check);
