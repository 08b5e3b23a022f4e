#pragma once

#include "ini_file.h"

#include <functional>
#include <optional>

// The console's settings file, with one place where failed writes are reported to the user.
// Every read goes to the file as it is at that moment; every write replaces it at once.
//
// A file that exists but cannot be read (no permission, an input/output error, too big, not
// text) is never written: reads give the defaults, and every write is refused. The first refused
// write is reported; the later ones are not, until a write succeeds again, so that a console
// running on the defaults says it once. readProblem() tells the state at any time.
class SettingsStore {
public:
    using FailureReporter = std::function<void(const QString& message)>;

    explicit SettingsStore(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    QString read(const QString& section, const QString& key, const QString& fallback) const {
        return OpenFile::readIniValue(section, key, path_, fallback);
    }
    // Writes one value; a failure is reported and false returned.
    bool write(const QString& section, const QString& key, const QString& value);

    // For callers that read or write many keys at once: the whole file, then one save.
    IniFile load() const { return IniFile::load(path_); }
    bool save(const IniFile& file);
    bool report(const WriteResult& result);

    // The message (path and reason) when the file exists but cannot be read, or nothing.
    std::optional<QString> readProblem() const;

    void setFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

private:
    QString path_;
    FailureReporter reporter_;
    bool unreadableReported_ = false;
};
