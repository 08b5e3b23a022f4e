#pragma once

#include "ini_file.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QFileSystemWatcher;

// The console's settings file, with one place that knows what is wrong with it. Every read goes
// to the file as it is at that moment; every write replaces it at once.
//
// A file that exists but cannot be read (no permission, an input/output error, too big, not
// text) is never written: reads give the defaults, and every write is refused.
//
// Each write reads the file, sets its values and saves it under the file's lock, so that two
// consoles saving at the same time lose nothing (see IniFileLock).
//
// problem() is what the user should know about the file: that it cannot be read, or why the
// last write failed (the file's path and the reason). A write that goes through clears it. The
// windows show it in a line of their own, so that a failure never takes a keystroke away; a
// write that fails while nobody listens to problemChanged goes to standard error.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QString path, QObject* parent = nullptr);
    ~SettingsStore() override;

    const QString& path() const { return path_; }

    QString read(const QString& section, const QString& key, const QString& fallback) const {
        return OpenFile::readIniValue(section, key, path_, fallback);
    }
    // Writes one value; false when it failed (problem() then says why).
    bool write(const QString& section, const QString& key, const QString& value);

    // For callers that read or write many keys at once: the whole file, then one save of the
    // values set in it (into the file as it is then, see IniFile::saveChanges).
    IniFile load() const { return IniFile::load(path_); }
    bool save(const IniFile& file);
    // Takes the outcome of a write (a save, or a value set in a loaded file) into problem();
    // returns whether it went through. A write that failed while the file cannot be read is
    // said as the file's state.
    bool report(const Result<void>& result);

    // Fails with the message (path and reason) when the file exists but cannot be read.
    Result<void> readable() const;
    // Looks at the file as it is now: a file that cannot be read becomes the problem.
    void checkReadable();

    const QString& problem() const { return problem_; }

    // From now on, tells through changedElsewhere when another program (another console, an
    // editor) has changed the file.
    void watchForChanges();

signals:
    // The file is not as this store last saw it: another program saved it.
    void changedElsewhere();
    // problem() changed: a write failed for another reason than the one shown, the file was
    // found unreadable, or a write went through after a failure (an empty text).
    void problemChanged(const QString& problem);

private:
    // Takes a save into problem(), and the file it saved as the one this store last saw.
    bool reportSave(const Result<FileStamp>& saved);
    // A failed write that nobody listens to goes to standard error.
    void setProblem(const QString& problem, bool failedWrite);
    // What the user is told about a file that cannot be read.
    static QString unreadableProblem(const QString& readProblem);

    // Compares the file with the one last seen; called a moment after the system tells of a
    // change, so that a burst of changes is one.
    void lookAtFile();

    QString path_;
    QString problem_;
    FileStamp seen_; // the file as this store last saved or saw it
    std::unique_ptr<QFileSystemWatcher> watcher_;
    QTimer settle_;
};
