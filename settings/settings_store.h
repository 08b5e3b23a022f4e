#pragma once

#include "ini_file.h"

#include <QObject>

#include <optional>

// The console's settings file, with one place that knows what is wrong with it. Every read goes
// to the file as it is at that moment; every write replaces it at once.
//
// A file that exists but cannot be read (no permission, an input/output error, too big, not
// text) is never written: reads give the defaults, and every write is refused.
//
// problem() is what the user should know about the file: that it cannot be read, or why the
// last write failed (the file's path and the reason). A write that goes through clears it. The
// windows show it in a line of their own, so that a failure never takes a keystroke away; a
// write that fails while nobody listens to problemChanged goes to standard error.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QString path, QObject* parent = nullptr)
        : QObject(parent), path_(std::move(path)) {}

    const QString& path() const { return path_; }

    QString read(const QString& section, const QString& key, const QString& fallback) const {
        return OpenFile::readIniValue(section, key, path_, fallback);
    }
    // Writes one value; false when it failed (problem() then says why).
    bool write(const QString& section, const QString& key, const QString& value);

    // For callers that read or write many keys at once: the whole file, then one save.
    IniFile load() const { return IniFile::load(path_); }
    bool save(const IniFile& file);
    // Takes the outcome of a write (a save, or a value set in a loaded file) into problem();
    // returns whether it went through.
    bool report(const WriteResult& result);

    // The message (path and reason) when the file exists but cannot be read, or nothing.
    std::optional<QString> readProblem() const;
    // Looks at the file as it is now: a file that cannot be read becomes the problem.
    void checkReadable();

    const QString& problem() const { return problem_; }

signals:
    // problem() changed: a write failed for another reason than the one shown, the file was
    // found unreadable, or a write went through after a failure (an empty text).
    void problemChanged(const QString& problem);

private:
    // A failed write that nobody listens to goes to standard error.
    void setProblem(const QString& problem, bool failedWrite);
    // What the user is told about a file that cannot be read.
    static QString unreadableProblem(const QString& readProblem);

    QString path_;
    QString problem_;
};
